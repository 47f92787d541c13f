"""Every bad argument raises ValueError (or OSError for files) with a clear message."""

import numpy as np
import pytest

import gnat

GOOD_X = np.zeros((4, 2))
GOOD_Y = np.zeros((4, 1))

# (what, the call on a 2-3-1 network, words the message must hold)
BAD_TRAINING = [
    ("nan in X", lambda n: n.train(np.array([[0, np.nan]] * 4), GOOD_Y), "NaN"),
    ("infinity in Y", lambda n: n.train(GOOD_X, np.array([[np.inf]] * 4)), "infinity"),
    ("empty X", lambda n: n.train(np.zeros((0, 2)), np.zeros((0, 1))), "empty"),
    ("integer X", lambda n: n.train(np.zeros((4, 2), dtype=int), GOOD_Y), "float64"),
    ("float32 Y", lambda n: n.train(GOOD_X, GOOD_Y.astype(np.float32)), "float64"),
    ("list X", lambda n: n.train([[0.0, 0.0]], GOOD_Y), "numpy array"),
    ("1-D X", lambda n: n.train(np.zeros(2), GOOD_Y), "2 dimensions"),
    ("3-D X", lambda n: n.train(np.zeros((4, 2, 1)), GOOD_Y), "2 dimensions"),
    ("X columns", lambda n: n.train(np.zeros((4, 3)), GOOD_Y), "3 columns"),
    ("Y columns", lambda n: n.train(GOOD_X, np.zeros((4, 2))), "2 columns"),
    ("rows differ", lambda n: n.train(GOOD_X, np.zeros((3, 1))), "one row each"),
    ("too many rows", lambda n: n.train(np.zeros((16381, 2)), np.zeros((16381, 1))), "16380"),
    ("epochs 0", lambda n: n.train(GOOD_X, GOOD_Y, epochs=0), "epochs"),
    ("max_error below 0", lambda n: n.train(GOOD_X, GOOD_Y, max_error=-1.0), "max_error"),
    ("best without check", lambda n: n.train(GOOD_X, GOOD_Y, stop_at_best=3), "check"),
    ("check not a pair", lambda n: n.train(GOOD_X, GOOD_Y, check=GOOD_X), "pair"),
    ("check columns", lambda n: n.train(GOOD_X, GOOD_Y, check=(np.zeros((2, 5)), GOOD_Y[:2])),
     "X_check"),
    ("callback not callable", lambda n: n.train(GOOD_X, GOOD_Y, callback=3), "callable"),
    ("predict columns", lambda n: n.predict(np.zeros((1, 4))), "4 columns"),
    ("predict nan", lambda n: n.predict(np.array([[np.nan, 0.0]])), "NaN"),
    ("weights count", lambda n: setattr(n, "weights", [np.zeros((3, 3))]), "2 arrays"),
    ("weights rows", lambda n: setattr(n, "weights", [np.zeros((2, 3)), np.zeros((4, 1))]),
     "bias row"),
    ("weights columns", lambda n: setattr(n, "weights", [np.zeros((3, 2)), np.zeros((4, 1))]),
     "2 columns"),
    ("weights nan", lambda n: setattr(n, "weights", [np.full((3, 3), np.nan), np.zeros((4, 1))]),
     "NaN"),
    ("weights not a list", lambda n: setattr(n, "weights", np.zeros((3, 3))), "list"),
    ("rate", lambda n: setattr(n, "rate", -0.1), "rate"),
    ("momentum", lambda n: setattr(n, "momentum", float("nan")), "momentum"),
]


@pytest.mark.parametrize("what,call,words", BAD_TRAINING, ids=[c[0] for c in BAD_TRAINING])
def test_bad_arguments_raise_value_error(what, call, words):
    net = gnat.Network("2-3-1", seed=1)
    before = net.weights
    with pytest.raises(ValueError, match=words):
        call(net)
    # Nothing was trained or changed.
    for a, b in zip(net.weights, before):
        assert (a == b).all()


BAD_NETWORKS = [
    ("two layers", dict(shape="2-1"), "3 to 10 layers"),
    ("eleven layers", dict(shape=[2] * 11), "3 to 10 layers"),
    ("size 0", dict(shape="2-0-1"), "1 to 999"),
    ("size 1000", dict(shape=(2, 1000, 1)), "1 to 999"),
    ("not a shape", dict(shape="2x3x1"), "2-8-1"),
    ("fractional size", dict(shape=(2, 2.5, 1)), "whole numbers"),
    ("unknown transfer", dict(shape="2-3-1", transfer=["sigmoid", "swish"]), "swish"),
    ("transfer count", dict(shape="2-3-1", transfer=["sigmoid"]), "one transfer function"),
    ("softmax hidden", dict(shape="2-3-3-1", transfer=["softmax", "sigmoid", "linear"]),
     "output layer only"),
    ("negative seed", dict(shape="2-3-1", seed=-1), "seed"),
    ("rate too large", dict(shape="2-3-1", rate=101.0), "rate"),
]


@pytest.mark.parametrize("what,kwargs,words", BAD_NETWORKS, ids=[c[0] for c in BAD_NETWORKS])
def test_bad_networks_raise_value_error(what, kwargs, words):
    with pytest.raises(ValueError, match=words):
        gnat.Network(**kwargs)


def test_files_that_cannot_be_read_raise_os_error(tmp_path, examples):
    with pytest.raises(OSError, match="does not exist"):
        gnat.load(tmp_path / "missing.ann")
    (tmp_path / "text.ann").write_text("not a network\n")
    with pytest.raises(OSError, match="text.ann"):
        gnat.load(tmp_path / "text.ann")
    with pytest.raises(OSError):
        gnat.read_patterns(tmp_path / "missing.dat", n_outputs=1)
    with pytest.raises(ValueError, match="n_outputs"):
        gnat.read_patterns(examples / "xor.dat")
    with pytest.raises(ValueError, match="numbers"):
        gnat.read_patterns(examples / "xor.dat", n_outputs=3)
    net = gnat.Network("2-3-1", seed=1)
    with pytest.raises(OSError, match="cannot be written"):
        net.save(tmp_path / "no-such-folder" / "n.ann")
