#!/usr/bin/env python3
"""An independent reader of generated units: lexes each line as Pascal and
fails when a string or a comment does not close on its line, when a comment
closes that was not open, or when one of the MARKER words stands as code
(outside strings and comments), in any letter case.

    code_tokens.py MARKER[,MARKER...] UNIT.pas...
"""
import re
import sys


def code_words(line):
    """The identifiers of a line outside strings and comments; raises
    ValueError for a string or comment that does not close on the line."""
    words, i, n = [], 0, len(line)
    while i < n:
        c = line[i]
        if c == "'":
            close = line.find("'", i + 1)
            if close < 0:
                raise ValueError("string not closed")
            i = close + 1
        elif c == "{":
            close = line.find("}", i + 1)
            if close < 0:
                raise ValueError("comment not closed")
            i = close + 1
        elif line.startswith("(*", i):
            close = line.find("*)", i + 2)
            if close < 0:
                raise ValueError("comment not closed")
            i = close + 2
        elif line.startswith("//", i):
            break
        elif c == "}" or line.startswith("*)", i):
            raise ValueError("comment closed that was not open")
        elif ord(c) < 0x20 and c != "\t":
            raise ValueError("control character")
        else:
            m = re.match(r"[A-Za-z_][A-Za-z0-9_]*", line[i:])
            if m:
                words.append(m.group(0))
                i += len(m.group(0))
            else:
                i += 1
    return words


def main():
    markers = {m.lower() for m in sys.argv[1].split(",") if m}
    failures = 0
    for path in sys.argv[2:]:
        with open(path, "rb") as f:
            lines = f.read().decode("latin-1").split("\r\n")
        for number, line in enumerate(lines, 1):
            try:
                found = [w for w in code_words(line) if w.lower() in markers]
            except ValueError as e:
                print(f"{path}:{number}: {e}: {line[:120]}")
                failures += 1
                continue
            if found:
                print(f"{path}:{number}: {found[0]} stands as code: {line[:120]}")
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
