"""gnat: small feed-forward networks trained by online backpropagation with momentum.

The toolkit of gnat3 and nettrain from Python:

* :class:`Network` builds, trains, runs, saves and loads a network exactly as
  ``nettrain`` does: the same seed gives the same network file, byte for byte.
* :func:`load`, :func:`read_patterns` and :func:`import_csv` read network
  files, pattern files and CSV tables with the toolkit's own readers.
* :class:`MLPClassifier` and :class:`MLPRegressor` are scikit-learn estimators
  on top of :class:`Network`.

Global state: the toolkit has one random generator for the whole process.
Building a network (with or without a seed) draws from it under a lock, and
each network then keeps its own sequence for its shuffles, so networks built
and trained on several threads at once draw what nettrain would draw for each.
Training releases the GIL; one network trains (or runs) on one thread at a time.
"""

from ._network import Network, TrainingResult, load
from ._files import ImportedTable, import_csv, read_patterns, TRANSFER_NAMES
from ._estimators import MLPClassifier, MLPRegressor

__all__ = [
    "Network",
    "TrainingResult",
    "load",
    "read_patterns",
    "import_csv",
    "ImportedTable",
    "TRANSFER_NAMES",
    "MLPClassifier",
    "MLPRegressor",
]
__version__ = "0.1"
