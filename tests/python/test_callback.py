"""The callback sees every epoch's figures and may stop the run."""

import numpy as np
import pytest

import gnat


def test_callback_sees_the_figures_the_result_gives(examples):
    X, Y = gnat.read_patterns(examples / "iris.dat")
    net = gnat.Network("4-5-3", transfer=["sigmoid", "sigmoid"], seed=2)
    seen = []
    r = net.train(X, Y, epochs=12, check=(X[::3], Y[::3]), callback=seen.append)
    assert [f["epoch"] for f in seen] == list(range(1, 13))
    assert [f["summed"] for f in seen] == list(r.summed)
    assert [f["mse"] for f in seen] == list(r.mse)
    assert [f["check_summed"] for f in seen] == list(r.check_summed)
    assert [f["check_right"] for f in seen] == r.check_right
    assert r.stop == "epochs" and r.epochs == 12
    assert all(0.0 <= x <= 1.0 for x in r.check_right)


@pytest.mark.parametrize("stop_at", [1, 4, 9])
def test_callback_returning_false_stops_after_that_epoch(xor, stop_at):
    X, Y = xor
    net = gnat.Network("2-3-1", seed=1)
    r = net.train(X, Y, epochs=100, callback=lambda f: f["epoch"] != stop_at)
    assert (r.stop, r.epochs, len(r.summed)) == ("callback", stop_at, stop_at)
    # Stopped is the same network as trained for that many epochs.
    other = gnat.Network("2-3-1", seed=1)
    other.train(X, Y, epochs=stop_at)
    for a, b in zip(net.weights, other.weights):
        assert (a == b).all()


def test_exception_in_callback_stops_and_is_raised(xor):
    X, Y = xor
    net = gnat.Network("2-3-1", seed=1)
    calls = []

    def callback(f):
        calls.append(f["epoch"])
        if f["epoch"] == 3:
            raise ZeroDivisionError("from the callback")

    with pytest.raises(ZeroDivisionError, match="from the callback"):
        net.train(X, Y, epochs=100, callback=callback)
    assert calls == [1, 2, 3]
    assert np.isfinite(net.predict(X)).all()


def test_stop_rules(xor, examples):
    X, Y = xor
    r = gnat.Network("2-3-1", seed=1).train(X, Y, epochs=20000, max_error=0.5)
    assert r.stop == "max_error" and r.summed[-1] < 0.5 and (r.summed[:-1] >= 0.5).all()
    X, Y = gnat.read_patterns(examples / "iris.dat")
    net = gnat.Network("4-8-3", transfer=["sigmoid", "sigmoid"], seed=3)
    r = net.train(X[1::2], Y[1::2], epochs=3000, max_error=0.0, check=(X[::2], Y[::2]),
                  stop_at_best=10)
    assert r.stop == "best_check"
    assert r.best_epoch == int(np.argmin(r.check_summed)) + 1
    assert r.final_check["summed"] == pytest.approx(r.check_summed.min(), rel=0, abs=0)
