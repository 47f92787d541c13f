"""gnat.Network: a toolkit network built, trained, run and saved as nettrain does."""

from __future__ import annotations

import os
import tempfile
from dataclasses import dataclass, field
from typing import Any, Callable, List, Optional, Sequence, Tuple, Union

import numpy as np

from . import _core
from ._files import TRANSFER_NAMES

Shape = Union[str, Sequence[int]]


def _parse_shape(shape: Shape) -> List[int]:
    if isinstance(shape, str):
        parts = shape.split("-")
        if not all(p.strip().isdigit() for p in parts):
            raise ValueError(f"a shape reads like '2-8-1' (inputs-hidden...-outputs), not {shape!r}")
        return [int(p) for p in parts]
    try:
        sizes = list(shape)
    except TypeError:
        raise ValueError(f"shape must be a sequence of layer sizes or a string like '2-8-1', "
                         f"not {shape!r}") from None
    for s in sizes:
        if isinstance(s, bool) or not isinstance(s, (int, np.integer)):
            raise ValueError(f"layer sizes must be whole numbers, not {s!r}")
    return [int(s) for s in sizes]


def _transfer_number(name: Any) -> int:
    if not isinstance(name, str) or name not in TRANSFER_NAMES:
        raise ValueError(f"unknown transfer function {name!r}: one of {', '.join(TRANSFER_NAMES)}")
    return TRANSFER_NAMES.index(name)


@dataclass
class TrainingResult:
    """What a training run came to.

    ``summed`` and ``mse`` hold one figure per epoch: the summed absolute error
    over every output of every pattern (before each pattern's learning step,
    as nettrain's log gives it) and the mean squared error. With a check set,
    ``check_summed``, ``check_mse`` and ``check_right`` (the share classified
    right for one-of-N targets, else None) hold its figures after each epoch.
    ``stop`` says why the run ended: "max_error", "epochs", "best_check",
    "callback" or "interrupted". ``best_epoch`` is the epoch whose network was
    put back (stop_at_best), 0 when none was; ``final_check`` the check figures
    of the network the run left.
    """

    epochs: int
    summed: np.ndarray
    mse: np.ndarray
    stop: str
    best_epoch: int = 0
    check_summed: Optional[np.ndarray] = None
    check_mse: Optional[np.ndarray] = None
    check_right: Optional[List[Optional[float]]] = None
    final_check: Optional[dict] = field(default=None)

    @property
    def error(self) -> float:
        """The last epoch's summed error."""
        return float(self.summed[-1]) if len(self.summed) else float("nan")


