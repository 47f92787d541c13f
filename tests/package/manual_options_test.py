#!/usr/bin/env python3
"""Checks that a manual page lists the same long options as the program's
--help: every option the program prints must have an entry in the page's
OPTIONS section, and the page must list none that the program does not.

Usage: manual_options_test.py PAGE PROGRAM [ARGUMENT...]
"""
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])--([a-z][a-z-]*)")


def help_options(program):
    result = subprocess.run(program + ["--help"], capture_output=True, text=True, timeout=60,
                            stdin=subprocess.DEVNULL)
    if result.returncode != 0:
        sys.exit(f"{' '.join(program)} --help ended with {result.returncode}: {result.stderr}")
    return set(OPTION.findall(result.stdout))


def page_options(path):
    """The options named in the tags (the line after .TP) of the OPTIONS section."""
    options, section, tag_next = set(), None, False
    with open(path, encoding="utf-8") as page:
        for line in page:
            line = line.rstrip("\n")
            if line.startswith(".SH"):
                section = line[3:].strip().strip('"')
                continue
            if section != "OPTIONS":
                continue
            if line.startswith(".TP"):
                tag_next = True
            elif tag_next:
                tag_next = False
                options.update(OPTION.findall(line.replace("\\-", "-")))
    return options


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    page, program = sys.argv[1], sys.argv[2:]
    printed, listed = help_options(program), page_options(page)
    if not printed:
        sys.exit(f"{' '.join(program)} --help names no option")
    missing, extra = printed - listed, listed - printed
    for name in sorted(missing):
        print(f"{page}: --{name} is in --help but not in the OPTIONS section")
    for name in sorted(extra):
        print(f"{page}: --{name} is in the OPTIONS section but not in --help")
    if missing or extra:
        sys.exit(1)
    print(f"{page}: the same options as --help: " + ", ".join("--" + o for o in sorted(printed)))


if __name__ == "__main__":
    main()
