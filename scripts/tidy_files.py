#!/usr/bin/env python3
"""Runs clang-tidy over source files, each once, with the compile command of
the first build tree that compiles it, side by side on every processor.

A file found clean is remembered under a key made of everything its result
depends on: the clang-tidy version, the .clang-tidy files above it, its
compile command and the path and bytes of the file and of every header it
includes. A later run with the same key skips it; a file with findings is
never remembered, so it is checked again on every run.

Prints the findings (sorted, each once) and exits 1 when there are any,
2 when a file has no compile command or clang-tidy fails without a finding.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time

FINDING = re.compile(r"(warning|error):")
# Entries unused this long are removed from the cache.
CACHE_DAYS = 30


def load_commands(build_dirs):
    """The first compile command of each file over the build trees, in order."""
    commands = {}
    for d in build_dirs:
        path = os.path.join(d, "compile_commands.json")
        if not os.path.isfile(path):
            continue
        with open(path) as fh:
            for entry in json.load(fh):
                f = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
                commands.setdefault(f, entry)
    return commands


def arguments(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def dependencies(entry):
    """The files the compiler reads for this entry (the source first), or
    None when they cannot be listed."""
    # The compile command without its outputs, asking for the make rule of
    # its inputs instead.
    with_value = ("-o", "-MF", "-MT", "-MQ")
    args = arguments(entry)
    command = []
    i = 0
    while i < len(args):
        a = args[i]
        if a in with_value:
            i += 2
            continue
        i += 1
        if a in ("-c", "-MD", "-MMD") or (a.startswith(with_value) and a not in with_value):
            continue
        command.append(a)
    try:
        rule = subprocess.run(command + ["-M"], cwd=entry["directory"], capture_output=True,
                              text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    names = rule.replace("\\\n", " ").split(":", 1)[-1].split()
    return [os.path.normpath(os.path.join(entry["directory"], n)) for n in names]


def tidy_configs(source):
    """The .clang-tidy files clang-tidy may read for a source file."""
    found = []
    d = os.path.dirname(source)
    while True:
        f = os.path.join(d, ".clang-tidy")
        if os.path.isfile(f):
            found.append(f)
        parent = os.path.dirname(d)
        if parent == d:
            return found
        d = parent


def cache_key(entry, source, version):
    deps = dependencies(entry)
    if deps is None:
        return None
    h = hashlib.sha256()
    h.update(version.encode())
    h.update(json.dumps([entry["directory"], arguments(entry)]).encode())
    try:
        for f in tidy_configs(source) + deps:
            h.update(b"\0" + f.encode() + b"\0")
            with open(f, "rb") as fh:
                h.update(fh.read())
    except OSError:
        return None
    return h.hexdigest()


def check(source, db_dir, cache, version, entry):
    """(source, findings, failure, remembered): the finding lines; clang-tidy's
    own complaint when it failed without a finding; whether the file was
    skipped as found clean before."""
    key = cache_key(entry, source, version) if cache else None
    mark = os.path.join(cache, key) if key else None
    if mark and os.path.exists(mark):
        try:
            os.utime(mark)
        except OSError:
            pass
        return source, [], None, True
    run = subprocess.run(["clang-tidy", "-p", db_dir, "--quiet", source],
                         capture_output=True, text=True)
    findings = [line for line in run.stdout.splitlines() if FINDING.search(line)]
    failure = None
    if run.returncode != 0 and not findings:
        failure = (run.stderr.strip() or "exit status %d" % run.returncode)
    if mark and run.returncode == 0 and not findings:
        try:
            open(mark, "w").close()
        except OSError:
            pass
    return source, findings, failure, False


def prune(cache):
    limit = time.time() - CACHE_DAYS * 86400
    for name in os.listdir(cache):
        f = os.path.join(cache, name)
        try:
            if os.path.getmtime(f) < limit:
                os.remove(f)
        except OSError:
            pass


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", action="append", required=True,
                    help="a build tree with compile_commands.json; the first that compiles a file wins")
    ap.add_argument("--cache", help="folder of the files found clean; none: check every file")
    ap.add_argument("--jobs", type=int, default=os.cpu_count())
    ap.add_argument("files", nargs="+")
    a = ap.parse_args()

    commands = load_commands(a.build)
    sources = [os.path.realpath(f) for f in a.files]
    missing = [f for f in a.files if os.path.realpath(f) not in commands]
    if missing:
        print("tidy: no compile command in %s for:" % " or ".join(a.build), file=sys.stderr)
        for f in missing:
            print("  " + f, file=sys.stderr)
        print("tidy: build the trees that compile them first (scripts/test; scripts/bench for bench/)",
              file=sys.stderr)
        return 2

    cache = a.cache
    if cache:
        try:
            os.makedirs(cache, exist_ok=True)
        except OSError:
            cache = None
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, text=True,
                             check=True).stdout

    # One compile command per file, even where several targets compile it.
    with tempfile.TemporaryDirectory() as db_dir:
        with open(os.path.join(db_dir, "compile_commands.json"), "w") as fh:
            json.dump([commands[s] for s in sources], fh)
        # The largest files take longest: starting them first keeps the end short.
        order = sorted(sources, key=lambda s: -os.path.getsize(s))
        with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
            results = list(pool.map(lambda s: check(s, db_dir, cache, version, commands[s]), order))

    findings = sorted({line for _, lines, _, _ in results for line in lines})
    failures = [(s, why) for s, _, why, _ in results if why]
    skipped = sum(1 for r in results if r[3])
    if cache:
        prune(cache)
    for line in findings:
        print(line)
    for s, why in failures:
        print("tidy: clang-tidy failed on %s: %s" % (os.path.relpath(s), why), file=sys.stderr)
    if findings:
        print("tidy: findings above", file=sys.stderr)
        return 1
    if failures:
        return 2
    note = " (%d unchanged since found clean)" % skipped if skipped else ""
    print("tidy: %d files clean%s" % (len(sources), note))
    return 0


if __name__ == "__main__":
    sys.exit(main())
