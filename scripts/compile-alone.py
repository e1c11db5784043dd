#!/usr/bin/env python3
"""Compiles every source file of the project on its own, as the plain build
of ./scripts/test.sh and ./scripts/run.sh does.

CI's two build trees compile each library's files in batches, several files
to one compiler run, and precompile the standard headers, so a file that
uses a header only a batch mate or the precompiled set includes builds there
and fails in the plain build. This check gives every file of every target
(the game, its tools, tests and benchmarks) a compiler run of its own, with
clang and warnings as errors, that stops after the checks of the language
(-fsyntax-only): what a file leans on shows there, and no object is made.
Nothing a file does not include itself is precompiled: each file sees only
what it includes, as in the plain build. A test file is checked with the
test framework's headers (GoogleTest, then GoogleMock) precompiled, which
saves half the time such a file takes, where that reads as the plain build
does: the framework's headers come first in the file, or come right after
headers only (the file's subject, say) each of which another file of the
game, not a test, includes first, where it is checked on its own. Read
first, the framework then adds nothing those headers could lean on
unchecked, and the rest of the file sees what it saw before.

usage: scripts/compile-alone.py [BUILD_DIR]   (default build-ci-alone)
Exit status: 0 when every file compiles, 1 otherwise (each failure printed).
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

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))


def configure(build):
    env = dict(os.environ, CC='clang', CXX='clang++')
    subprocess.run(['cmake', '-S', ROOT, '-B', build, '-G', 'Ninja', '-DVD_WERROR=ON', '-DVD_BENCH=ON',
                    '-DVD_PCH=OFF', '-DVD_TEST_PCH=OFF', '-DVD_UNITY=OFF', '-DCMAKE_BUILD_TYPE=Debug',
                    '-DCMAKE_CXX_FLAGS_DEBUG=-O0'],
                   check=True, env=env, stdout=subprocess.DEVNULL)


FRAMEWORK_HEADERS = ('<gtest/gtest.h>', '<gmock/gmock.h>')
_INCLUDE = re.compile(r'^\s*#\s*include\s*([<"][^>"]+[>"])', re.MULTILINE)
_COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.DOTALL)


def includes_of(path):
    """The file's includes in their order, and whether nothing but includes
    comes before the last of the test framework's; None when it cannot be
    read."""
    try:
        with open(path, encoding='utf-8') as f:
            text = _COMMENT.sub('', f.read())
    except OSError:
        return None
    return _INCLUDE.findall(text), text


def framework_headers(path, checked_first):
    """The test framework's headers the file may have precompiled, in their
    order: those it includes before anything else, or right after headers
    that are all in `checked_first`; () for none."""
    found = includes_of(path)
    if not found:
        return ()
    included, text = found
    lead = [i for i, h in enumerate(included) if h in FRAMEWORK_HEADERS]
    if not lead or included[lead[0]] != FRAMEWORK_HEADERS[0]:
        return ()
    first = lead[0]
    headers = [FRAMEWORK_HEADERS[0]]
    if first + 1 < len(included) and included[first + 1] == FRAMEWORK_HEADERS[1]:
        headers.append(FRAMEWORK_HEADERS[1])
    # Only includes may come before them: a define or a condition could
    # change what they declare, or what the headers before them read.
    last = first + len(headers)
    before = text[:text.find('\n', text.find(included[last - 1])) + 1] if last else ''
    if re.sub(r'^\s*#\s*include\s*[<"][^>"]+[>"]\s*$', '', before, flags=re.MULTILINE).strip():
        return ()
    if any(h not in checked_first for h in included[:first]):
        return ()
    return tuple(headers)


def first_include(path):
    found = includes_of(path)
    return found[0][0] if found and found[0] else None


def is_test(path):
    return path.endswith('_test.cpp') or f'{os.sep}tests{os.sep}' in path


def compiler_words(entry):
    """The entry's compiler run without its object and its source."""
    words = shlex.split(entry['command']) if 'command' in entry else list(entry['arguments'])
    out, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word == '-o':
            skip = True
        elif word != '-c' and word != entry['file']:
            out.append(word)
    return out


def pch_key(words):
    """The flags a precompiled header holds to: all but the folders searched
    for headers, which find the framework's in the same place for every
    program."""
    out, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in ('-I', '-isystem'):
            skip = True
        elif not word.startswith(('-I', '-isystem')):
            out.append(word)
    return tuple(out)


def precompile(build, words, headers, directory):
    """A header of the framework's headers, built with the flags of a file
    that reads it (a precompiled header holds to the flags it was built
    with)."""
    key = hashlib.sha1(('\0'.join(words) + '\0' + '\0'.join(headers)).encode()).hexdigest()[:16]
    folder = os.path.join(build, 'framework-pch')
    os.makedirs(folder, exist_ok=True)
    source, pch = os.path.join(folder, key + '.h'), os.path.join(folder, key + '.pch')
    with open(source, 'w', encoding='utf-8') as f:
        f.write(''.join(f'#include {h}\n' for h in headers))
    subprocess.run(words + ['-x', 'c++-header', source, '-o', pch], cwd=directory, check=True)
    return pch


def check(entry, pch):
    words = compiler_words(entry) + (['-include-pch', pch] if pch else []) + ['-fsyntax-only', entry['file']]
    result = subprocess.run(words, cwd=entry['directory'], capture_output=True, text=True)
    return entry['file'], result.returncode, result.stderr


def main():
    parser = argparse.ArgumentParser(description='Compiles every source file on its own.')
    parser.add_argument('build', nargs='?', default=os.path.join(ROOT, 'build-ci-alone'))
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    configure(build)
    with open(os.path.join(build, 'compile_commands.json'), encoding='utf-8') as f:
        # The build's own sources (generated stubs) are not ours.
        entries = [e for e in json.load(f) if not os.path.abspath(e['file']).startswith(build + os.sep)]
    paths = [os.path.join(e['directory'], e['file']) for e in entries]
    # The headers that a file of the game, not a test, includes first: each
    # is checked there with nothing read before it.
    checked_first = {first_include(p) for p in paths if not is_test(p)} - {None}
    framework = [framework_headers(p, checked_first) if is_test(p) else () for p in paths]
    # One precompiled framework header for each set of flags and headers.
    wanted = {}
    for e, headers in zip(entries, framework):
        if headers:
            wanted.setdefault((pch_key(compiler_words(e)), headers), (compiler_words(e), e['directory']))
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        built = dict(zip(wanted, pool.map(lambda k: precompile(build, wanted[k][0], k[1], wanted[k][1]), wanted)))
        pchs = [built.get((pch_key(compiler_words(e)), headers)) for e, headers in zip(entries, framework)]
        for path, status, errors in pool.map(check, entries, pchs):
            if status != 0:
                failures.append((path, errors))
    for path, errors in failures:
        print(f'== {os.path.relpath(path, ROOT)} does not compile on its own:\n{errors}', file=sys.stderr)
    print(f'compile-alone: {len(entries) - len(failures)} of {len(entries)} files compile on their own')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
