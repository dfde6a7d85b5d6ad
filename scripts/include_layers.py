#!/usr/bin/env python3
"""Prints the includes between the folders of src/ and fails on one that runs up.

The folders stand in layers, lowest first; a file may include its own folder and any folder
below it. The table printed is what the house plan shows: from-folder, to-folder, count.
"""
import collections
import pathlib
import re
import sys

LAYERS = ["core", "help", "analysis", "files", "measure", "display", "live", "instrument",
          "audio", "ui", "cli", "python", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.M)


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "src")
    rank = {name: i for i, name in enumerate(LAYERS)}
    counts = collections.Counter()
    upward = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        here = path.relative_to(src).parts[0]
        if here not in rank:
            print(f"{path}: folder {here} has no layer", file=sys.stderr)
            return 1
        for there in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if there == here or there not in rank:
                continue
            counts[(here, there)] += 1
            if rank[there] > rank[here]:
                upward.append(f"{path.relative_to(src)} includes {there}/")
    for (here, there), n in sorted(counts.items(), key=lambda kv: (rank[kv[0][0]], rank[kv[0][1]])):
        print(f"{here:>10} -> {there:<10} {n}")
    for line in upward:
        print("runs up:", line, file=sys.stderr)
    return 1 if upward else 0


if __name__ == "__main__":
    sys.exit(main())
