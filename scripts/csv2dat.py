#!/usr/bin/env python3
"""Converts a classification table in CSV form into gnat pattern files.

Each CSV row holds the features, then the class as an integer 0 .. C-1 in its
last column. Each pattern line holds the scaled features, then C desired
outputs of which the one of the row's class is 1 and the others 0 (one-of-N).

    csv2dat.py [--header] [--divide D] [--classes C] [--test-every K] [--interleave]
               [--parameters "Lcoeff Momentum Kmod Maxerr Maxcount"]
               [--class-names "NAME ..." | --header-names]
               --title TITLE input.csv output.dat [test.dat]

--header      skip the first row (scikit-learn's CSVs start with a line of
              counts and class names)
--divide D    divide every feature by D (the digits' grey levels 0..16);
              without it each feature is scaled to 0..1 by its minimum and
              maximum over the whole file
--classes C   the number of classes, 1 to 999 (default: the largest class
              seen + 1)
--test-every K  every K-th row (the K-th, 2K-th, ...) goes to test.dat instead
              of output.dat: a fixed split, the same on every run
--interleave  order the rows class by class in turn (first of class 0, first
              of class 1, ..., second of class 0, ...), keeping each class's
              own order: a file sorted by class would otherwise teach one
              class for a third of every epoch
--class-names "NAME ..."  one name per class, in class order, written on
              line 2 after its numbers as "classes: NAME ..." (gnat3 shows
              them; both programs ignore the rest of line 2)
--header-names  the same names taken from the header row, after its first
              two cells (scikit-learn's: the row count, the feature count,
              then the class names)

An input ending in .gz is read through gzip. Numbers are written with at most
four decimals and no locale, lines end in CR LF. Only the standard library is
used, and the output depends on the input alone.

What the programs could not train on is refused with one line on standard
error, and nothing is written: features or a class that are not finite, more
than 999 inputs or classes (a network's largest layer), more than 16380
patterns in one file (a pattern matrix's rows), a title that is not one line
of ASCII. A file is written whole beside its target first and then renamed
over it, so a failure never leaves a partial file or destroys an old one.
"""

import argparse
import csv
import gzip
import math
import os
import re
import stat
import sys
import tempfile
import zlib

# The largest layer a network may have: at most this many inputs and outputs.
MAX_UNITS = 999
# The pattern lines a file may hold: the rows of a pattern matrix.
MAX_PATTERNS = 16380
# The longest number token the programs read.
MAX_TOKEN = 64
# Line 2's parameters as the programs read them: four reals, then an integer
# of 16 bits.
REAL_TOKEN = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")
INT_TOKEN = re.compile(r"[+-]?\d+")


class Refused(Exception):
    """Why nothing is converted: one line for the user."""


class Parser(argparse.ArgumentParser):
    # A usage error is one line too, like every other refusal.
    def error(self, message):
        self.exit(2, f"csv2dat: {message} (csv2dat.py --help gives the usage)\n")


def read_rows(path, header):
    """The table as (row number, features, class), the row number 1-based,
    and the header row (None without one)."""
    opener = gzip.open if path.endswith(".gz") else open
    reader = None
    try:
        # A byte order mark is not part of the first number; a stray byte
        # that is not UTF-8 fails as a cell that is not a number.
        with opener(path, "rt", newline="", encoding="utf-8-sig", errors="replace") as f:
            reader = csv.reader(f)
            rows = [row for row in reader if row and any(cell.strip() for cell in row)]
    except csv.Error as e:
        raise Refused(f"{path}: line {reader.line_num if reader else 1}: {e}")
    except (EOFError, zlib.error) as e:
        raise Refused(f"{path}: the compressed data is cut short or damaged ({e})")
    except OSError as e:
        raise Refused(f"{path}: cannot be read ({e.strerror or e})")
    head = None
    if header:
        head, rows = (rows[0] if rows else None), rows[1:]
    if not rows:
        raise Refused(f"{path}: no data rows")
    width = len(rows[0])
    if width < 2:
        raise Refused(f"{path}: a row needs at least one feature and a class")
    if width - 1 > MAX_UNITS:
        raise Refused(f"{path}: rows of {width - 1} features, more inputs than a network"
                      f" may have ({MAX_UNITS})")
    table = []
    for number, row in enumerate(rows, start=2 if header else 1):
        if len(row) != width:
            raise Refused(f"{path}: row {number} has {len(row)} columns, the first has {width}")
        try:
            features = [float(cell) for cell in row[:-1]]
            label = float(row[-1])
        except ValueError:
            raise Refused(f"{path}: row {number} holds something that is not a number")
        if not all(math.isfinite(x) for x in features):
            raise Refused(f"{path}: row {number}: a feature is not a finite number")
        # Tested as a float: inf or 1e12 must not become a class count.
        if not (0 <= label < MAX_UNITS and label == int(label)):
            raise Refused(f"{path}: row {number}: the class must be an integer from 0 to"
                          f" {MAX_UNITS - 1}")
        table.append((number, features, int(label)))
    return table, head


