# Type hints of the gnat package (see the docstrings in the modules).
import os
from dataclasses import dataclass
from typing import Any, Callable, Dict, List, Optional, Sequence, Tuple, Union

import numpy as np
from sklearn.base import BaseEstimator, ClassifierMixin, RegressorMixin

_Path = Union[str, "os.PathLike[str]"]
_Shape = Union[str, Sequence[int]]

__version__: str
TRANSFER_NAMES: Tuple[str, ...]

@dataclass
class TrainingResult:
    epochs: int
    summed: np.ndarray
    mse: np.ndarray
    stop: str
    best_epoch: int = ...
    check_summed: Optional[np.ndarray] = ...
    check_mse: Optional[np.ndarray] = ...
    check_right: Optional[List[Optional[float]]] = ...
    final_check: Optional[Dict[str, Any]] = ...
    @property
    def error(self) -> float: ...

class Network:
    def __init__(self, shape: _Shape, transfer: Optional[Sequence[str]] = ...,
                 softmax: bool = ..., rate: float = ..., momentum: float = ...,
                 seed: Optional[int] = ...) -> None: ...
    @property
    def shape(self) -> Tuple[int, ...]: ...
    @property
    def transfer(self) -> List[str]: ...
    @property
    def n_inputs(self) -> int: ...
    @property
    def n_outputs(self) -> int: ...
    rate: float
    momentum: float
    weights: List[np.ndarray]
    def train(self, X: np.ndarray, Y: np.ndarray, epochs: int = ..., max_error: float = ...,
              check: Optional[Tuple[np.ndarray, np.ndarray]] = ..., stop_at_best: int = ...,
              shuffle: bool = ...,
              callback: Optional[Callable[[Dict[str, Any]], Optional[bool]]] = ...
              ) -> TrainingResult: ...
    def predict(self, X: np.ndarray) -> np.ndarray: ...
    def save(self, path: _Path) -> None: ...

def load(path: _Path, seed: Optional[int] = ...) -> Network: ...
def read_patterns(path: _Path, n_inputs: Optional[int] = ...,
                  n_outputs: Optional[int] = ...) -> Tuple[np.ndarray, np.ndarray]: ...

@dataclass
class ImportedTable:
    X: np.ndarray
    Y: np.ndarray
    X_check: np.ndarray
    Y_check: np.ndarray
    class_names: List[str] = ...
    columns: List[Dict[str, Any]] = ...
    encoding: str = ...
    notes: List[str] = ...
    dropped: int = ...

def import_csv(path: _Path, targets: Optional[Sequence[str]] = ...,
               ignored: Optional[Sequence[str]] = ..., scaling: str = ...,
               holdout: float = ..., seed: int = ..., drop_bad_rows: bool = ...,
               class_numbers: bool = ..., separator: Optional[str] = ...,
               header: Optional[bool] = ..., out: Optional[_Path] = ...,
               check_out: Optional[_Path] = ..., title: Optional[str] = ...) -> ImportedTable: ...

class _BaseMLP(BaseEstimator):
    hidden_layer_sizes: Union[int, Sequence[int]]
    activation: str
    solver: str
    alpha: float
    learning_rate_init: float
    momentum: float
    max_iter: int
    tol: float
    shuffle: bool
    random_state: Any
    early_stopping: bool
    validation_fraction: float
    n_iter_no_change: int
    verbose: bool
    n_features_in_: int
    loss_curve_: List[float]
    n_iter_: int
    best_loss_: float
    network_: Network
    def __init__(self, hidden_layer_sizes: Union[int, Sequence[int]] = ...,
                 activation: str = ..., *, solver: str = ..., alpha: float = ...,
                 learning_rate_init: float = ..., momentum: float = ..., max_iter: int = ...,
                 tol: float = ..., shuffle: bool = ..., random_state: Any = ...,
                 early_stopping: bool = ..., validation_fraction: float = ...,
                 n_iter_no_change: int = ..., verbose: bool = ...) -> None: ...

class MLPClassifier(ClassifierMixin, _BaseMLP):
    classes_: np.ndarray
    def fit(self, X: Any, y: Any) -> "MLPClassifier": ...
    def partial_fit(self, X: Any, y: Any, classes: Optional[Any] = ...) -> "MLPClassifier": ...
    def predict(self, X: Any) -> np.ndarray: ...
    def predict_proba(self, X: Any) -> np.ndarray: ...

class MLPRegressor(RegressorMixin, _BaseMLP):
    def fit(self, X: Any, y: Any) -> "MLPRegressor": ...
    def partial_fit(self, X: Any, y: Any) -> "MLPRegressor": ...
    def predict(self, X: Any) -> np.ndarray: ...
