#!/usr/bin/python3
"""Checks that tools/setup waits for a package operation that holds apt's
locks and then goes on, instead of failing at once.

tools/setup calls apt-get only through tools/apt-get-waiting. That is run
here wholly inside a temporary folder: apt's root (configuration, lists,
caches, logs and an empty dpkg status) lies there, the machine's apt
configuration is not read (APT_CONFIG names a file of the test's own), no
sources are set (nothing is fetched), and the dpkg that apt would run is a
stand-in there that answers apt's questions and refuses everything else,
so nothing is ever installed or configured on the machine. Meanwhile this
test holds the lock of the lists (as a running update does) or dpkg's
front-end lock (as a running install does) for a few seconds, the way apt
and dpkg hold them (fcntl record locks). The call must succeed once the
lock is free, and say that it waits; the stand-in must have been asked
nothing but questions, and the machine's dpkg status must be unchanged.

usage: setup_lock_wait.py SOURCE_ROOT
"""
import fcntl
import hashlib
import os
import pathlib
import re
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


def run_while_held(waiting, lock, args, env):
    taken = threading.Event()
    holder = threading.Thread(target=hold, args=(lock, HOLD, taken))
    holder.start()
    taken.wait()
    start = time.monotonic()
    result = subprocess.run([str(waiting)] + args, capture_output=True, text=True, env=env)
    took = time.monotonic() - start
    holder.join()
    return result, took


# The dpkg apt runs: it answers apt's questions (no foreign architectures)
# and logs every call; anything else is refused.
FAKE_DPKG = """#!/bin/sh
echo "$*" >> "{log}"
case "$1" in
  --print-foreign-architectures|--assert-*) exit 0 ;;
esac
echo "dpkg stand-in: refused: $*" >&2
exit 1
"""
QUESTIONS = ("--print-foreign-architectures", "--assert-")


def digest(path):
    try:
        return hashlib.sha256(pathlib.Path(path).read_bytes()).hexdigest()
    except OSError:
        return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []

    setup = (root / "tools" / "setup").read_text()
    bare = [line.strip() for line in setup.splitlines()
            if re.match(r"\s*apt-get\b", line)]
    for line in bare:
        faults.append(f"tools/setup calls apt-get without waiting for its locks: {line}")

    waiting = root / "tools" / "apt-get-waiting"
    machine_status = digest("/var/lib/dpkg/status")
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        apt_root = tmp / "root"
        for folder in ("var/lib/apt/lists/partial", "var/lib/dpkg", "var/cache/apt/archives/partial",
                       "var/log/apt", "etc/apt/apt.conf.d", "etc/apt/sources.list.d", "etc/apt/preferences.d"):
            (apt_root / folder).mkdir(parents=True)
        (apt_root / "var/lib/dpkg/status").write_text("")
        (apt_root / "etc/apt/sources.list").write_text("")
        calls = tmp / "dpkg-calls"
        fake = tmp / "bin" / "dpkg"
        fake.parent.mkdir()
        fake.write_text(FAKE_DPKG.format(log=calls))
        fake.chmod(0o755)
        config = tmp / "apt.conf"
        config.write_text(f'Dir "{apt_root}/";\nDir::Bin::dpkg "{fake}";\n')
        env = dict(os.environ, QX_APT_WAIT="120", LC_ALL="C", APT_CONFIG=str(config),
                   PATH=f"{fake.parent}:{os.environ.get('PATH', '/usr/bin:/bin')}")
        cases = [
            ("update while the lists are locked", apt_root / "var/lib/apt/lists/lock", ["update"],
             "another package operation is running"),
            ("install while dpkg is locked", apt_root / "var/lib/dpkg/lock-frontend", ["install", "-y"],
             "Waiting for cache lock"),
        ]
        for name, lock, args, said in cases:
            result, took = run_while_held(waiting, lock, args, env)
            output = result.stdout + result.stderr
            if result.returncode != 0:
                faults.append(f"{name}: exit {result.returncode}\n{output}")
            elif took < HOLD - 0.5:
                faults.append(f"{name}: went on after {took:.1f} s, before the lock was free")
            if said not in output:
                faults.append(f"{name}: does not say that it waits\n{output}")
        asked = calls.read_text().splitlines() if calls.exists() else []
        if not asked:
            faults.append("apt did not run the dpkg of the temporary folder")
        for call in asked:
            if not call.startswith(QUESTIONS):
                faults.append(f"dpkg was asked to change something: dpkg {call}")
    if digest("/var/lib/dpkg/status") != machine_status:
        faults.append("the machine's dpkg status changed during the test")

    for fault in faults:
        print(fault)
    print(f"{len(cases)} waits checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
