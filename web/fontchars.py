#!/usr/bin/env python3
"""Writes the characters the lesson can show, for cutting the embedded font down to them.

They are: printable ASCII, the full-width digits and the other full-width forms the speed box
reads as numbers, the ideographic space, and every character inside the string literals of the
given C++ sources (captions, the speed list, the window caption) and in the given text files
(the page's own lines). Usage: fontchars.py OUTPUT [--text FILE]... SOURCE...
"""

import argparse
import re
import sys

# A C++ string literal, escapes included; the lesson's literals hold their characters as UTF-8.
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def literal_characters(source):
    chars = set()
    for match in LITERAL.finditer(source):
        chars.update(c for c in match.group(1) if ord(c) >= 0x80)
    return chars


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output")
    parser.add_argument("--text", action="append", default=[], help="a file whose every character counts")
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()

    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update(chr(c) for c in range(0xFF10, 0xFF1A))  # ０..９
    chars.update("＋－．Ｅｅ\u3000")
    for path in args.sources:
        with open(path, encoding="utf-8") as f:
            chars |= literal_characters(f.read())
    for path in args.text:
        with open(path, encoding="utf-8") as f:
            chars.update(c for c in f.read() if ord(c) >= 0x20)
    with open(args.output, "w", encoding="utf-8") as f:
        f.write("".join(sorted(chars)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
