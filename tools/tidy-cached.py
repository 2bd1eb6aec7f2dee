#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs clang-tidy over the files of a compile database, skipping each file
whose exact input was already found clean.

    tools/tidy-cached.py COMPILE_COMMANDS_DIR [--jobs N] [--tidy PROGRAM] FILE...

A file's key is the hash of everything that decides clang-tidy's verdict on
it: clang-tidy's version, every .clang-tidy file from the file's folder up to
the root, the file's compile command, and the file after the preprocessor
has inlined its headers and resolved its conditionals with every comment
kept (clang's -E -C -fdirectives-only: the macro definitions stay in the
text, so it decides the expansion as fully as the expanded text would, and a
NOLINT added or removed in any header changes it). Only clean results are
stored, so a file with a finding is checked again on every run.

Running the preprocessor is most of a warm run's time, so beside each key a
manifest records what the preprocessor read (every file, by the hash of its
bytes) and the modification times of the folders it searched; while none of
those changed, the key is taken from the manifest, with no preprocessor run.
A new header in any searched folder changes that folder's time, so a header
that would shadow another is never missed.

The cache is a folder of empty files named by key, and the manifests: PLIMTOK_TIDY_CACHE, else
$XDG_CACHE_HOME/plimtok/tidy, else ~/.cache/plimtok/tidy. A missing, emptied
or unwritable cache only costs time.

Prints the findings and exits 1 when any file has one.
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


def cache_folder():
    named = os.environ.get("PLIMTOK_TIDY_CACHE")
    if named:
        return named
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "plimtok", "tidy")


def tidy_configs(source):
    """The .clang-tidy files clang-tidy may read for this source, nearest first."""
    found = []
    folder = os.path.dirname(os.path.abspath(source))
    while True:
        candidate = os.path.join(folder, ".clang-tidy")
        if os.path.isfile(candidate):
            with open(candidate, "rb") as config:
                found.append((candidate, config.read()))
        parent = os.path.dirname(folder)
        if parent == folder:
            return found
        folder = parent


def preprocess_arguments(entry, compiler):
    """The entry's compile command turned into one that writes the
    preprocessed text to standard output."""
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    result = [compiler]
    skip = False
    for argument in arguments[1:]:
        if skip:
            skip = False
            continue
        if argument in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if argument in ("-c", "-MD", "-MMD") or argument.startswith("-W"):
            continue
        result.append(argument)
    return result + ["-E", "-C", "-fdirectives-only", "-w", "-o", "-"]


class FileHashes:
    """The hash of each file's bytes, read once a run however many
    manifests name it."""

    def __init__(self):
        self.known = {}

    def __call__(self, path):
        if path not in self.known:
            try:
                with open(path, "rb") as source:
                    self.known[path] = hashlib.sha256(source.read()).hexdigest()
            except OSError:
                self.known[path] = None
        return self.known[path]


def folder_time(path):
    try:
        return os.stat(path).st_mtime_ns
    except OSError:
        return None


LINE_MARKER = re.compile(rb'^# \d+ "([^"<][^"]*)"', re.MULTILINE)


def search_folders(entry):
    """The folders a header is looked up in: the source's own and every
    -I, -isystem and -iquote of its command."""
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    folders = [os.path.dirname(entry["file"])]
    for i, argument in enumerate(arguments):
        for flag in ("-I", "-isystem", "-iquote", "-idirafter"):
            if argument == flag and i + 1 < len(arguments):
                folders.append(arguments[i + 1])
            elif argument.startswith(flag) and len(argument) > len(flag) and flag == "-I":
                folders.append(argument[len(flag):])
    return [os.path.join(entry["directory"], folder) for folder in folders]


def manifest_key(manifest, hashes):
    """The key a manifest recorded, if every file the preprocessor read is
    unchanged and no folder it searched gained or lost a file (a new header
    could shadow one it found); else None."""
    if not isinstance(manifest, dict):
        return None
    files, folders, key = manifest.get("files"), manifest.get("folders"), manifest.get("key")
    if not isinstance(files, dict) or not isinstance(folders, dict) or not isinstance(key, str):
        return None
    if any(folder_time(folder) != time for folder, time in folders.items()):
        return None
    if any(hashes(path) != digest for path, digest in files.items()):
        return None
    return key


