#!/usr/bin/env python3
"""Fails when the converter's --help and its manual page disagree about the options.

usage: man_page_options.py PITCHLOOM_CLI MAN_PAGE

Every option --help lists must have an entry of its own in the manual page (a .TP paragraph
whose tag names it), and every option the manual page gives an entry must still exist.
"""
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z][\w-]*)")
HELP_OPTION_LINE = re.compile(r"^\s+(-[-\w]+(?:,-[-\w]+)*)")
ROFF_FONT = re.compile(r"\\f[BIRP]")


def help_options(program):
    text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    options = set()
    for line in text.splitlines():
        match = HELP_OPTION_LINE.match(line)
        if match:
            options.update(match.group(1).split(","))
    return options


def man_page_entries(path):
    with open(path, encoding="utf-8") as page:
        lines = page.read().splitlines()
    options = set()
    for tp, tag in zip(lines, lines[1:]):
        if tp.strip() == ".TP":
            plain = ROFF_FONT.sub("", tag).replace("\\-", "-")
            options.update(OPTION.findall(plain))
    return options


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    listed = help_options(sys.argv[1])
    described = man_page_entries(sys.argv[2])
    if not listed:
        print(f"{sys.argv[1]} --help lists no options", file=sys.stderr)
        return 1
    faults = [f"{sys.argv[2]}: no entry for {name}, which --help lists"
              for name in sorted(listed - described)]
    faults += [f"{sys.argv[2]}: an entry for {name}, which --help does not list"
               for name in sorted(described - listed)]
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
