"""check_layering.py ROOT LAYERS: a folder includes only folders below it, and no folder lies below itself.

LAYERS has a line for each folder: its path, then the targets that its CMakeLists.txt uses.
"""
import graphlib
import re
import sys
from pathlib import Path

root = Path(sys.argv[1])
lines = [line.split() for line in Path(sys.argv[2]).read_text().splitlines()]
folder_of = {line[0].replace("/", "_"): line[0] for line in lines}
uses = {line[0]: {folder_of[name] for name in line[1:] if name in folder_of} for line in lines}

below = {}
for folder in graphlib.TopologicalSorter(uses).static_order():
    below[folder] = {folder}.union(*(below[used] for used in uses[folder]))

faults = [
    f"{source.relative_to(root)} includes from {included}, which {folder} does not use"
    for folder in uses
    for source in (root / folder).glob("*")
    if source.suffix in (".cpp", ".h")
    for included in re.findall(r'#include "(.+)/[^/]+"', source.read_text())
    if included not in below[folder]
]
sys.exit("\n".join(faults) or None)
