"""scikit-learn estimators on gnat networks: MLPClassifier and MLPRegressor.

They take scikit-learn's parameter names where the meaning is the same, and
train with the toolkit's run: online backpropagation with momentum, one
pattern at a time, in C++ with the GIL released.
"""

from __future__ import annotations

import numbers
import warnings
from typing import List

import numpy as np
from sklearn.base import BaseEstimator, ClassifierMixin, RegressorMixin
from sklearn.exceptions import ConvergenceWarning
from sklearn.model_selection import train_test_split
from sklearn.utils import check_random_state
from sklearn.utils.multiclass import check_classification_targets
from sklearn.utils.validation import check_is_fitted

from ._network import Network

_ACTIVATIONS = {"relu": "relu", "tanh": "tanh", "logistic": "sigmoid", "identity": "linear"}
_MOST_PATTERNS = 16380


class _BaseMLP(BaseEstimator):
    """What the classifier and the regressor share: parameters, scaling, the run."""

    def __init__(self, hidden_layer_sizes=(100,), activation="relu", *, solver="sgd",
                 alpha=0.0001, learning_rate_init=0.01, momentum=0.9, max_iter=200, tol=1e-4,
                 shuffle=True, random_state=None, early_stopping=False,
                 validation_fraction=0.1, n_iter_no_change=10, verbose=False):
        self.hidden_layer_sizes = hidden_layer_sizes
        self.activation = activation
        self.solver = solver
        self.alpha = alpha
        self.learning_rate_init = learning_rate_init
        self.momentum = momentum
        self.max_iter = max_iter
        self.tol = tol
        self.shuffle = shuffle
        self.random_state = random_state
        self.early_stopping = early_stopping
        self.validation_fraction = validation_fraction
        self.n_iter_no_change = n_iter_no_change
        self.verbose = verbose

    # Parameters, checked at fit (scikit-learn's rule: __init__ only stores).
    def _hidden_sizes(self) -> List[int]:
        sizes = self.hidden_layer_sizes
        if isinstance(sizes, numbers.Integral):
            sizes = [sizes]
        sizes = list(sizes)
        if not 1 <= len(sizes) <= 8:
            raise ValueError(f"hidden_layer_sizes must give 1 to 8 layers, not {len(sizes)}")
        for s in sizes:
            if not isinstance(s, numbers.Integral) or not 1 <= s <= 999:
                raise ValueError(f"hidden layers hold 1 to 999 neurons, not {s!r}")
        return [int(s) for s in sizes]

    def _check_parameters(self) -> None:
        if self.activation not in _ACTIVATIONS:
            raise ValueError(f"activation must be one of {sorted(_ACTIVATIONS)}, "
                             f"not {self.activation!r}")
        if not isinstance(self.max_iter, numbers.Integral) or self.max_iter < 1:
            raise ValueError(f"max_iter must be a whole number of 1 or more, not {self.max_iter!r}")
        if not isinstance(self.n_iter_no_change, numbers.Integral) or self.n_iter_no_change < 1:
            raise ValueError(f"n_iter_no_change must be 1 or more, not {self.n_iter_no_change!r}")
        if not 0.0 < self.validation_fraction < 1.0:
            raise ValueError(f"validation_fraction must be between 0 and 1, "
                             f"not {self.validation_fraction!r}")
        for name in ("learning_rate_init", "momentum"):
            value = getattr(self, name)
            if not isinstance(value, numbers.Real) or not 0.0 <= value <= 100.0:
                raise ValueError(f"{name} must be a number from 0 to 100, not {value!r}")
        if not isinstance(self.tol, numbers.Real) or self.tol < 0:
            raise ValueError(f"tol must be 0 or more, not {self.tol!r}")

    # Inputs min-max scaled on the (first) training data, as the importer does.
    def _fit_scaling(self, X: np.ndarray) -> None:
        self._x_min = X.min(axis=0)
        span = X.max(axis=0) - self._x_min
        self._x_scale = np.where(span > 0, span, 1.0)
        self._x_span_zero = span == 0

    def _scaled(self, X: np.ndarray) -> np.ndarray:
        Z = (X - self._x_min) / self._x_scale
        Z[:, self._x_span_zero] = 0.0
        return np.ascontiguousarray(Z, dtype=np.float64)

    def _check_rows(self, X: np.ndarray) -> None:
        if X.shape[0] > _MOST_PATTERNS:
            raise ValueError(f"gnat trains on at most {_MOST_PATTERNS} samples at once, "
                             f"not {X.shape[0]} (use partial_fit on batches)")

    def _new_network(self, n_outputs: int, output_transfer: str, rng) -> None:
        hidden = self._hidden_sizes()
        shape = [self.n_features_in_] + hidden + [n_outputs]
        transfer = [_ACTIVATIONS[self.activation]] * len(hidden) + [output_transfer]
        self.network_ = Network(shape, transfer=transfer, rate=float(self.learning_rate_init),
                                momentum=float(self.momentum),
                                seed=int(rng.randint(0, 2 ** 31 - 1)))
        self.loss_curve_ = []
        self.n_iter_ = 0
        self.best_loss_ = np.inf
        self._no_improvement = 0

    def _run(self, Z: np.ndarray, T: np.ndarray, epochs: int, rng, stratify=None) -> bool:
        """Train the network; True when it stopped on its own (tol or early stopping)."""
        check = None
        stop_at_best = 0
        if self.early_stopping and epochs > 1:
            Z, Zc, T, Tc = train_test_split(Z, T, test_size=self.validation_fraction,
                                            random_state=rng, stratify=stratify)
            check = (np.ascontiguousarray(Zc), np.ascontiguousarray(Tc))
            stop_at_best = int(self.n_iter_no_change)
            Z, T = np.ascontiguousarray(Z), np.ascontiguousarray(T)
        stopped_by_tol = False

        def epoch_done(f: dict) -> bool:
            nonlocal stopped_by_tol
            loss = f["mse"]
            self.loss_curve_.append(loss)
            self.n_iter_ += 1
            if self.verbose:
                extra = f", check mse {f['check_mse']:.6f}" if "check_mse" in f else ""
                print(f"Iteration {self.n_iter_}, loss = {loss:.8f}{extra}")
            if check is not None:
                return True
            if loss > self.best_loss_ - self.tol:
                self._no_improvement += 1
            else:
                self._no_improvement = 0
            self.best_loss_ = min(self.best_loss_, loss)
            if self._no_improvement >= self.n_iter_no_change and epochs > 1:
                stopped_by_tol = True
                return False
            return True

        result = self.network_.train(Z, T, epochs=epochs, max_error=0.0, check=check,
                                     stop_at_best=stop_at_best, shuffle=bool(self.shuffle),
                                     callback=epoch_done)
        return stopped_by_tol or result.stop == "best_check"

    def _warn_unconverged(self, converged: bool) -> None:
        if not converged:
            warnings.warn(f"{type(self).__name__}: the maximum number of epochs ({self.max_iter}) "
                          "was reached before the loss stopped improving", ConvergenceWarning)

    def _outputs(self, X) -> np.ndarray:
        check_is_fitted(self, "network_")
        X = self._validate_data(X, dtype=np.float64, reset=False)
        return self.network_.predict(self._scaled(X))

    def _more_tags(self):
        return {"preserves_dtype": [np.float64]}


