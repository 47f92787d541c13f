"""Pattern files and CSV tables through the toolkit's readers."""

import pytest

import gnat


def test_read_patterns_gives_the_numbers_of_the_file(examples):
    X, Y = gnat.read_patterns(examples / "xor.dat", n_outputs=1)
    assert (X == [[0, 0], [0, 1], [1, 0], [1, 1]]).all() and (Y.ravel() == [0, 1, 1, 0]).all()
    X, Y = gnat.read_patterns(examples / "iris.dat")  # three classes named on line 2
    assert X.shape == (150, 4) and Y.shape == (150, 3)
    assert (Y.sum(axis=1) == 1).all()
    lines = (examples / "iris.dat").read_text().splitlines()[2:]
    first = [float(t) for t in lines[0].split()]
    assert list(X[0]) + list(Y[0]) == first


CSV = """length,width,kind
1.0,0.5,small
3.0,1.5,large
2.0,1.0,small
4.0,2.0,large
1.5,0.5,small
3.5,1.0,large
"""


def test_import_csv_encodes_and_writes_what_read_patterns_reads(tmp_path):
    table = tmp_path / "t.csv"
    table.write_text(CSV)
    out = tmp_path / "t.dat"
    t = gnat.import_csv(table, out=out)
    assert t.class_names == ["small", "large"]
    assert t.X.shape == (6, 2) and t.Y.shape == (6, 2)
    assert t.X.min() == 0.0 and t.X.max() == 1.0
    assert (t.Y[:, 0] == [1, 0, 1, 0, 1, 0]).all()
    assert [c["role"] for c in t.columns] == ["feature", "feature", "target"]
    assert t.columns[0]["scaling"] == ("minmax", 1.0, 4.0)
    X, Y = gnat.read_patterns(out)
    assert (X == t.X).all() and (Y == t.Y).all()
    held = gnat.import_csv(table, holdout=0.34, seed=2)
    assert len(held.X) + len(held.X_check) == 6 and len(held.X_check) >= 1


@pytest.mark.parametrize("kwargs,error,words", [
    (dict(targets=["nothing"]), ValueError, "nothing"),
    (dict(scaling="log"), ValueError, "scaling"),
    (dict(holdout=1.0), ValueError, "holdout"),
    (dict(separator="|"), ValueError, "separator"),
])
def test_import_csv_refusals(tmp_path, kwargs, error, words):
    table = tmp_path / "t.csv"
    table.write_text(CSV)
    with pytest.raises(error, match=words):
        gnat.import_csv(table, **kwargs)


def test_import_csv_bad_rows_name_the_line(tmp_path):
    table = tmp_path / "bad.csv"
    table.write_text(CSV + "abc,1.0,small\n")
    with pytest.raises(ValueError, match="line 8"):
        gnat.import_csv(table)
    assert gnat.import_csv(table, drop_bad_rows=True).dropped == 1
    with pytest.raises(OSError):
        gnat.import_csv(tmp_path / "missing.csv")
