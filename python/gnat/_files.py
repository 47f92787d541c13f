"""Pattern files and CSV tables, read with the toolkit's own readers."""

from __future__ import annotations

import os
from dataclasses import dataclass, field
from typing import List, Optional, Sequence, Tuple

import numpy as np

from . import _core

#: The transfer functions by name, indexed by the toolkit's transfer number.
TRANSFER_NAMES: Tuple[str, ...] = tuple(_core.transfer_names)


def read_patterns(path: "os.PathLike[str] | str", n_inputs: Optional[int] = None,
                  n_outputs: Optional[int] = None) -> Tuple[np.ndarray, np.ndarray]:
    """Read a pattern file (title line, parameter line, one pattern per line) as ``(X, Y)``.

    The patterns are read as ``nettrain train`` reads them, so the numbers are
    the very doubles it trains on. ``n_outputs`` defaults to the number of
    class names line 2 gives after ``classes:``; ``n_inputs`` to the numbers
    on the first pattern line less the outputs.

    Returns two float64 arrays, ``X`` (patterns x inputs) and ``Y`` (patterns x
    outputs). Raises ValueError when the patterns do not fit that shape and
    OSError when the file cannot be read.
    """
    return _core.read_patterns(os.fspath(path), n_inputs, n_outputs)


@dataclass
class ImportedTable:
    """A CSV table as the importer turned it into patterns.

    ``X``/``Y`` are the training rows' inputs and desired outputs (scaled and
    one-of-N encoded as the pattern file holds them), ``X_check``/``Y_check``
    the held-out rows (empty without a hold-out), ``class_names`` the words of
    a word target (one output each), ``columns`` one dict per table column
    (``name``, ``role``, ``words``, ``scaling`` as ``(rule, a, b)``),
    ``encoding`` the ``scaling:`` words line 2 of a pattern file carries,
    ``notes`` what the importer noticed, ``dropped`` the bad rows left out.
    """

    X: np.ndarray
    Y: np.ndarray
    X_check: np.ndarray
    Y_check: np.ndarray
    class_names: List[str] = field(default_factory=list)
    columns: List[dict] = field(default_factory=list)
    encoding: str = ""
    notes: List[str] = field(default_factory=list)
    dropped: int = 0


def import_csv(path: "os.PathLike[str] | str", targets: Optional[Sequence[str]] = None,
               ignored: Optional[Sequence[str]] = None, scaling: str = "minmax",
               holdout: float = 0.0, seed: int = 1, drop_bad_rows: bool = False,
               class_numbers: bool = False, separator: Optional[str] = None,
               header: Optional[bool] = None, out: "os.PathLike[str] | str | None" = None,
               check_out: "os.PathLike[str] | str | None" = None,
               title: Optional[str] = None) -> ImportedTable:
    """Import a CSV table as ``nettrain import`` does and return its patterns.

    ``targets`` names the target columns (names or 1-based numbers; default:
    the last column), ``ignored`` the columns to leave out. Number columns are
    scaled by ``scaling`` ("minmax" to 0..1, "symmetric" to -1..1, "standard"),
    word columns become one-of-N. ``holdout`` (0 <= share < 1) moves a share of
    the rows, drawn with ``seed`` (not the toolkit's generator), to the check
    part. ``separator`` (",", ";" or "\\t") and ``header`` are found from the
    file when None. With ``out`` (and ``check_out`` for the held-out rows), the
    pattern files are written as well, with the encoding on line 2.

    Raises ValueError for a table the importer refuses (the message names the
    line and column) and OSError for a file that cannot be read or written.
    """
    if separator is not None and separator not in (",", ";", "\t"):
        raise ValueError("separator must be ',', ';', '\\t' or None")
    if check_out is not None and out is None:
        raise ValueError("check_out needs out")
    d = _core.import_csv(os.fspath(path), list(targets or []), list(ignored or []), scaling,
                         float(holdout), int(seed), bool(drop_bad_rows), bool(class_numbers),
                         separator or "", header, os.fspath(out) if out is not None else "",
                         os.fspath(check_out) if check_out is not None else "", title or "")
    return ImportedTable(**d)
