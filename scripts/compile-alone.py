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
what it includes, as in the plain build. A file whose first includes are the
test framework's headers (GoogleTest, then GoogleMock) is checked with those
precompiled, which is the same as reading them first, and half the time
such a file takes.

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


def leading_framework_headers(path):
    """The test framework's headers the file includes before anything else,
    in their order: what a header precompiled for it may hold."""
    try:
        with open(path, encoding='utf-8') as f:
            text = _COMMENT.sub('', f.read())
    except OSError:
        return ()
    # Only includes may come before them: a define or a condition could
    # change what they declare.
    head = text[:text.find('#include')] if '#include' in text else text
    if head.strip():
        return ()
    lead = []
    for included in _INCLUDE.findall(text):
        if len(lead) < len(FRAMEWORK_HEADERS) and included == FRAMEWORK_HEADERS[len(lead)]:
            lead.append(included)
        else:
            break
    return tuple(lead)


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


def precompile(build, words, headers, directory):
    """A header of the framework's headers, built with the file's own flags
    (a precompiled header holds to the flags it was built with)."""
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
    # One precompiled framework header for each set of flags and headers.
    wanted = {}
    for e in entries:
        headers = leading_framework_headers(os.path.join(e['directory'], e['file']))
        if headers:
            wanted.setdefault((tuple(compiler_words(e)), headers), e['directory'])
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        built = dict(zip(wanted, pool.map(lambda k: precompile(build, list(k[0]), k[1], wanted[k]), wanted)))
        pchs = [built.get((tuple(compiler_words(e)),
                           leading_framework_headers(os.path.join(e['directory'], e['file'])))) for e in entries]
        for path, status, errors in pool.map(check, entries, pchs):
            if status != 0:
                failures.append((path, errors))
    for path, errors in failures:
        print(f'== {os.path.relpath(path, ROOT)} does not compile on its own:\n{errors}', file=sys.stderr)
    print(f'compile-alone: {len(entries) - len(failures)} of {len(entries)} files compile on their own')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
