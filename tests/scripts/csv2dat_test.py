"""The CSV converter on small tables, byte for byte, and on hostile ones."""

import gzip
import os
import resource
import stat
import subprocess
import sys
import tempfile
import unittest

CONVERTER = os.environ.get("CSV2DAT", os.path.join(os.path.dirname(__file__), "..", "..",
                                                   "scripts", "csv2dat.py"))

# A three-line CSV of scikit-learn's shape: a head line, then two rows.
SKLEARN_CSV = "2,2,small,large\n1.0,10,0\n3.0,30,1\n"


class Converter(unittest.TestCase):
    def convert(self, csv_text, options, outputs=("out.dat",)):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "in.csv")
            with open(source, "w", newline="") as f:
                f.write(csv_text)
            paths = [os.path.join(folder, name) for name in outputs]
            run = subprocess.run([sys.executable, CONVERTER, *options, "--title", "T", source, *paths],
                                 capture_output=True, text=True)
            written = []
            for p in paths:
                if os.path.exists(p):
                    with open(p, "rb") as f:
                        written.append(f.read())
            return run, written

    def test_tables_become_pattern_files(self):
        cases = [
            # (what, csv, options, expected files)
            ("header skipped, features scaled 0..1 per column, class one-of-N",
             SKLEARN_CSV, ["--header"], [b"T\r\n2 0.5 0.8 1.0 0.1 20000\r\n0 0 1 0\r\n1 1 0 1\r\n"]),
            ("divided, four decimals at most, class count given, parameters given",
             "0,16,1\n3,5,0\n8,1,2\n", ["--divide", "16", "--classes", "4", "--parameters", "0.1 0.9 1 50 9"],
             [b"T\r\n3 0.1 0.9 1 50 9\r\n0 1 0 1 0 0\r\n0.1875 0.3125 1 0 0 0\r\n0.5 0.0625 0 0 1 0\r\n"]),
            ("every second row to the test file",
             "1,0\n2,1\n3,0\n4,1\n5,0\n", ["--divide", "10", "--test-every", "2"],
             [b"T\r\n3 0.5 0.8 1.0 0.1 20000\r\n0.1 1 0\r\n0.3 1 0\r\n0.5 1 0\r\n",
              b"T (test)\r\n2 0.5 0.8 1.0 0.1 20000\r\n0.2 0 1\r\n0.4 0 1\r\n"]),
            ("classes taken in turn, each in its own order",
             "1,0\n2,0\n3,1\n4,1\n5,2\n", ["--divide", "1", "--interleave"],
             [b"T\r\n5 0.5 0.8 1.0 0.1 20000\r\n1 1 0 0\r\n3 0 1 0\r\n5 0 0 1\r\n2 1 0 0\r\n4 0 1 0\r\n"]),
            ("class names given, on line 2 after its numbers, in both files",
             "1,0\n2,1\n3,1\n", ["--divide", "1", "--class-names", "low  high", "--test-every", "3"],
             [b"T\r\n2 0.5 0.8 1.0 0.1 20000 classes: low high\r\n1 1 0\r\n2 0 1\r\n",
              b"T (test)\r\n1 0.5 0.8 1.0 0.1 20000 classes: low high\r\n3 0 1\r\n"]),
            ("class names from scikit-learn's header row",
             SKLEARN_CSV, ["--header", "--header-names"],
             [b"T\r\n2 0.5 0.8 1.0 0.1 20000 classes: small large\r\n0 0 1 0\r\n1 1 0 1\r\n"]),
        ]
        for what, csv_text, options, expected in cases:
            with self.subTest(what):
                outputs = ("out.dat", "test.dat") if len(expected) == 2 else ("out.dat",)
                run, written = self.convert(csv_text, options, outputs)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(written, expected)

    def test_bad_tables_are_refused_with_a_message(self):
        cases = [
            ("a row of another width", "1,2,0\n1,0\n", "row 2 has 2 columns"),
            ("a word among the numbers", "1,x,0\n", "row 1 holds something that is not a number"),
            ("a class that is not a whole number", "1,2,0.5\n", "the class must be an integer"),
            ("no rows at all", "\n", "no data rows"),
            ("a class name short", "1,0\n2,1\n", "1 class names for 2 classes",
             ["--class-names", "low"]),
            ("a class name too many in the header", "2,2,a,b,c\n1.0,10,0\n3.0,30,1\n",
             "3 class names for 2 classes", ["--header", "--header-names"]),
            ("a class name that is no word", "1,0\n2,1\n", "is not one word",
             ["--class-names", "low h\u00e9gh"]),
        ]
        for what, csv_text, message, *options in cases:
            with self.subTest(what):
                run, written = self.convert(csv_text, *(options or [[]]))
                self.assertEqual(run.returncode, 1)
                self.assertIn(message, run.stderr)
                self.assertEqual(written, [])


    def test_output_replaces_the_file_a_link_names_and_gets_the_usual_mode(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "in.csv"), "w") as f:
                f.write("1,0\n2,1\n")
            os.symlink("real.dat", os.path.join(folder, "out.dat"))
            mask = os.umask(0o022)
            try:
                run = subprocess.run([sys.executable, CONVERTER, "--divide", "1", "--title", "T",
                                      "in.csv", "out.dat"], cwd=folder, capture_output=True,
                                     text=True)
            finally:
                os.umask(mask)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertTrue(os.path.islink(os.path.join(folder, "out.dat")))
            with open(os.path.join(folder, "real.dat"), "rb") as f:
                self.assertEqual(f.read(), b"T\r\n2 0.5 0.8 1.0 0.1 20000\r\n1 1 0\r\n2 0 1\r\n")
            self.assertEqual(stat.S_IMODE(os.stat(os.path.join(folder, "real.dat")).st_mode), 0o644)
            self.assertEqual(sorted(os.listdir(folder)), ["in.csv", "out.dat", "real.dat"])


