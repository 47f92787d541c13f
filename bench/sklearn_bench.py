#!/usr/bin/python3
"""gnat from Python against scikit-learn, and against nettrain, on the digits.

    PYTHONPATH=build/release/python /usr/bin/python3 bench/sklearn_bench.py \
        [--nettrain build/release/nettrain/nettrain] [--epochs 200] [--repeat 3]

Three comparisons, all in one run on one machine (the figures are ratios to
read side by side, not absolute speeds):

1. Time to 97% of the test digits right: gnat.MLPClassifier and
   sklearn.neural_network.MLPClassifier, both trained one epoch at a time
   (partial_fit) with the same hidden layer; only the training is timed, not
   the accuracy measured after each epoch.
2. Time for 200 epochs (max_iter=200, no early stop), and the accuracy then.
3. The Python layer's overhead: gnat.Network.train for a 64-30-10 sigmoid
   network (rate 0.1, momentum 0.8) against nettrain's train of the same
   network on the same file, and the same call with a per-epoch callback.
"""

import argparse
import pathlib
import subprocess
import sys
import tempfile
import time
import warnings

import numpy as np
from sklearn.exceptions import ConvergenceWarning
from sklearn.neural_network import MLPClassifier as SkMLP

import gnat

ROOT = pathlib.Path(__file__).resolve().parents[1]
TARGET = 0.97


def digits():
    X, Y = gnat.read_patterns(ROOT / "examples" / "digits-train.dat")
    Xt, Yt = gnat.read_patterns(ROOT / "examples" / "digits-test.dat")
    return X, Y, Xt, Yt


def time_to_target(make, X, y, Xt, yt, most=300):
    """Seconds of training and epochs until the test accuracy reaches TARGET."""
    clf = make()
    spent = 0.0
    classes = np.unique(y)
    for epoch in range(1, most + 1):
        t = time.perf_counter()
        clf.partial_fit(X, y, classes=classes)
        spent += time.perf_counter() - t
        if clf.score(Xt, yt) >= TARGET:
            return spent, epoch
    return spent, None


def time_epochs(make, X, y, Xt, yt):
    clf = make()
    t = time.perf_counter()
    clf.fit(X, y)
    return time.perf_counter() - t, clf.n_iter_, clf.score(Xt, yt)


def best_of(repeat, f):
    results = [f() for _ in range(repeat)]
    return min(results, key=lambda r: r[0])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--nettrain", default=str(ROOT / "build/release/nettrain/nettrain"))
    parser.add_argument("--epochs", type=int, default=200)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--hidden", type=int, default=100)
    a = parser.parse_args()
    warnings.simplefilter("ignore", ConvergenceWarning)
    X, Y, Xt, Yt = digits()
    y, yt = Y.argmax(axis=1), Yt.argmax(axis=1)
    hidden = (a.hidden,)

    def ours(**kw):
        return lambda: gnat.MLPClassifier(hidden_layer_sizes=hidden, random_state=0, **kw)

    def theirs(**kw):
        return lambda: SkMLP(hidden_layer_sizes=hidden, random_state=0, **kw)

    print(f"digits: {len(X)} training, {len(Xt)} test patterns; hidden layer {a.hidden} relu; "
          f"best of {a.repeat}")
    print(f"\n1. time to {TARGET:.0%} test accuracy (partial_fit, one epoch per call)")
    rows = [("gnat.MLPClassifier (online SGD, momentum 0.9)", ours()),
            ("sklearn MLPClassifier solver=adam", theirs()),
            ("sklearn MLPClassifier solver=sgd, rate 0.01, momentum 0.9",
             theirs(solver="sgd", learning_rate_init=0.01))]
    for name, make in rows:
        spent, epochs = best_of(a.repeat, lambda: time_to_target(make, X, y, Xt, yt))
        print(f"   {name:56s} {spent:7.3f} s  "
              f"{f'{epochs} epochs' if epochs else 'not reached in 300 epochs'}")

    n = a.epochs
    print(f"\n2. {n} epochs (max_iter={n}, no early stop)")
    stay = dict(max_iter=n, tol=0.0, n_iter_no_change=n + 1)
    rows = [("gnat.MLPClassifier", ours(**stay)),
            ("sklearn MLPClassifier solver=adam", theirs(**stay)),
            ("sklearn MLPClassifier solver=sgd, rate 0.01", theirs(solver="sgd",
                                                                  learning_rate_init=0.01,
                                                                  **stay))]
    for name, make in rows:
        spent, epochs, acc = best_of(a.repeat, lambda: time_epochs(make, X, y, Xt, yt))
        print(f"   {name:56s} {spent:7.3f} s  {epochs} epochs  {acc:.1%} test accuracy  "
              f"{spent / epochs * 1000:.2f} ms/epoch")

    print(f"\n3. the Python layer: 64-30-10 sigmoid, rate 0.1, momentum 0.8, {n} epochs")

    def network(callback=None):
        net = gnat.Network((64, 30, 10), transfer=["sigmoid", "sigmoid"], rate=0.1,
                           momentum=0.8, seed=1)
        t = time.perf_counter()
        net.train(X, Y, epochs=n, max_error=0.0, callback=callback)
        return (time.perf_counter() - t,)

    plain = best_of(a.repeat, network)[0]
    called = best_of(a.repeat, lambda: network(lambda f: None))[0]
    print(f"   gnat.Network.train                               {plain:7.3f} s")
    print(f"   gnat.Network.train with a per-epoch callback     {called:7.3f} s  "
          f"({called / plain:.3f} x)")
    if pathlib.Path(a.nettrain).exists():
        with tempfile.TemporaryDirectory() as d:
            def run_nettrain():
                t = time.perf_counter()
                subprocess.run([a.nettrain, "train", "64-30-10",
                                str(ROOT / "examples/digits-train.dat"), "--seed", "1",
                                "--rate", "0.1", "--momentum", "0.8", "--transfer",
                                "sigmoid,sigmoid", "--max-error", "0", "--max-epochs",
                                str(n - 1), "--save", d + "/n.ann"],
                               check=True, capture_output=True)
                return (time.perf_counter() - t,)
            native = best_of(a.repeat, run_nettrain)[0]
        print(f"   nettrain train (the whole process, reading the file, log to /dev/null) "
              f"{native:7.3f} s")
        print(f"   gnat.Network.train / nettrain: {plain / native:.3f}")
    else:
        print(f"   (no nettrain at {a.nettrain}: give --nettrain)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
