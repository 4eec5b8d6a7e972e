#!/usr/bin/env python3
"""Builds the command catalogue file resources/gram.q7syntax from `N<TAB>line` rows.

Line N of the catalogue describes command N; numbers without a row get an empty line.
Rows come from the files given in order, then from tools/catalogue/overrides.tsv, whose
rows replace earlier ones (that is where fixes to the sources go, so that the catalogue
can be rebuilt from them). The output is UTF-8 with "\n" line ends and no header.

The sources are checked before anything is written: numbers from 1 to 65535 given once
per file, lines without control characters and at most 255 characters long, and command
names unique (compared without case; names beginning with "@" are not names). A failed
check prints what is wrong and writes nothing.

usage: tools/catalogue/assemble.py [-o resources/gram.q7syntax] rows.tsv [rows.tsv ...]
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
    parser.add_argument("--overrides", default=os.path.join(HERE, "overrides.tsv"))
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()

    errors = []
    rows = {}
    for path in args.sources:
        for n, line in read_rows(path, errors).items():
            if n in rows:
                errors.append(f"{path}: command {n} already given by an earlier file")
            rows[n] = line
    if os.path.exists(args.overrides):
        rows.update(read_rows(args.overrides, errors))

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
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print(f"{args.output}: {last} lines, {len(rows)} commands")
    return 0


if __name__ == "__main__":
    sys.exit(main())
