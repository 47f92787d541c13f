"""The CSV converter on small tables, byte for byte."""

import os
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
        ]
        for what, csv_text, message in cases:
            with self.subTest(what):
                run, written = self.convert(csv_text, [])
                self.assertEqual(run.returncode, 1)
                self.assertIn(message, run.stderr)
                self.assertEqual(written, [])


if __name__ == "__main__":
    unittest.main()
