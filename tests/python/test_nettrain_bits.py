"""A network trained from Python is nettrain's, to the byte of its file."""

import re
import subprocess

import pytest

import gnat

# (shape, data file, outputs, nettrain options, Network keywords, train keywords)
CASES = [
    ("2-3-1", "xor.dat", 1, ["--seed", "7", "--max-epochs", "300", "--random"],
     dict(seed=7), dict(epochs=301, shuffle=True)),
    ("2-4-1", "xor.dat", 1,
     ["--seed", "3", "--max-epochs", "500", "--rate", "0.3", "--momentum", "0.9",
      "--max-error", "0.05", "--transfer", "tanh,sigmoid"],
     dict(seed=3, rate=0.3, momentum=0.9, transfer=["tanh", "sigmoid"]),
     dict(epochs=501, max_error=0.05)),
    ("4-6-3", "iris.dat", 3,
     ["--seed", "11", "--max-epochs", "40", "--random", "--transfer", "sigmoid,sigmoid",
      "--check", "CHECK", "--best", "5"],
     dict(seed=11, transfer=["sigmoid", "sigmoid"]),
     dict(epochs=41, shuffle=True, stop_at_best=5, check="CHECK")),
    ("64-10-10", "digits-train.dat", 10,
     ["--seed", "5", "--max-epochs", "2", "--rate", "0.1", "--random"],
     dict(seed=5, rate=0.1), dict(epochs=3, shuffle=True)),
    # Layered shapes, once nettrain builds those.
    ("2-8-8-1", "xor.dat", 1, ["--seed", "2", "--max-epochs", "100", "--random"],
     dict(seed=2), dict(epochs=101, shuffle=True)),
    ("4-6-5-3", "iris.dat", 3,
     ["--seed", "4", "--max-epochs", "30", "--random", "--rate", "0.05",
      "--transfer", "relu,tanh,softmax"],
     dict(seed=4, rate=0.05, transfer=["relu", "tanh", "softmax"]),
     dict(epochs=31, shuffle=True)),
]


@pytest.mark.parametrize("shape,data,outputs,options,net_kw,train_kw", CASES,
                         ids=[c[0] + "-" + c[1] for c in CASES])
def test_saved_network_has_nettrains_bytes(tmp_path, examples, nettrain, shape, data, outputs,
                                           options, net_kw, train_kw):
    check_file = str(examples / "iris.dat")
    options = [check_file if o == "CHECK" else o for o in options]
    theirs = tmp_path / "nettrain.ann"
    run = subprocess.run([nettrain, "train", shape, str(examples / data), "--save", str(theirs)]
                         + options, capture_output=True, text=True)
    if run.returncode != 0 and shape.count("-") > 2:
        pytest.skip(f"this nettrain builds no layered network: {run.stderr.strip()}")
    assert run.returncode == 0, run.stderr

    X, Y = gnat.read_patterns(examples / data, n_outputs=outputs)
    if train_kw.get("check") == "CHECK":
        train_kw = dict(train_kw, check=gnat.read_patterns(check_file, n_outputs=3))
    net = gnat.Network(shape, **net_kw)
    result = net.train(X, Y, **train_kw)
    ours = tmp_path / "python.ann"
    net.save(ours)
    assert ours.read_bytes() == theirs.read_bytes()
    # The summary's figures are the run's own.
    stopped = re.search(r"Stopped at epoch (\d+)", run.stdout)
    assert stopped and int(stopped.group(1)) == result.epochs
    assert f"{result.summed[-1]:.4f}" in run.stdout


def test_same_seed_same_network_and_another_seed_another():
    a = gnat.Network("3-5-2", seed=42)
    b = gnat.Network((3, 5, 2), seed=42)
    c = gnat.Network("3-5-2", seed=43)
    for wa, wb in zip(a.weights, b.weights):
        assert (wa == wb).all()
    assert any((wa != wc).any() for wa, wc in zip(a.weights, c.weights))


def test_a_network_read_and_trained_on_is_nettrains(tmp_path, examples, nettrain):
    """nettrain train NETWORK.ann DATA --seed N --random: the file's rate and
    momentum, the shuffles from the seed."""
    start = gnat.Network("2-4-1", seed=1, rate=0.3, momentum=0.7)
    start.save(tmp_path / "start.ann")
    theirs = tmp_path / "nettrain.ann"
    run = subprocess.run([nettrain, "train", str(tmp_path / "start.ann"), str(examples / "xor.dat"),
                          "--seed", "9", "--random", "--max-epochs", "60", "--save", str(theirs)],
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    net = gnat.load(tmp_path / "start.ann", seed=9)
    net.train(*gnat.read_patterns(examples / "xor.dat", n_outputs=1), epochs=61, shuffle=True)
    net.save(tmp_path / "python.ann")
    assert (tmp_path / "python.ann").read_bytes() == theirs.read_bytes()
