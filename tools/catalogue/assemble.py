#!/usr/bin/env python3
"""Builds the command catalogue file resources/gram.q7syntax from `N<TAB>line` rows.

Line N of the catalogue describes command N; numbers without a row get an empty line.
The rows are in tools/catalogue/commands.tsv (or the files given, in order; a number may
appear in only one of them). That file is where the catalogue is edited: change or add
a row there, then run this script, which rewrites resources/gram.q7syntax. The output is
UTF-8 with "\n" line ends and no header. With --check nothing is written: the script
fails when the catalogue file differs from what the rows assemble to (a CTest runs that).

The rows are checked before anything is written: numbers from 1 to 65535 given once
per file, lines without control characters and at most 255 characters long, and command
names unique (compared without case; names beginning with "@" are not names). A failed
check prints what is wrong and writes nothing.

usage: tools/catalogue/assemble.py [--check] [-o resources/gram.q7syntax] [rows.tsv ...]
"""
import argparse
import os
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MAX_COMMAND = 65535
MAX_LINE = 255


def read_rows(path, errors):
    rows = {}
    with open(path, encoding="utf-8") as f:
        for i, raw in enumerate(f, 1):
            raw = raw.rstrip("\n").rstrip("\r")
            if not raw.strip():
                continue
            number, tab, line = raw.partition("\t")
            where = f"{path}:{i}"
            if not tab or not number.strip().isdigit():
                errors.append(f"{where}: not a 'N<TAB>line' row")
                continue
            n = int(number)
            if not 1 <= n <= MAX_COMMAND:
                errors.append(f"{where}: command number {n} out of range")
            elif n in rows:
                errors.append(f"{where}: command {n} given twice")
            elif any(unicodedata.category(c) == "Cc" for c in line):
                errors.append(f"{where}: command {n}: control character in the line")
            elif len(line) > MAX_LINE:
                errors.append(f"{where}: command {n}: line longer than {MAX_LINE} characters")
            else:
                rows[n] = line
    return rows


def command_name(line):
    """The name as the catalogue reads it: after an optional "type <==", up to ":"."""
    line = line.split("//", 1)[0].strip()
    arrow, colon = line.find("<=="), line.find(":")
    if arrow >= 0 and (colon < 0 or arrow < colon):
        line = line[arrow + 3:]
    name = line.split(":", 1)[0].strip()
    return "" if name.startswith("@") else name


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-o", "--output", default=os.path.join(ROOT, "resources", "gram.q7syntax"))
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail if the output file differs from the rows")
    parser.add_argument("sources", nargs="*", default=[os.path.join(HERE, "commands.tsv")])
    args = parser.parse_args()

    errors = []
    rows = {}
    for path in args.sources:
        for n, line in read_rows(path, errors).items():
            if n in rows:
                errors.append(f"{path}: command {n} already given by an earlier file")
            rows[n] = line

    seen = {}
    for n in sorted(rows):
        name = command_name(rows[n])
        if not name:
            continue
        key = unicodedata.normalize("NFC", name).casefold()
        if key in seen:
            errors.append(f"commands {seen[key]} and {n} are both named '{name}'")
        else:
            seen[key] = n

    if errors:
        print("\n".join(errors), file=sys.stderr)
        return 1
    last = max(rows, default=0)
    text = "".join(rows.get(n, "") + "\n" for n in range(1, last + 1))
    if args.check:
        try:
            with open(args.output, "rb") as f:
                same = f.read() == text.encode("utf-8")
        except FileNotFoundError:
            same = False
        if not same:
            print(f"{args.output} is not what {' '.join(args.sources)} assemble to: "
                  "edit the rows and run tools/catalogue/assemble.py", file=sys.stderr)
            return 1
        print(f"{args.output}: {last} lines, {len(rows)} commands, as assembled")
        return 0
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print(f"{args.output}: {last} lines, {len(rows)} commands")
    return 0


if __name__ == "__main__":
    sys.exit(main())