def scale(table, divide, path):
    if divide is not None:
        scaled = [(n, [x / divide for x in features], label) for n, features, label in table]
        # A number the programs cannot read back: beyond a double, or longer
        # than a token may be.
        for n, features, _ in scaled:
            for k, x in enumerate(features):
                if not math.isfinite(x) or len(number(x)) > MAX_TOKEN:
                    raise Refused(f"{path}: row {n}: feature {k + 1} divided by {divide:g} is"
                                  " too large for a pattern file")
        return scaled
    columns = list(zip(*(features for _, features, _ in table)))
    low = [min(c) for c in columns]
    high = [max(c) for c in columns]
    for k in range(len(columns)):
        if not math.isfinite(high[k] - low[k]):
            raise Refused(f"{path}: feature {k + 1} spans more than a number can hold, and cannot"
                          " be scaled")

    def scaled(x, k):
        span = high[k] - low[k]
        return 0.0 if span == 0 else (x - low[k]) / span

    return [(n, [scaled(x, k) for k, x in enumerate(features)], label)
            for n, features, label in table]


def interleave(table):
    by_class = {}
    for row in table:
        by_class.setdefault(row[2], []).append(row)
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


def class_names(names, classes, where):
    """The names as line 2 carries them: one printable ASCII word each."""
    if len(names) != classes:
        raise Refused(f"{where}: {len(names)} class names for {classes} classes")
    for name in names:
        if not name or not all("!" <= c <= "~" for c in name):
            raise Refused(f"{where}: the class name {name!r} is not one word of printable ASCII")
    return names


def pattern_file(path, title, parameters, lines):
    if not lines:
        raise Refused(f"{path}: would hold no patterns, and the programs refuse such a file")
    if len(lines) > MAX_PATTERNS:
        raise Refused(f"{path}: would hold {len(lines)} patterns, more than the programs read"
                      f" ({MAX_PATTERNS}); --test-every moves some to a test file")
    text = title + "\r\n" + f"{len(lines)} {parameters}\r\n" + "".join(line + "\r\n" for line in lines)
    return text.encode("ascii")


def same_file(a, b):
    try:
        return os.path.samefile(a, b)
    except OSError:
        return os.path.realpath(a) == os.path.realpath(b)


def write_files(files):
    """Writes each (path, bytes) whole to a new file beside its target, then
    renames them over the targets; on a failure no target is touched."""
    written = []  # (path, temporary, target)
    try:
        for path, data in files:
            # A link is followed: the file it names is replaced and the link stays.
            target = os.path.realpath(path)
            try:
                info = os.stat(target)
            except FileNotFoundError:
                info = None
            except OSError as e:
                raise Refused(f"{path}: cannot be written ({e.strerror})")
            if info is not None and not stat.S_ISREG(info.st_mode):
                # Renaming over a device or a folder would destroy it.
                raise Refused(f"{path}: is not a regular file, and would be replaced")
            if info is not None:
                mode = stat.S_IMODE(info.st_mode)
            else:
                mask = os.umask(0)
                os.umask(mask)
                mode = 0o666 & ~mask
            try:
                fd, temporary = tempfile.mkstemp(dir=os.path.dirname(target),
                                                 prefix="." + os.path.basename(target) + ".")
            except OSError as e:
                raise Refused(f"{path}: cannot be written ({e.strerror})")
            written.append((path, temporary, target))
            try:
                with os.fdopen(fd, "wb") as f:
                    os.fchmod(f.fileno(), mode)
                    f.write(data)
                    f.flush()
                    os.fsync(f.fileno())
            except OSError as e:
                raise Refused(f"{path}: cannot be written ({e.strerror})")
        while written:
            path, temporary, target = written[0]
            try:
                os.replace(temporary, target)
            except OSError as e:
                raise Refused(f"{path}: cannot be replaced ({e.strerror})")
            written.pop(0)
    finally:
        for _, temporary, _ in written:
            try:
                os.unlink(temporary)
            except OSError:
                pass


