#!/usr/bin/env python3
"""Compiles every source file of the project on its own, as the plain build
of ./scripts/test.sh and ./scripts/run.sh does.

CI's two build trees compile each library's files in batches, several files
to one compiler run, so a file that uses a header only a batch mate includes
builds there and fails in the plain build. This check gives every file of
every target (the game, its tools, tests and benchmarks) a compiler run of
its own, with clang and warnings as errors, that stops after the checks of
the language (-fsyntax-only): what a file leans on shows there, and no
object is made. The standard headers that CI's sanitized tree precompiles
are precompiled here too, which halves the time; a file that lacks one of
those includes is left to the plain build.

The first file of each batch of a batched tree sees nothing of its batch
mates, so when that tree compiles anyway (CI's sanitized tree) the file
needs no run of its own here: --batched-tree names the tree, which needs
only to be configured.

usage: scripts/compile-alone.py [--batched-tree TREE] [BUILD_DIR]   (default build-ci-alone)
Exit status: 0 when every file compiles, 1 otherwise (each failure printed).
"""
import argparse
import concurrent.futures
import glob
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))


def configure(build):
    env = dict(os.environ, CC='clang', CXX='clang++')
    subprocess.run(['cmake', '-S', ROOT, '-B', build, '-G', 'Ninja', '-DVD_WERROR=ON', '-DVD_BENCH=ON',
                    '-DVD_PCH=ON', '-DVD_TEST_PCH=ON', '-DCMAKE_BUILD_TYPE=Debug', '-DCMAKE_CXX_FLAGS_DEBUG=-O0'],
                   check=True, env=env, stdout=subprocess.DEVNULL)
    targets = subprocess.run(['ninja', '-C', build, '-t', 'targets', 'all'], check=True, capture_output=True,
                             text=True).stdout
    headers = [line.split(':')[0] for line in targets.splitlines()
               if line.split(':')[0].endswith(('cmake_pch.hxx.pch', 'cmake_pch.hxx.gch'))]
    if headers:
        subprocess.run(['ninja', '-C', build] + headers, check=True, stdout=subprocess.DEVNULL)


def batch_leaders(tree):
    """The sources that open a batch of the batched tree: each is compiled
    there before any batch mate's include is seen."""
    leaders = set()
    for batch in glob.glob(os.path.join(tree, '**', 'Unity', 'unity_*_cxx.cxx'), recursive=True):
        with open(batch, encoding='utf-8') as f:
            first = re.search(r'^#include "([^"]+)"', f.read(), re.MULTILINE)
        if first:
            leaders.add(os.path.realpath(first.group(1)))
    return leaders


def syntax_only(entry):
    """The entry's compiler run with -fsyntax-only in place of its object."""
    words = shlex.split(entry['command']) if 'command' in entry else list(entry['arguments'])
    out, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word == '-o':
            skip = True
        elif word != '-c':
            out.append(word)
    return out + ['-fsyntax-only']


def check(entry):
    result = subprocess.run(syntax_only(entry), cwd=entry['directory'], capture_output=True, text=True)
    return entry['file'], result.returncode, result.stderr


def main():
    parser = argparse.ArgumentParser(description='Compiles every source file on its own.')
    parser.add_argument('--batched-tree', help='a configured batched tree whose batch leaders need no run here')
    parser.add_argument('build', nargs='?', default=os.path.join(ROOT, 'build-ci-alone'))
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    leaders = set()
    if args.batched_tree:
        leaders = batch_leaders(os.path.abspath(args.batched_tree))
        if not leaders:
            print(f'compile-alone: {args.batched_tree} holds no batches', file=sys.stderr)
            return 2
    configure(build)
    with open(os.path.join(build, 'compile_commands.json'), encoding='utf-8') as f:
        # The build's own sources (the precompiled headers' stubs) are not ours.
        entries = [e for e in json.load(f) if not os.path.abspath(e['file']).startswith(build + os.sep)]
    skipped = sum(1 for e in entries if os.path.realpath(os.path.join(e['directory'], e['file'])) in leaders)
    entries = [e for e in entries if os.path.realpath(os.path.join(e['directory'], e['file'])) not in leaders]
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for path, status, errors in pool.map(check, entries):
            if status != 0:
                failures.append((path, errors))
    for path, errors in failures:
        print(f'== {os.path.relpath(path, ROOT)} does not compile on its own:\n{errors}', file=sys.stderr)
    print(f'compile-alone: {len(entries) - len(failures)} of {len(entries)} files compile on their own'
          + (f' ({skipped} more open a batch of {args.batched_tree})' if skipped else ''))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
