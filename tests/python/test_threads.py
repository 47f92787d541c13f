"""Training releases the GIL, and networks train on several threads at once safely."""

import os
import signal
import sys
import threading

import numpy as np
import pytest

import gnat


@pytest.fixture
def digits(examples):
    return gnat.read_patterns(examples / "digits-train.dat")


def train_alone(seed, X, Y):
    net = gnat.Network((64, 12, 10), seed=seed, rate=0.1)
    net.train(X, Y, epochs=4, shuffle=True)
    return net.weights


def test_two_threads_train_as_each_would_alone(digits):
    X, Y = digits
    alone = {seed: train_alone(seed, X, Y) for seed in (1, 2)}
    nets = {seed: gnat.Network((64, 12, 10), seed=seed, rate=0.1) for seed in (1, 2)}
    # Another network drawing in between changes neither one's shuffles.
    gnat.Network("5-5-5", seed=99)
    errors = []

    def work(seed):
        try:
            nets[seed].train(X, Y, epochs=4, shuffle=True)
        except BaseException as e:  # reported below, on the test's thread
            errors.append(e)

    threads = [threading.Thread(target=work, args=(seed,)) for seed in nets]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors
    for seed, net in nets.items():
        for a, b in zip(net.weights, alone[seed]):
            assert (a == b).all()


def test_the_epochs_run_without_the_gil(digits):
    """With a switch interval far beyond the run, the test's thread gets the GIL
    in the middle of the run only because the epochs give it up."""
    X, Y = digits
    net = gnat.Network((64, 8, 10), seed=1)
    started = threading.Event()
    main_ran = []
    seen = []

    def callback(figures):
        seen.append(bool(main_ran))
        if figures["epoch"] == 1:
            started.set()

    worker = threading.Thread(target=lambda: net.train(X, Y, epochs=6, callback=callback))
    old = sys.getswitchinterval()
    sys.setswitchinterval(1000.0)
    try:
        worker.start()
        started.wait(60)
        main_ran.append(True)
        worker.join()
    finally:
        sys.setswitchinterval(old)
    assert len(seen) == 6
    assert seen[-1], "the test's thread never ran while the network trained"


def test_a_network_in_training_refuses_another_thread(digits):
    X, Y = digits
    net = gnat.Network((64, 8, 10), seed=1)
    started, release = threading.Event(), threading.Event()

    def callback(figures):
        started.set()
        release.wait(60)

    worker = threading.Thread(target=lambda: net.train(X, Y, epochs=2, callback=callback))
    worker.start()
    started.wait(60)
    try:
        with pytest.raises(RuntimeError, match="another thread"):
            net.predict(X[:1])
    finally:
        release.set()
        worker.join()
    assert net.predict(X[:1]).shape == (1, 10)


@pytest.mark.skipif(threading.current_thread() is not threading.main_thread(),
                    reason="signals reach the main thread only")
def test_ctrl_c_stops_a_long_run_cleanly(digits):
    X, Y = digits
    net = gnat.Network((64, 8, 10), seed=1)
    started = threading.Event()
    epochs = []

    def callback(figures):
        epochs.append(figures["epoch"])
        started.set()

    def interrupt():
        started.wait(60)
        os.kill(os.getpid(), signal.SIGINT)

    t = threading.Thread(target=interrupt)
    t.start()
    with pytest.raises(KeyboardInterrupt):
        net.train(X, Y, epochs=10 ** 6, max_error=0.0, callback=callback)
    t.join()
    assert len(epochs) < 10 ** 6
    # The network is whole and usable after the interrupted run.
    assert np.isfinite(net.predict(X[:5])).all()
    assert all(np.isfinite(w).all() for w in net.weights)
