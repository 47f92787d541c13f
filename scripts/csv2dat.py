#!/usr/bin/env python3
"""Converts a classification table in CSV form into gnat pattern files.

Each CSV row holds the features, then the class as an integer 0 .. C-1 in its
last column. Each pattern line holds the scaled features, then C desired
outputs of which the one of the row's class is 1 and the others 0 (one-of-N).

    csv2dat.py [--header] [--divide D] [--classes C] [--test-every K] [--interleave]
               [--parameters "Lcoeff Momentum Kmod Maxerr Maxcount"]
               --title TITLE input.csv output.dat [test.dat]

--header      skip the first row (scikit-learn's CSVs start with a line of
              counts and class names)
--divide D    divide every feature by D (the digits' grey levels 0..16);
              without it each feature is scaled to 0..1 by its minimum and
              maximum over the whole file
--classes C   the number of classes (default: the largest class seen + 1)
--test-every K  every K-th row (the K-th, 2K-th, ...) goes to test.dat instead
              of output.dat: a fixed split, the same on every run
--interleave  order the rows class by class in turn (first of class 0, first
              of class 1, ..., second of class 0, ...), keeping each class's
              own order: a file sorted by class would otherwise teach one
              class for a third of every epoch

Numbers are written with at most four decimals and no locale, lines end in
CR LF. Only the standard library is used, and the output depends on the input
alone.
"""

import argparse
import csv
import gzip
import sys


def read_rows(path, header):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", newline="") as f:
        rows = [row for row in csv.reader(f) if row and any(cell.strip() for cell in row)]
    if header:
        rows = rows[1:]
    if not rows:
        raise ValueError(f"{path}: no data rows")
    width = len(rows[0])
    if width < 2:
        raise ValueError(f"{path}: a row needs at least one feature and a class")
    table = []
    for number, row in enumerate(rows, start=2 if header else 1):
        if len(row) != width:
            raise ValueError(f"{path}: row {number} has {len(row)} columns, the first has {width}")
        try:
            features = [float(cell) for cell in row[:-1]]
            label = int(float(row[-1]))
        except ValueError:
            raise ValueError(f"{path}: row {number} holds something that is not a number")
        if label < 0 or float(row[-1]) != label:
            raise ValueError(f"{path}: row {number}: the class must be an integer from 0")
        table.append((features, label))
    return table


def scale(table, divide):
    if divide is not None:
        return [([x / divide for x in features], label) for features, label in table]
    columns = list(zip(*(features for features, _ in table)))
    low = [min(c) for c in columns]
    high = [max(c) for c in columns]

    def scaled(x, k):
        span = high[k] - low[k]
        return 0.0 if span == 0 else (x - low[k]) / span

    return [([scaled(x, k) for k, x in enumerate(features)], label) for features, label in table]


def interleave(table):
    by_class = {}
    for row in table:
        by_class.setdefault(row[1], []).append(row)
    queues = [by_class[label] for label in sorted(by_class)]
    ordered = []
    for turn in range(max(len(q) for q in queues)):
        ordered.extend(q[turn] for q in queues if turn < len(q))
    return ordered


def number(x):
    text = "%.4f" % x
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def pattern_line(features, label, classes):
    outputs = ["1" if k == label else "0" for k in range(classes)]
    return " ".join([number(x) for x in features] + outputs)


def write_patterns(path, title, parameters, lines):
    with open(path, "w", newline="", encoding="ascii") as f:
        f.write(title + "\r\n")
        f.write(f"{len(lines)} {parameters}\r\n")
        for line in lines:
            f.write(line + "\r\n")


def main(argv):
    parser = argparse.ArgumentParser(description="CSV classification table to gnat pattern files")
    parser.add_argument("--header", action="store_true")
    parser.add_argument("--divide", type=float)
    parser.add_argument("--classes", type=int)
    parser.add_argument("--test-every", type=int)
    parser.add_argument("--interleave", action="store_true")
    parser.add_argument("--parameters", default="0.5 0.8 1.0 0.1 20000")
    parser.add_argument("--title", required=True)
    parser.add_argument("input")
    parser.add_argument("output")
    parser.add_argument("test", nargs="?")
    args = parser.parse_args(argv)
    if (args.test_every is None) != (args.test is None):
        parser.error("--test-every and a test file go together")
    if args.test_every is not None and args.test_every < 2:
        parser.error("--test-every needs 2 or more")
    if args.divide is not None and args.divide <= 0:
        parser.error("--divide needs a positive number")

    try:
        table = scale(read_rows(args.input, args.header), args.divide)
    except (OSError, ValueError) as e:
        print(f"csv2dat: {e}", file=sys.stderr)
        return 1
    classes = args.classes if args.classes is not None else max(l for _, l in table) + 1
    if any(label >= classes for _, label in table):
        print(f"csv2dat: a class is {classes} or more", file=sys.stderr)
        return 1

    if args.interleave:
        table = interleave(table)

    train, test = [], []
    for index, (features, label) in enumerate(table, start=1):
        line = pattern_line(features, label, classes)
        if args.test_every is not None and index % args.test_every == 0:
            test.append(line)
        else:
            train.append(line)
    write_patterns(args.output, args.title, args.parameters, train)
    if args.test is not None:
        write_patterns(args.test, args.title + " (test)", args.parameters, test)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
