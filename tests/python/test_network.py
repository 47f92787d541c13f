"""gnat.Network: shapes, transfer functions, outputs, weights, files and pickles."""

import pickle

import numpy as np
import pytest

import gnat


def forward(weights, transfers, X):
    """The outputs by the weights alone, with numpy (bias row last)."""
    f = {"sigmoid": lambda x: 1 / (np.exp(-x) + 1), "linear": lambda x: x, "tanh": np.tanh,
         "relu": lambda x: np.maximum(x, 0)}
    a = X
    for w, t in zip(weights, transfers):
        a = f[t](a @ w[:-1] + w[-1])
    return a


@pytest.mark.parametrize("shape,transfer,expected", [
    ("2-3-1", None, ["sigmoid", "linear"]),
    ((2, 8, 8, 1), None, ["sigmoid", "sigmoid", "linear"]),
    ([3, 4, 2], ["tanh", "sigmoid"], ["tanh", "sigmoid"]),
    ("4-5-5-3", ["relu", "tanh", "linear"], ["relu", "tanh", "linear"]),
])
def test_shape_and_transfer_functions(shape, transfer, expected):
    net = gnat.Network(shape, transfer=transfer, seed=1)
    sizes = [int(s) for s in shape.split("-")] if isinstance(shape, str) else list(shape)
    assert net.shape == tuple(sizes)
    assert net.transfer == expected
    assert [w.shape for w in net.weights] == [(a + 1, b) for a, b in zip(sizes, sizes[1:])]


def test_softmax_output_sums_to_one():
    net = gnat.Network("4-6-3", softmax=True, seed=3)
    assert net.transfer == ["sigmoid", "softmax"]
    out = net.predict(np.random.default_rng(0).random((10, 4)))
    assert np.allclose(out.sum(axis=1), 1.0)
    assert (out > 0).all()


@pytest.mark.parametrize("shape,transfer", [
    ("2-3-1", ["sigmoid", "linear"]),
    ("3-4-4-2", ["tanh", "relu", "linear"]),
])
def test_predict_is_the_forward_pass_of_the_weights(shape, transfer):
    net = gnat.Network(shape, transfer=transfer, seed=9)
    X = np.random.default_rng(1).random((7, net.n_inputs))
    assert np.allclose(net.predict(X), forward(net.weights, transfer, X), rtol=1e-12, atol=1e-14)


@pytest.mark.parametrize("shape", ["2-3-1", "2-5-4-1"])
def test_a_loaded_network_answers_as_the_saved_one(tmp_path, xor, shape):
    X, Y = xor
    net = gnat.Network(shape, transfer=None, seed=4)
    net.train(X, Y, epochs=50, shuffle=True)
    net.save(tmp_path / "n.ann")
    back = gnat.load(tmp_path / "n.ann")
    assert back.shape == net.shape and back.transfer == net.transfer
    assert (back.predict(X) == net.predict(X)).all()
    for a, b in zip(back.weights, net.weights):
        assert (a == b).all()
    assert (back.rate, back.momentum) == (net.rate, net.momentum)


def test_weights_set_are_the_weights_used(xor):
    X, _ = xor
    net = gnat.Network("2-2-1", seed=1)
    w = [np.array([[20.0, -20.0], [20.0, -20.0], [-10.0, 30.0]]),
         np.array([[20.0], [20.0], [-30.0]])]
    net.weights = w
    for a, b in zip(net.weights, w):
        assert (a == b).all()
    out = net.predict(X).ravel()
    assert np.allclose(out, forward(w, ["sigmoid", "linear"], X).ravel())
    # OR and NAND in the hidden layer, their AND less a half at the output: xor.
    assert ((out > 0) == [False, True, True, False]).all()


def test_layered_weights_set_and_saved(tmp_path):
    net = gnat.Network("2-3-3-1", seed=1)
    w = [np.full((3, 3), 0.25), np.arange(12.0).reshape(4, 3) / 10, np.ones((4, 1))]
    net.weights = w
    net.save(tmp_path / "l.ann")
    for a, b in zip(gnat.load(tmp_path / "l.ann").weights, w):
        assert (a == b).all()


def test_pickle_keeps_the_network_and_its_random_sequence(xor):
    X, Y = xor
    a = gnat.Network("2-4-1", seed=8)
    a.train(X, Y, epochs=5, shuffle=True)
    b = pickle.loads(pickle.dumps(a))
    a.train(X, Y, epochs=20, shuffle=True)
    b.train(X, Y, epochs=20, shuffle=True)
    for wa, wb in zip(a.weights, b.weights):
        assert (wa == wb).all()


def test_fortran_order_and_strided_views_train_alike(xor):
    X, Y = xor
    runs = []
    for Xi in (X, np.asfortranarray(X), np.repeat(X, 2, axis=1)[:, ::2]):
        net = gnat.Network("2-3-1", seed=5)
        runs.append(net.train(Xi, Y, epochs=30).summed)
    assert all((r == runs[0]).all() for r in runs)


def test_rate_and_momentum_are_those_of_the_next_run(xor):
    X, Y = xor
    a = gnat.Network("2-3-1", seed=6)
    b = gnat.Network("2-3-1", seed=6, rate=0.2, momentum=0.5)
    a.rate, a.momentum = 0.2, 0.5
    assert (a.train(X, Y, epochs=10).summed == b.train(X, Y, epochs=10).summed).all()