def limits(file_size=resource.RLIM_INFINITY):
    """For a child: a gigabyte of memory, so that a converter running away
    fails instead of taking the machine's, and writes past file_size bytes
    fail (Python ignores SIGXFSZ)."""
    def set_limits():
        resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))
        resource.setrlimit(resource.RLIMIT_FSIZE, (file_size, file_size))
    return set_limits


ROWS = "".join(f"{k},{k % 3}\n" for k in range(200))

# (what, input file name, its bytes, arguments after the program, exit code,
#  the line on standard error after "csv2dat: ", the file size limit or None)
HOSTILE = [
    ("a feature that is nan", "in.csv", b"1,nan,0\n", ["in.csv", "out.dat"], 1,
     "in.csv: row 1: a feature is not a finite number", None),
    ("a feature that is infinite", "in.csv", b"1,0\n-inf,1\n", ["in.csv", "out.dat"], 1,
     "in.csv: row 2: a feature is not a finite number", None),
    ("a feature that is too large to divide", "in.csv", b"5,0\n", ["--divide", "1e-300", "in.csv",
     "out.dat"], 1, "in.csv: row 1: feature 1 divided by 1e-300 is too large for a pattern file",
     None),
    ("a column too wide to scale", "in.csv", b"-1e308,0\n1e308,1\n", ["in.csv", "out.dat"], 1,
     "in.csv: feature 1 spans more than a number can hold", None),
    ("divided by nan", "in.csv", b"1,0\n", ["--divide", "nan", "in.csv", "out.dat"], 2,
     "--divide nan: needs a positive finite number", None),
    ("divided by inf", "in.csv", b"1,0\n", ["--divide", "inf", "in.csv", "out.dat"], 2,
     "--divide inf: needs a positive finite number", None),
    ("a class that is infinite", "in.csv", b"1,inf\n", ["in.csv", "out.dat"], 1,
     "in.csv: row 1: the class must be an integer from 0 to 998", None),
    ("a class of 1e12", "in.csv", b"1,0\n2,1e12\n", ["in.csv", "out.dat"], 1,
     "in.csv: row 2: the class must be an integer from 0 to 998", None),
    ("a class past the largest output layer", "in.csv", b"1,999\n", ["in.csv", "out.dat"], 1,
     "in.csv: row 1: the class must be an integer from 0 to 998", None),
    ("a class not below --classes", "in.csv", b"1,0\n2,3\n", ["--classes", "3", "in.csv",
     "out.dat"], 1, "in.csv: row 2: the class is 3 or more", None),
    ("more classes than a network has outputs", "in.csv", b"1,0\n",
     ["--classes", "100000000", "in.csv", "out.dat"], 2,
     "--classes 100000000: needs 1 to 999", None),
    ("no classes", "in.csv", b"1,0\n", ["--classes", "0", "in.csv", "out.dat"], 2,
     "--classes 0: needs 1 to 999", None),
    ("more features than a network has inputs", "in.csv", b"1," * 1000 + b"0\n",
     ["in.csv", "out.dat"], 1, "in.csv: rows of 1000 features, more inputs than a network", None),
    ("a field past the CSV reader's limit", "in.csv", b"1," + b"2" * (129 * 1024) + b",0\n",
     ["in.csv", "out.dat"], 1, "in.csv: line 1: field larger than field limit", None),
    ("a compressed input cut short", "in.csv.gz", gzip.compress(ROWS.encode(), mtime=0)[:60],
     ["in.csv.gz", "out.dat"], 1, "in.csv.gz: the compressed data is cut short or damaged", None),
    ("a compressed input that is not compressed", "in.csv.gz", ROWS.encode(),
     ["in.csv.gz", "out.dat"], 1, "in.csv.gz: cannot be read (Not a gzipped file", None),
    ("more patterns than a file may hold", "in.csv", b"1,0\n" * 16381, ["in.csv", "out.dat"], 1,
     "out.dat: would hold 16381 patterns, more than the programs read (16380)", None),
    ("a test file without patterns", "in.csv", b"1,0\n2,1\n",
     ["--test-every", "3", "in.csv", "out.dat", "test.dat"], 1,
     "test.dat: would hold no patterns", None),
    ("an output folder that does not exist", "in.csv", ROWS.encode(), ["in.csv", "nodir/out.dat"],
     1, "nodir/out.dat: cannot be written (No such file or directory)", None),
    ("a device as output", "in.csv", ROWS.encode(), ["in.csv", "/dev/full"], 1,
     "/dev/full: is not a regular file", None),
    ("an output that cannot grow to its size", "in.csv", ROWS.encode(), ["in.csv", "out.dat"], 1,
     "out.dat: cannot be written (File too large)", 1000),
    ("the input as output", "in.csv", ROWS.encode(), ["in.csv", "in.csv"], 2,
     "in.csv: is the input in.csv", None),
    ("a title that is not ASCII", "in.csv", ROWS.encode(),
     ["--title", "Schwertlilien \u00fcberall", "in.csv", "out.dat"], 2,
     "--title: needs one line of printable ASCII characters", None),
    ("a title of two lines", "in.csv", ROWS.encode(), ["--title", "A\r\nB", "in.csv", "out.dat"],
     2, "--title: needs one line of printable ASCII characters", None),
    ("a title that ends the file", "in.csv", ROWS.encode(), ["--title", "A\x1aB", "in.csv",
     "out.dat"], 2, "--title: needs one line of printable ASCII characters", None),
    ("parameters over two lines", "in.csv", ROWS.encode(),
     ["--parameters", "0.5 0.8\n1 0.1 200", "in.csv", "out.dat"], 2,
     "--parameters '0.5 0.8\\n1 0.1 200': needs four numbers and an integer", None),
    ("parameters the programs cannot read", "in.csv", ROWS.encode(),
     ["--parameters", "0.5 nan 1 0.1 200", "in.csv", "out.dat"], 2,
     "--parameters '0.5 nan 1 0.1 200': needs four numbers and an integer", None),
    ("a Maxcount past 16 bits", "in.csv", ROWS.encode(),
     ["--parameters", "0.5 0.8 1 0.1 40000", "in.csv", "out.dat"], 2,
     "--parameters '0.5 0.8 1 0.1 40000': needs four numbers and an integer", None),
]


class Hostile(unittest.TestCase):
    def test_hostile_input_is_refused_in_one_line_and_nothing_is_written(self):
        for what, name, data, arguments, code, line, file_size in HOSTILE:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(data)
                # An earlier output, which a refusal must leave as it was.
                with open(os.path.join(folder, "out.dat"), "wb") as f:
                    f.write(b"old")
                run = subprocess.run([sys.executable, CONVERTER, "--title", "T", *arguments],
                                     cwd=folder, capture_output=True, text=True,
                                     preexec_fn=limits(file_size or resource.RLIM_INFINITY),
                                     timeout=30)
                self.assertEqual(run.returncode, code, run.stderr)
                self.assertTrue(run.stderr.startswith("csv2dat: " + line), run.stderr)
                self.assertEqual(run.stderr.count("\n"), 1, run.stderr)
                self.assertEqual(sorted(os.listdir(folder)), sorted({name, "out.dat"}))
                with open(os.path.join(folder, "out.dat"), "rb") as f:
                    self.assertEqual(f.read(), b"old")


if __name__ == "__main__":
    unittest.main()