def check_options(args, parser):
    if args.header_names and not args.header:
        parser.error("--header-names needs --header")
    if (args.test_every is None) != (args.test is None):
        parser.error("--test-every and a test file go together")
    if args.test_every is not None and args.test_every < 2:
        parser.error("--test-every needs 2 or more")
    if args.divide is not None and not (math.isfinite(args.divide) and args.divide > 0):
        parser.error(f"--divide {args.divide}: needs a positive finite number")
    if args.classes is not None and not 1 <= args.classes <= MAX_UNITS:
        parser.error(f"--classes {args.classes}: needs 1 to {MAX_UNITS} (a network has at most"
                     f" {MAX_UNITS} outputs)")
    # The title is line 1: a line end would break the file, a Ctrl-Z end it.
    if not all(c == "\t" or " " <= c <= "~" for c in args.title):
        parser.error("--title: needs one line of printable ASCII characters")
    if not all(c == "\t" or " " <= c <= "~" for c in args.parameters):
        tokens = []
    else:
        tokens = args.parameters.split()
    if (len(tokens) != 5 or any(len(t) > MAX_TOKEN for t in tokens)
            or not all(REAL_TOKEN.fullmatch(t) and math.isfinite(float(t)) for t in tokens[:4])
            or not (INT_TOKEN.fullmatch(tokens[4]) and -32768 <= int(tokens[4]) <= 32767)):
        parser.error(f"--parameters {args.parameters!r}: needs four numbers and an integer"
                     " (Lcoeff Momentum Kmod Maxerr Maxcount) on one line")
    outputs = [args.output] + ([args.test] if args.test is not None else [])
    for path in outputs:
        if same_file(path, args.input):
            parser.error(f"{path}: is the input {args.input}")
    if len(outputs) == 2 and same_file(args.output, args.test):
        parser.error(f"{args.test}: is the output file as well")


def main(argv):
    parser = Parser(description="CSV classification table to gnat pattern files")
    parser.add_argument("--header", action="store_true")
    parser.add_argument("--divide", type=float)
    parser.add_argument("--classes", type=int)
    parser.add_argument("--test-every", type=int)
    parser.add_argument("--interleave", action="store_true")
    parser.add_argument("--parameters", default="0.5 0.8 1.0 0.1 20000")
    parser.add_argument("--title", required=True)
    names = parser.add_mutually_exclusive_group()
    names.add_argument("--class-names")
    names.add_argument("--header-names", action="store_true")
    parser.add_argument("input")
    parser.add_argument("output")
    parser.add_argument("test", nargs="?")
    args = parser.parse_args(argv)
    check_options(args, parser)

    try:
        rows, head = read_rows(args.input, args.header)
        table = scale(rows, args.divide, args.input)
        classes = args.classes if args.classes is not None else max(l for _, _, l in table) + 1
        parameters = args.parameters
        if args.class_names is not None:
            named = class_names(args.class_names.split(), classes, "--class-names")
            parameters += " classes: " + " ".join(named)
        elif args.header_names:
            named = class_names([cell.strip() for cell in head[2:]], classes,
                                f"{args.input}: the header row")
            parameters += " classes: " + " ".join(named)
        for n, _, label in table:
            if label >= classes:
                raise Refused(f"{args.input}: row {n}: the class is {classes} or more")

        if args.interleave:
            table = interleave(table)

        train, test = [], []
        for index, (_, features, label) in enumerate(table, start=1):
            line = pattern_line(features, label, classes)
            if args.test_every is not None and index % args.test_every == 0:
                test.append(line)
            else:
                train.append(line)
        files = [(args.output, pattern_file(args.output, args.title, parameters, train))]
        if args.test is not None:
            files.append((args.test, pattern_file(args.test, args.title + " (test)",
                                                  parameters, test)))
        write_files(files)
    except Refused as e:
        print(f"csv2dat: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