def file_key(entry, version, compiler, cache, hashes):
    digest = hashlib.sha256()

    def add(label, data):
        if isinstance(data, str):
            data = data.encode()
        digest.update(label.encode() + b"\0" + str(len(data)).encode() + b"\0" + data)

    add("version", version)
    for path, text in tidy_configs(entry["file"]):
        add("config " + path, text)
    add("directory", entry["directory"])
    add("command", json.dumps(entry.get("arguments") or entry["command"]))

    # The preprocessor is the dearest part of the key. Its text depends on
    # nothing but the above, the files it read and the folders it searched,
    # so a manifest of those gives the key again without running it.
    manifest_path = os.path.join(cache, "m-" + digest.copy().hexdigest())
    try:
        with open(manifest_path) as manifest:
            key = manifest_key(json.load(manifest), hashes)
        if key is not None:
            return key
    except (OSError, ValueError):
        pass

    folders = {folder: folder_time(folder) for folder in search_folders(entry)}
    process = subprocess.run(preprocess_arguments(entry, compiler), cwd=entry["directory"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if process.returncode != 0:
        return None  # clang-tidy will say what is wrong
    add("text", process.stdout)
    key = digest.hexdigest()

    files = {}
    for name in set(LINE_MARKER.findall(process.stdout)):
        path = os.path.normpath(os.path.join(entry["directory"], name.decode(errors="surrogateescape")))
        files[path] = hashes(path)
        folder = os.path.dirname(path)
        folders.setdefault(folder, folder_time(folder))
    write_whole(cache, manifest_path, json.dumps({"files": files, "folders": folders, "key": key}))
    return key


def write_whole(cache, path, text):
    """Writes the file whole or not at all: another run may be reading.
    A cache that cannot be written only costs time."""
    try:
        os.makedirs(cache, exist_ok=True)
        handle, temporary = tempfile.mkstemp(dir=cache, prefix=".new-")
        with os.fdopen(handle, "w") as new:
            new.write(text)
        os.replace(temporary, path)
    except OSError:
        pass


def is_clean(cache, key):
    try:
        return os.path.getsize(os.path.join(cache, key)) == 0
    except OSError:
        return False


def store_clean(cache, key):
    write_whole(cache, os.path.join(cache, key), "")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("database", help="the folder holding compile_commands.json")
    parser.add_argument("files", nargs="*")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--tidy", default="clang-tidy-22")
    parser.add_argument("--compiler", default="clang++-22",
                        help="the clang whose preprocessor makes the key")
    options = parser.parse_intermixed_args()

    with open(os.path.join(options.database, "compile_commands.json")) as database:
        entries = {os.path.realpath(entry["file"]): entry for entry in json.load(database)}
    wanted = [os.path.realpath(name) for name in options.files]
    unknown = [name for name in wanted if name not in entries]
    if unknown:
        print("Not in the compile database: " + " ".join(unknown), file=sys.stderr)
        return 2
    version = subprocess.run([options.tidy, "--version"], check=True, stdout=subprocess.PIPE).stdout
    cache = cache_folder()
    hashes = FileHashes()

    def check(name):
        entry = entries[name]
        key = file_key(entry, version, options.compiler, cache, hashes)
        if key is not None and is_clean(cache, key):
            return name, True, ""
        process = subprocess.run([options.tidy, "-quiet", "-p", options.database, name],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        output = process.stdout.decode(errors="replace")
        found = process.returncode != 0 or "warning:" in output or "error:" in output
        if not found and key is not None:
            store_clean(cache, key)
        return name, False, output if found else ""

    cached = 0
    findings = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        for name, hit, output in pool.map(check, wanted):
            cached += hit
            if output:
                findings.append(output)
    for output in findings:
        sys.stdout.write(output)
    print(f"clang-tidy: {len(wanted)} files, {cached} clean from the cache ({cache}), "
          f"{len(findings)} with findings", file=sys.stderr)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