class MLPClassifier(ClassifierMixin, _BaseMLP):
    """A multi-layer perceptron classifier trained by gnat (scikit-learn estimator).

    Hidden layers of ``activation`` ('relu', 'tanh', 'logistic' or 'identity')
    and a softmax output layer, one output per class (one-of-N targets, that
    is cross-entropy). Inputs are min-max scaled on the training data.

    Parameters as scikit-learn's MLPClassifier where they mean the same:
    ``hidden_layer_sizes``, ``activation``, ``learning_rate_init`` (the rate of
    every step; default 0.01), ``momentum`` (0.9), ``max_iter`` (epochs),
    ``tol`` and ``n_iter_no_change`` (stop when the epoch's mean squared error
    has not improved by tol for that many epochs), ``shuffle``,
    ``random_state`` (seeds the weights and the shuffles), ``early_stopping``
    with ``validation_fraction`` (a held-out check set; stop once its error has
    not improved for ``n_iter_no_change`` epochs and keep the best network),
    ``verbose``. ``solver`` is accepted and ignored: training is always online
    backpropagation with momentum, one sample at a time. ``alpha`` is accepted
    and ignored: the toolkit has no weight penalty.

    Attributes: ``classes_``, ``n_features_in_``, ``loss_curve_`` (the mean
    squared error of the outputs per epoch), ``n_iter_``, ``best_loss_``,
    ``network_`` (the :class:`gnat.Network`).
    """

    def fit(self, X, y):
        """Train a new network on X (samples x features) and the class labels y."""
        self._check_parameters()
        X, y = self._validate_data(X, y, dtype=np.float64)
        check_classification_targets(y)
        self._check_rows(X)
        classes, index = np.unique(y, return_inverse=True)
        if len(classes) < 2:
            raise ValueError(f"{type(self).__name__} needs samples of at least 2 classes; "
                             f"got 1 class ({classes[0]!r})")
        self.classes_ = classes
        rng = check_random_state(self.random_state)
        self._fit_scaling(X)
        self._new_network(len(classes), "softmax", rng)
        T = np.eye(len(classes))[index]
        converged = self._run(self._scaled(X), T, int(self.max_iter), rng, stratify=index)
        self._warn_unconverged(converged)
        return self

    def partial_fit(self, X, y, classes=None):
        """One epoch over X and y; the first call needs ``classes`` (every label to expect).

        The first call fixes the input scaling (from its X) and builds the network.
        """
        first = not hasattr(self, "network_")
        if first:
            self._check_parameters()
            if classes is None:
                raise ValueError("the first call of partial_fit needs classes")
        X, y = self._validate_data(X, y, dtype=np.float64, reset=first)
        check_classification_targets(y)
        self._check_rows(X)
        if first:
            self.classes_ = np.unique(np.asarray(classes))
            if len(self.classes_) < 2:
                raise ValueError(f"{type(self).__name__} needs at least 2 classes; got 1 class")
            self._fit_scaling(X)
            self._new_network(len(self.classes_), "softmax", check_random_state(self.random_state))
        elif classes is not None and not np.array_equal(np.unique(classes), self.classes_):
            raise ValueError("classes differ from those of the first partial_fit")
        unknown = np.setdiff1d(y, self.classes_)
        if len(unknown):
            raise ValueError(f"y holds labels not in classes: {unknown[:5]!r}")
        T = (np.asarray(y)[:, None] == self.classes_[None, :]).astype(np.float64)
        self._run(self._scaled(X), T, 1, check_random_state(self.random_state))
        return self

    def predict_proba(self, X) -> np.ndarray:
        """The softmax outputs: one column per class of ``classes_``, each row summing to 1."""
        return self._outputs(X)

    def predict(self, X) -> np.ndarray:
        """The class of the largest output for each sample."""
        check_is_fitted(self, "network_")
        return self.classes_[np.argmax(self._outputs(X), axis=1)]