class Network:
    """A feed-forward network trained by online backpropagation with momentum.

    ``shape`` gives the layer sizes, input first: ``(2, 8, 1)`` or ``"2-8-1"``
    (1 to 8 hidden layers, 1 to 999 neurons each). ``transfer`` names one
    transfer function per layer after the input (see ``gnat.TRANSFER_NAMES``:
    linear, tanh, sigmoid, relu, leakyrelu, softmax, ...); None gives
    nettrain's defaults, sigmoid hidden layers and a linear output layer.
    ``softmax=True`` makes the output layer softmax (error desired - output,
    that is cross-entropy with one-of-N targets). ``rate`` and ``momentum`` are
    those of the runs (nettrain's defaults 0.5 and 0.8).

    With a ``seed`` the toolkit's generator is seeded before the weights are
    drawn, as ``nettrain train SHAPE DATA --seed N`` does: the same seed,
    shape, data and settings give the same network file, byte for byte. A
    network with one hidden layer and transfer functions of the three-layer
    table is the toolkit's three-layer network (its file is gnat3's); any
    other is a layered network.
    """

    def __init__(self, shape: Shape, transfer: Optional[Sequence[str]] = None,
                 softmax: bool = False, rate: float = _core.default_rate,
                 momentum: float = _core.default_momentum, seed: Optional[int] = None) -> None:
        sizes = _parse_shape(shape)
        if transfer is None:
            numbers = [_core.default_hidden_transfer] * max(len(sizes) - 2, 0)
            numbers.append(_core.default_output_transfer)
        else:
            if isinstance(transfer, str):
                transfer = [transfer]
            numbers = [_transfer_number(t) for t in transfer]
        if softmax and numbers:
            numbers[-1] = TRANSFER_NAMES.index("softmax")
        if seed is not None:
            if isinstance(seed, bool) or not isinstance(seed, (int, np.integer)) \
                    or not 0 <= int(seed) < 2 ** 64:
                raise ValueError(f"seed must be a whole number from 0 to 2**64 - 1, not {seed!r}")
            seed = int(seed)
        self._net = _core.Net.build(sizes, numbers, float(rate), float(momentum), seed)

    @classmethod
    def _wrap(cls, net: Any) -> "Network":
        self = cls.__new__(cls)
        self._net = net
        return self

    # The network as it stands.
    @property
    def shape(self) -> Tuple[int, ...]:
        """The layer sizes, input first."""
        return tuple(self._net.sizes)

    @property
    def transfer(self) -> List[str]:
        """The transfer function of each layer after the input, by name."""
        return [TRANSFER_NAMES[n] for n in self._net.transfers]

    @property
    def n_inputs(self) -> int:
        """The number of inputs."""
        return self._net.sizes[0]

    @property
    def n_outputs(self) -> int:
        """The number of outputs."""
        return self._net.sizes[-1]

    @property
    def rate(self) -> float:
        """The learning rate of the next run (0 to 100); saved with the network."""
        return self._net.rate

    @rate.setter
    def rate(self, value: float) -> None:
        self._net.rate = float(value)

    @property
    def momentum(self) -> float:
        """The momentum of the next run (0 to 100); saved with the network."""
        return self._net.momentum

    @momentum.setter
    def momentum(self, value: float) -> None:
        self._net.momentum = float(value)

    @property
    def weights(self) -> List[np.ndarray]:
        """The weights of each gap g as a ``(size(g) + 1) x size(g + 1)`` array.

        Row i is sending neuron i of layer g, the last row the bias (the offset
        neuron); column j is neuron j of layer g + 1. The arrays are copies:
        assign a whole list to change the network (same shapes, finite float64
        numbers; the last changes that momentum uses stay as they were).
        """
        return self._net.get_weights()

    @weights.setter
    def weights(self, blocks: Sequence[np.ndarray]) -> None:
        if isinstance(blocks, np.ndarray) or not isinstance(blocks, (list, tuple)):
            raise ValueError("weights must be a list of arrays, one per gap")
        self._net.set_weights(list(blocks))

    def train(self, X: np.ndarray, Y: np.ndarray, epochs: int = 20000,
              max_error: float = _core.default_max_error,
              check: Optional[Tuple[np.ndarray, np.ndarray]] = None, stop_at_best: int = 0,
              shuffle: bool = False,
              callback: Optional[Callable[[dict], Optional[bool]]] = None) -> TrainingResult:
        """Train on the patterns ``X`` (patterns x inputs) and ``Y`` (patterns x outputs).

        The toolkit's training run, as nettrain's: pattern after pattern, each
        run and learnt from at once, until an epoch's summed error falls below
        ``max_error``, ``epochs`` epochs have run (nettrain's ``--max-epochs N``
        runs N + 1: it stops once the count passes N), the check error has not
        improved for ``stop_at_best`` epochs (the best check network is then
        put back; needs ``check``), or ``callback`` returns False.

        ``check=(X_check, Y_check)`` gives check patterns that are run, not
        learnt, after every epoch. ``shuffle`` presents the patterns in a fresh
        order every epoch (nettrain's ``--random``), drawn from this network's
        own random sequence. ``callback(figures)`` is called after every epoch
        with a dict (epoch, summed, mse and, with a check set, check_summed,
        check_mse, check_right), holding the GIL; the epochs run without it.

        Arrays must be float64 (C or Fortran order), 2-D (Y may be 1-D for one
        output), with the network's columns, finite, at most 16380 rows:
        anything else raises ValueError. Ctrl+C stops the run after the epoch
        it came in and raises KeyboardInterrupt; an exception in the callback
        stops it too and is raised. Returns a :class:`TrainingResult`.
        """
        for name, value in (("epochs", epochs), ("stop_at_best", stop_at_best)):
            if isinstance(value, bool) or not isinstance(value, (int, np.integer)):
                raise ValueError(f"{name} must be a whole number, not {value!r}")
        if not 1 <= epochs <= 2 ** 31 - 1:
            raise ValueError(f"epochs must be from 1 to 2**31 - 1, not {epochs}")
        if not 0 <= stop_at_best <= 2 ** 31 - 1:
            raise ValueError(f"stop_at_best must be 0 or more, not {stop_at_best}")
        if check is None:
            Xc = Yc = None
        else:
            if not isinstance(check, (tuple, list)) or len(check) != 2:
                raise ValueError("check must be a pair (X_check, Y_check)")
            Xc, Yc = check
        r = self._net.train(X, Y, Xc, Yc, int(epochs), float(max_error), int(stop_at_best),
                            bool(shuffle), callback)
        return TrainingResult(
            epochs=r["epochs"], summed=np.asarray(r["summed"]), mse=np.asarray(r["mse"]),
            stop=r["stop"], best_epoch=r["best_epoch"],
            check_summed=np.asarray(r["check_summed"]) if "check_summed" in r else None,
            check_mse=np.asarray(r["check_mse"]) if "check_mse" in r else None,
            check_right=list(r["check_right"]) if "check_right" in r else None,
            final_check=r["final_check"])

    def predict(self, X: np.ndarray) -> np.ndarray:
        """The network's outputs for every row of ``X``: a float64 array, patterns x outputs.

        ``X`` is checked as in :meth:`train` (ValueError otherwise).
        """
        return self._net.predict(X)

    def save(self, path: "os.PathLike[str] | str") -> None:
        """Write the network file (gnat3's and nettrain's format), replacing any file safely.

        A network loaded with a table encoding keeps it. Raises OSError when
        the file cannot be written.
        """
        self._net.save(os.fspath(path))

    def __getstate__(self) -> dict:
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "network.ann")
            self._net.save(path)
            with open(path, "rb") as f:
                data = f.read()
        return {"file": data, "random_state": self._net.random_state}

    def __setstate__(self, state: dict) -> None:
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "network.ann")
            with open(path, "wb") as f:
                f.write(state["file"])
            self._net = _core.Net.load(path)
        self._net.random_state = state["random_state"]

    def __repr__(self) -> str:
        return (f"gnat.Network({'-'.join(map(str, self.shape))!r}, "
                f"transfer={self.transfer!r}, rate={self.rate!r}, momentum={self.momentum!r})")


def load(path: "os.PathLike[str] | str", seed: Optional[int] = None) -> Network:
    """Read a network file (three-layer or layered, with or without a table encoding).

    The network's shuffles draw from a sequence that starts at ``seed`` (as
    ``nettrain train NETWORK.ann DATA --seed N --random`` draws them) or, without
    one, where the toolkit's generator stands. Raises OSError naming the file
    and why it cannot be read ("the file ends early", "not a network file", ...).
    """
    net = Network._wrap(_core.Net.load(os.fspath(path)))
    if seed is not None:
        if isinstance(seed, bool) or not isinstance(seed, (int, np.integer)) \
                or not 0 <= int(seed) < 2 ** 64:
            raise ValueError(f"seed must be a whole number from 0 to 2**64 - 1, not {seed!r}")
        net._net.random_state = int(seed)
    return net
