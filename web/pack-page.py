#!/usr/bin/env python3
"""Packs a page into one self-contained HTML file.

The page shell gets its title, the controls' faces (a style sheet), the stage script, the
program's script (emscripten's output with the wasm already inside it as base64) and the font
(base64) written into its placeholders. The
result needs nothing else: it works opened from a file: address as well as from a web server.
Usage: pack-page.py --shell SHELL --stage STAGE_JS --faces FACES_CSS --script PROGRAM_JS --font FONT --title TITLE -o OUT
"""

import argparse
import base64
import re
import sys


def inline_script(text, what):
    # Inside <script> only "</script" (in any case) would end the element early.
    if re.search(r"</script", text, re.IGNORECASE):
        raise SystemExit(f"pack-page.py: {what} contains '</script' and cannot be inlined")
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--shell", required=True)
    parser.add_argument("--stage", required=True)
    parser.add_argument("--faces", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--font", required=True)
    parser.add_argument("--title", required=True)
    parser.add_argument("-o", "--output", required=True)
    args = parser.parse_args()

    with open(args.shell, encoding="utf-8") as f:
        page = f.read()
    with open(args.stage, encoding="utf-8") as f:
        stage = inline_script(f.read(), args.stage)
    with open(args.faces, encoding="utf-8") as f:
        faces = f.read()
    # Inside <style> only "</style" would end the element early.
    if re.search(r"</style", faces, re.IGNORECASE):
        raise SystemExit(f"pack-page.py: {args.faces} contains '</style' and cannot be inlined")
    with open(args.script, encoding="utf-8") as f:
        script = inline_script(f.read(), args.script)
    with open(args.font, "rb") as f:
        font = base64.b64encode(f.read()).decode("ascii")
    title = args.title.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")

    parts = {"@TITLE@": title, "@FONT@": font, "@FACES@": faces, "@STAGE@": stage, "@SCRIPT@": script}
    for key in parts:
        if page.count(key) != 1:
            raise SystemExit(f"pack-page.py: {args.shell} must hold {key} exactly once")
    # One pass over the shell, so nothing inserted is taken for a placeholder.
    page = re.sub("|".join(map(re.escape, parts)), lambda m: parts[m.group(0)], page)
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(page)
    return 0


if __name__ == "__main__":
    sys.exit(main())
