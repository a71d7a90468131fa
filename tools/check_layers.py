#!/usr/bin/python3
"""Checks that includes follow the layers of the source folders.

The folders stack core -> component families -> front panel -> recorders
-> hardware -> workbench -> app: a file may include headers of its own
layer and of the layers below it, never of a layer above. Prints each
include that runs upwards and exits 1 when there is one.

usage: check_layers.py [SOURCE_ROOT]
"""
import pathlib
import re
import sys

LAYERS = ["core", "components", "frontpanel", "recorders", "hardware", "workbench", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    top = path.split("/", 1)[0]
    return LAYERS.index(top) if top in LAYERS else None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []
    files = 0
    for top in LAYERS:
        for source in sorted((root / top).rglob("*")):
            if source.suffix not in (".h", ".cpp", ".hpp", ".cc"):
                continue
            files += 1
            own_path = source.relative_to(root).as_posix()
            own = layer_of(own_path)
            text = source.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                target = match.group(1)
                other = layer_of(target)
                if other is not None and other > own:
                    line = text.count("\n", 0, match.start()) + 1
                    faults.append(f"{own_path}:{line}: {LAYERS[own]} includes {target} ({LAYERS[other]})")
    for fault in faults:
        print(fault)
    print(f"{files} files, {len(faults)} includes against the layers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
