#!/usr/bin/python3
"""Checks that tools/setup waits for a package operation that holds apt's
locks and then goes on, instead of failing at once.

tools/setup calls apt-get only through tools/apt-get-waiting. That is run
here against lists and a dpkg status of its own in a temporary folder
(no sources, so nothing is fetched), while this test holds the lock of the
lists (as a running update does) or dpkg's front-end lock (as a running
install does) for a few seconds, the way apt and dpkg hold them (fcntl
record locks). The call must succeed once the lock is free, and say that
it waits.

usage: setup_lock_wait.py SOURCE_ROOT
"""
import fcntl
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HOLD = 3.0


def hold(path, seconds, taken):
    with open(path, "a") as f:
        fcntl.lockf(f, fcntl.LOCK_EX)
        taken.set()
        time.sleep(seconds)


def run_while_held(waiting, lock, args):
    taken = threading.Event()
    holder = threading.Thread(target=hold, args=(lock, HOLD, taken))
    holder.start()
    taken.wait()
    start = time.monotonic()
    result = subprocess.run([str(waiting)] + args, capture_output=True, text=True,
                            env=dict(os.environ, QX_APT_WAIT="120", LC_ALL="C"))
    took = time.monotonic() - start
    holder.join()
    return result, took


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []

    setup = (root / "tools" / "setup").read_text()
    bare = [line.strip() for line in setup.splitlines()
            if re.match(r"\s*apt-get\b", line)]
    for line in bare:
        faults.append(f"tools/setup calls apt-get without waiting for its locks: {line}")

    waiting = root / "tools" / "apt-get-waiting"
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        (tmp / "lists" / "partial").mkdir(parents=True)
        (tmp / "dpkg").mkdir()
        shutil.copy("/var/lib/dpkg/status", tmp / "dpkg" / "status")
        own = ["-o", f"Dir::State::Lists={tmp / 'lists'}",
               "-o", f"Dir::State::status={tmp / 'dpkg' / 'status'}",
               "-o", f"Dir::Cache={tmp / 'cache'}",
               "-o", "Dir::Etc::sourcelist=/dev/null",
               "-o", "Dir::Etc::sourceparts=/nonexistent"]
        (tmp / "cache" / "archives" / "partial").mkdir(parents=True)
        cases = [
            ("update while the lists are locked", tmp / "lists" / "lock", own + ["update"],
             "another package operation is running"),
            ("install while dpkg is locked", tmp / "dpkg" / "lock-frontend",
             own + ["install", "-y"], "Waiting for cache lock"),
        ]
        for name, lock, args, said in cases:
            result, took = run_while_held(waiting, lock, args)
            output = result.stdout + result.stderr
            if result.returncode != 0:
                faults.append(f"{name}: exit {result.returncode}\n{output}")
            elif took < HOLD - 0.5:
                faults.append(f"{name}: went on after {took:.1f} s, before the lock was free")
            if said not in output:
                faults.append(f"{name}: does not say that it waits\n{output}")

    for fault in faults:
        print(fault)
    print(f"{len(cases)} waits checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