class MLPRegressor(RegressorMixin, _BaseMLP):
    """A multi-layer perceptron regressor trained by gnat (scikit-learn estimator).

    Hidden layers of ``activation`` and a linear output layer, one output per
    target. Inputs and targets are min-max scaled on the training data, and
    the outputs scaled back. Parameters and attributes as
    :class:`MLPClassifier` (``solver`` and ``alpha`` accepted and ignored);
    ``loss_curve_`` holds the mean squared error of the scaled outputs.
    """

    def _fit_targets(self, y: np.ndarray) -> None:
        self._y_min = y.min(axis=0)
        span = y.max(axis=0) - self._y_min
        self._y_scale = np.where(span > 0, span, 1.0)

    def _targets(self, y: np.ndarray) -> np.ndarray:
        return np.ascontiguousarray((y - self._y_min) / self._y_scale)

    def fit(self, X, y):
        """Train a new network on X (samples x features) and the targets y (1-D or 2-D)."""
        self._check_parameters()
        X, y = self._validate_data(X, y, dtype=np.float64, multi_output=True, y_numeric=True)
        self._check_rows(X)
        self._y_1d = y.ndim == 1
        Y = y.reshape(-1, 1) if self._y_1d else y
        rng = check_random_state(self.random_state)
        self._fit_scaling(X)
        self._fit_targets(Y)
        self._new_network(Y.shape[1], "linear", rng)
        converged = self._run(self._scaled(X), self._targets(Y), int(self.max_iter), rng)
        self._warn_unconverged(converged)
        return self

    def partial_fit(self, X, y):
        """One epoch over X and y; the first call fixes the scalings and builds the network."""
        first = not hasattr(self, "network_")
        if first:
            self._check_parameters()
        X, y = self._validate_data(X, y, dtype=np.float64, multi_output=True, y_numeric=True,
                                   reset=first)
        self._check_rows(X)
        Y = y.reshape(-1, 1) if y.ndim == 1 else y
        if first:
            self._y_1d = y.ndim == 1
            self._fit_scaling(X)
            self._fit_targets(Y)
            self._new_network(Y.shape[1], "linear", check_random_state(self.random_state))
        elif Y.shape[1] != self.network_.n_outputs:
            raise ValueError(f"y has {Y.shape[1]} targets; the network was built for "
                             f"{self.network_.n_outputs}")
        self._run(self._scaled(X), self._targets(Y), 1, check_random_state(self.random_state))
        return self

    def predict(self, X) -> np.ndarray:
        """The predicted targets (1-D when fit was given a 1-D y)."""
        out = self._outputs(X) * self._y_scale + self._y_min
        return out.ravel() if self._y_1d else out

    def _more_tags(self):
        return {"multioutput": True, "preserves_dtype": [np.float64]}
