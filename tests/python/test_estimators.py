"""gnat.MLPClassifier and gnat.MLPRegressor as scikit-learn estimators."""

import pickle

import numpy as np
import pytest
from sklearn.base import clone
from sklearn.utils.estimator_checks import parametrize_with_checks

import gnat


@parametrize_with_checks([gnat.MLPClassifier(), gnat.MLPRegressor()])
def test_scikit_learn_checks(estimator, check):
    check(estimator)


@pytest.fixture
def digits(examples):
    X, Y = gnat.read_patterns(examples / "digits-train.dat")
    Xt, Yt = gnat.read_patterns(examples / "digits-test.dat")
    return X, Y.argmax(axis=1), Xt, Yt.argmax(axis=1)


def test_network_learns_the_digits_as_the_examples_say(examples):
    """64-30-10 sigmoid, rate 0.1, momentum 0.8: about 97% of the test digits."""
    X, Y = gnat.read_patterns(examples / "digits-train.dat")
    Xt, Yt = gnat.read_patterns(examples / "digits-test.dat")
    net = gnat.Network((64, 30, 10), transfer=["sigmoid", "sigmoid"], rate=0.1, momentum=0.8,
                       seed=1)
    net.train(X, Y, epochs=50, max_error=0.0)
    assert (net.predict(Xt).argmax(axis=1) == Yt.argmax(axis=1)).mean() >= 0.96


@pytest.mark.parametrize("activation", ["relu", "tanh", "logistic"])
def test_classifier_learns_the_digits(digits, activation):
    X, y, Xt, yt = digits
    clf = gnat.MLPClassifier(hidden_layer_sizes=(30,), activation=activation, random_state=0)
    clf.fit(X, y)
    assert clf.score(Xt, yt) >= 0.95
    assert len(clf.loss_curve_) == clf.n_iter_ <= clf.max_iter
    assert clf.network_.transfer[-1] == "softmax"
    proba = clf.predict_proba(Xt)
    assert proba.shape == (len(Xt), 10) and np.allclose(proba.sum(axis=1), 1.0)
    assert (clf.classes_[proba.argmax(axis=1)] == clf.predict(Xt)).all()


def test_classifier_with_early_stopping_and_string_labels(digits):
    X, y, Xt, yt = digits
    names = np.array(["zero", "one", "two", "three", "four", "five", "six", "seven", "eight",
                      "nine"])
    clf = gnat.MLPClassifier(hidden_layer_sizes=(20,), early_stopping=True, max_iter=300,
                             random_state=1).fit(X, names[y])
    assert set(clf.classes_) == set(names)
    assert clf.n_iter_ < 300
    assert clf.score(Xt, names[yt]) >= 0.93


@pytest.mark.filterwarnings("ignore::sklearn.exceptions.ConvergenceWarning")
def test_partial_fit_goes_on_from_where_it_stood(digits):
    """Five calls of one epoch each are fit's five epochs, to the bit."""
    X, y, Xt, yt = digits
    params = dict(hidden_layer_sizes=(20,), random_state=0, shuffle=False)
    clf = gnat.MLPClassifier(**params)
    for _ in range(5):
        clf.partial_fit(X, y, classes=np.arange(10))
    whole = gnat.MLPClassifier(max_iter=5, **params).fit(X, y)
    assert clf.n_iter_ == whole.n_iter_ == 5
    assert clf.loss_curve_ == whole.loss_curve_
    assert (clf.predict_proba(Xt) == whole.predict_proba(Xt)).all()
    with pytest.raises(ValueError, match="features"):
        clf.partial_fit(X[:, :10], y)


@pytest.mark.filterwarnings("ignore::sklearn.exceptions.ConvergenceWarning")
def test_same_random_state_same_model_and_pickle_keeps_it(digits):
    X, y, Xt, _ = digits
    a = gnat.MLPClassifier(hidden_layer_sizes=(10,), max_iter=5, random_state=3).fit(X, y)
    b = clone(a).fit(X, y)
    assert (a.predict_proba(Xt) == b.predict_proba(Xt)).all()
    c = pickle.loads(pickle.dumps(a))
    assert (c.predict_proba(Xt) == a.predict_proba(Xt)).all()


def test_regressor_learns_a_sine_and_scales_back(examples):
    rng = np.random.default_rng(0)
    X = rng.uniform(-3, 3, size=(300, 1))
    y = 50 + 20 * np.sin(X[:, 0])
    # One sample at a time, the epoch's loss wanders on its way down: more
    # patience than the default 10 epochs.
    params = dict(hidden_layer_sizes=(20,), activation="tanh", max_iter=500,
                  n_iter_no_change=50, random_state=0)
    reg = gnat.MLPRegressor(**params).fit(X, y)
    assert reg.predict(X).shape == (300,)
    assert reg.score(X, y) > 0.98
    Y2 = np.column_stack([y, -y])
    reg2 = gnat.MLPRegressor(**params).fit(X, Y2)
    assert reg2.predict(X).shape == (300, 2) and reg2.score(X, Y2) > 0.98


def test_bad_parameters_raise_value_error():
    X, y = np.zeros((4, 2)), np.array([0, 1, 0, 1])
    for params in [dict(activation="softplus"), dict(hidden_layer_sizes=(0,)),
                   dict(hidden_layer_sizes=(5,) * 9), dict(max_iter=0),
                   dict(learning_rate_init=-1.0), dict(validation_fraction=1.0)]:
        with pytest.raises(ValueError):
            gnat.MLPClassifier(**params).fit(X, y)
