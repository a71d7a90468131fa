#!/usr/bin/python3
"""Checks that tools/setup names only packages it can install.

tools/setup asks dpkg for each package of its list and calls apt-get
whenever one is not installed. A name that no package carries (a virtual
package, a misspelling) is never installed, so every run would call
apt-get. After a set-up every name of the list must therefore be an
installed package. Prints each name that is not and exits 1 when there is
one.

usage: setup_packages.py [SOURCE_ROOT]
"""
import pathlib
import re
import subprocess
import sys

ASSIGNMENT = re.compile(r'^\s*packages="([^"]*)"', re.M)


def listed(setup_text):
    names = []
    for value in ASSIGNMENT.findall(setup_text):
        names += [word for word in value.split() if word != "$packages"]
    return names


def installed(name):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Status}", name],
                            capture_output=True, text=True)
    return result.returncode == 0 and result.stdout.endswith("ok installed")


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    names = listed((root / "tools" / "setup").read_text())
    if not names:
        print("no package list found in tools/setup")
        return 1
    faults = [name for name in names if not installed(name)]
    for name in faults:
        print(f"tools/setup names {name}, which is not an installed package")
    print(f"{len(names)} packages checked, {len(faults)} not installed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
