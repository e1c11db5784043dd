#!/usr/bin/env python3
"""Refuses a file-local name defined in two files of one program.

CI compiles each library's files in batches, several files to one compiler
run. Two files of one library that each keep a helper of the same name to
themselves (in an unnamed namespace, or static) then share one translation
unit: with one signature the batch fails to build, which is loud; with two
signatures the two become overloads of each other and a call may quietly
reach the other file's helper. So a file-local name is defined in one file
of its program only: a second file names its own helper for what it holds,
or the two share one helper in a header.

A file-local name also hides, in a batch, a name of the same spelling that
another file reaches: one a namespace brings in whole with a using-directive,
or one a header declares in the global namespace. Inside its own unnamed
namespace the batch mate finds the file-local one first and reads it without
a word, so a file-local name is none of those either.

The programs: each library of src/CMakeLists.txt (its files, and apart from
them its tests, which build into a program of their own), the cross tests
under tests/, and each folder of tools/.

Each rule carries its own allowed and refused samples, held to them before
the tree is checked.

Usage: scripts/check-local-names.py [--samples-only] [ROOT]
Exit status: 0 clean, 1 recurring names in the tree, 2 a rule failed its
samples.
"""
import functools
import importlib.util
import os
import re
import sys

import source_checks

FOLDERS = ('src', 'tests', 'tools')

_here = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location('check_includes', os.path.join(_here, 'check-includes.py'))
check_includes = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_includes)

_TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|'
                    r'#[^\n]*(?:\\\n[^\n]*)*|[{};]|[^{};/"\'#R]+|.', re.S)
_IDENT = re.compile(r'[A-Za-z_]\w*')
_KEYWORDS = {'const', 'constexpr', 'static', 'inline', 'noexcept', 'override', 'final', 'auto', 'void',
             'int', 'bool', 'char', 'float', 'double', 'unsigned', 'signed', 'long', 'short', 'struct',
             'class', 'enum', 'union', 'using', 'typedef', 'template', 'typename', 'return', 'operator',
             'extern', 'thread_local', 'mutable', 'volatile', 'decltype', 'sizeof', 'alignas', 'consteval',
             'constinit', 'requires', 'namespace', 'friend', 'virtual', 'explicit'}


def _paren_depth_zero(text):
    """The text with every bracketed part ((...), <...> of templates not
    tracked, [...]) blanked, so that what remains is the outer shape."""
    out, depth = [], 0
    for ch in text:
        if ch in '([':
            depth += 1
            out.append(ch if depth == 1 else ' ')
        elif ch in ')]':
            depth -= 1
            out.append(ch if depth == 0 else ' ')
        else:
            out.append(ch if depth == 0 else ' ')
    return ''.join(out)


def declared_name(head):
    """The name a namespace-level declaration head defines ('static int
    Count(const X& x) const', 'constexpr int kLimit =', 'struct Row'), or
    None when it defines no name of its own (an operator, a using-directive,
    an explicit specialisation, an extern "C" block)."""
    head = re.sub(r'\[\[.*?\]\]', ' ', head.strip(), flags=re.S)
    head = re.sub(r'\b(?:struct|class|union)\s*\{\s*\}', ' ', head).strip()
    head = re.sub(r'^template\s*<.*?>\s*(?=[A-Za-z_])', '', head, flags=re.S)
    if (not head or head.startswith(('using namespace', 'using enum', 'namespace', 'extern', 'friend', 'static_assert'))
            or 'operator' in head):
        return None
    m = re.match(r'(?:typedef\b.*?\b([A-Za-z_]\w*)\s*$)|(?:using\s+([A-Za-z_]\w*)\s*=)', head, re.S)
    if m:
        return m.group(1) or m.group(2)
    m = re.match(r'(?:(?:enum\s+(?:class\s+|struct\s+)?)|struct\s+|class\s+|union\s+)([A-Za-z_]\w*)', head)
    if m:
        return m.group(1)
    shape = _paren_depth_zero(head)
    cut = len(shape)
    for mark in ('=', '(', '[', '{'):
        at = shape.find(mark)
        if at >= 0:
            cut = min(cut, at)
    before = shape[:cut]
    names = [n for n in _IDENT.findall(before) if n not in _KEYWORDS]
    if not names or re.fullmatch(r'[A-Z][A-Z0-9_]*', names[-1]):
        return None     # a macro's use (TEST_F(...) {), not a name
    # A qualified name (Foo::Bar) defines a member of something declared
    # elsewhere, not a file-local name.
    last = names[-1]
    if re.search(r'::\s*' + re.escape(last) + r'\s*$', before.rstrip()):
        return None
    return last


def _without_template_head(head):
    """The head without its leading 'template <...>', angle brackets
    balanced, so that a default argument there is not taken for an
    initialiser."""
    m = re.match(r'\s*template\s*<', head)
    if not m:
        return head
    depth = 1
    for at in range(m.end(), len(head)):
        if head[at] == '<':
            depth += 1
        elif head[at] == '>' and head[at - 1] != '-':
            depth -= 1
            if depth == 0:
                return head[at + 1:]
    return head


def _opens_initialiser(head):
    """Whether a '{' after this namespace-level head opens an initialiser
    ('int kRows[] = {', 'Table kTable{', a lambda after '= [](int x)')
    rather than a body (a function, a struct, an enum)."""
    h = re.sub(r'\[\[.*?\]\]', ' ', _without_template_head(head), flags=re.S).strip()
    if h.count('(') > h.count(')') or h.count('[') > h.count(']'):
        return True     # a default argument ('int f(Args a = {}, int b) {')
    if re.search(r'(?:^|\s)(?:struct|class|union)\s*$', h):
        return True     # the unnamed type of a declaration ('constexpr struct {...} kRows[] = ...')
    if not h or re.match(r'(?:inline\s+)?(?:struct|class|union|enum|namespace|extern)\b', h) or 'operator' in h:
        return False
    shape = _paren_depth_zero(h)
    if re.search(r'(?<![=!<>])=(?!=)', shape):
        return True     # an assignment, not 'N == 1' of a template argument
    return '(' not in shape and re.search(r'[A-Za-z_]\w*\s+[A-Za-z_]\w*\s*(?:\[[^\]]*\]\s*)?$', shape) is not None


def declarators(head):
    """The declarators of one declaration head, split at its outer commas:
    'constexpr int kA = 1, kB = f(2, 3)' gives 'constexpr int kA = 1' and
    ' kB = f(2, 3)'. Commas inside brackets, braces and template arguments
    stay; a type, a type alias or a typedef is one declarator, and so is a
    template's parameter list."""
    rest = _without_template_head(head)
    if re.match(r'\s*(?:\[\[.*?\]\]\s*)?(?:using|typedef|struct|class|union|enum)\b', rest, re.S):
        return [head]
    template_head, head = head[:len(head) - len(rest)], rest
    parts, depth, angles, start = [], 0, 0, 0
    for at, ch in enumerate(head):
        if ch in '([{':
            depth += 1
        elif ch in ')]}':
            depth -= 1
        elif ch == '<' and at > 0 and (head[at - 1].isalnum() or head[at - 1] == '_') and head[at + 1:at + 2] not in ('<', '='):
            angles += 1         # 'array<', not 'a < b' or 'a<<b'
        elif ch == '>' and angles > 0 and head[at - 1] != '-':
            angles -= 1
        elif ch == ',' and depth == 0 and angles == 0:
            parts.append(head[start:at])
            start = at + 1
    parts.append(head[start:])
    parts[0] = template_head + parts[0]
    return parts


def alias_target(head):
    """What a type alias ('using O = Options', 'typedef Options O') names,
    spaces squeezed, or None for any other declaration. One alias of one
    type in two files redeclares nothing new: a batch keeps both."""
    m = re.fullmatch(r'using\s+[A-Za-z_]\w*\s*=\s*(.+)', head.strip(), re.S)
    if m:
        return ' '.join(m.group(1).split())
    return None


def local_names(text):
    """(name, line, alias target or None) of every name the file keeps to itself: defined at the
    top level of an unnamed namespace, or static at namespace scope. The
    name carries the named namespaces around it ('a::b::Name', '::Name')."""
    return [(name, line, alias) for name, line, alias, local in declarations(text) if local]


def namespace_names(text):
    """{namespace: names} of the names the file declares directly in a named
    namespace ('a::b' for namespace a { namespace b {), outside any unnamed
    one."""
    found = {}
    for name, _, _, local in declarations(text):
        space, _, bare = name.rpartition('::')
        if not local and space:
            found.setdefault(space, set()).add(bare)
    return found


_USING_NAMESPACE = re.compile(r'^[ \t]*using\s+namespace\s+([A-Za-z_][\w:]*)\s*;', re.M)


def using_namespaces(text):
    """The namespaces a file takes in whole with 'using namespace'."""
    return {m.group(1).lstrip(':') for m in _USING_NAMESPACE.finditer(text)}


@functools.lru_cache(maxsize=None)
def declarations(text):
    """(name, line, alias target or None, file-local) of every name declared
    at namespace level, the name carrying the named namespaces around it.
    Each rule reads every file, so a file is read once for all of them."""
    found = []
    stack = []          # ('anon', ''), ('ns', name) or ('block', '') per open brace
    initialiser = 0     # depth of the braces of a namespace-level initialiser being read
    head, head_line = '', 1
    line = 1

    def at_namespace_level():
        return all(kind != 'block' for kind, _ in stack)

    def file_local(is_static):
        return at_namespace_level() and (any(kind == 'anon' for kind, _ in stack) or is_static)

    def record(text_head, at_line):
        stripped = text_head.strip()
        is_static = re.match(r'(?:template\s*<.*?>\s*)?static\b', stripped, re.S) is not None
        if not at_namespace_level():
            return
        local = file_local(is_static)
        for part in declarators(stripped):
            name = declared_name(part)
            if name:
                # Names in two named namespaces of their own do not meet.
                found.append(('::'.join(n for kind, n in stack if kind == 'ns') + '::' + name, at_line,
                              alias_target(stripped), local))

    for m in _TOKEN.finditer(text):
        tok = m.group(0)
        if tok.startswith(('//', '/*', '#', '"', "'", 'R"')):
            line += tok.count('\n')
            if tok.startswith(('"', "'", 'R"')):
                head += ' "" '
            continue
        if initialiser:
            # The braces of an initialiser belong to the declaration: its
            # other declarators follow them ('int kA[] = {1, 2}, kB = 3;').
            initialiser += {'{': 1, '}': -1}.get(tok, 0)
            if not initialiser:
                head += ' {} '
            line += tok.count('\n')
            continue
        if tok == '{' and at_namespace_level() and _opens_initialiser(head):
            initialiser = 1
            continue
        if tok == '{':
            h = head.strip()
            named = re.fullmatch(r'(?:inline\s+)?namespace\s+([\w:]+)', h)
            if at_namespace_level() and re.fullmatch(r'(inline\s+)?namespace', h):
                stack.append(('anon', ''))
            elif at_namespace_level() and named:
                stack.append(('ns', named.group(1)))
            elif at_namespace_level() and re.match(r'extern\s+"', h):
                stack.append(('ns', ''))
            else:
                if at_namespace_level() and h:
                    record(h, head_line)
                stack.append(('block', ''))
            head = ''
        elif tok == '}':
            if stack:
                stack.pop()
            head = ''
        elif tok == ';':
            if at_namespace_level() and head.strip():
                record(head, head_line)
            head = ''
        else:
            if not head.strip():
                head_line = line + tok[:len(tok) - len(tok.lstrip())].count('\n')
            head += tok
            line += tok.count('\n')
    return tuple(found)


def program_of(path, libraries):
    """The program a source file builds into, or None for a header or a
    file outside every program."""
    if not path.endswith(('.cpp', '.cc')):
        return None
    if path.startswith('src/'):
        lib = check_includes.library_of(path[len('src/'):], libraries)
        if lib is None:
            return None
        if path.endswith('_threads_test.cpp'):
            return lib.name + '_threads_tests'
        return lib.name + ('_tests' if path.endswith('_test.cpp') else '')
    if path.startswith('tests/'):
        return 'vd_cross_tests'
    if path.startswith('tools/'):
        parts = path.split('/')
        return 'tools/' + (parts[1] if len(parts) > 2 else '')
    return None


def recurring(files, libraries):
    """Problems for every file-local name defined in two files of one
    program: files is [(path, text)]."""
    where = {}
    for path, text in files:
        program = program_of(path, libraries)
        if program is None:
            continue
        seen = set()
        for name, line, alias in local_names(text):
            if name in seen:
                continue        # overloads within one file are that file's own
            seen.add(name)
            where.setdefault((program, name), []).append((path, line, alias))
    problems = []
    for (program, name), places in sorted(where.items()):
        aliases = {alias for _, _, alias in places}
        if len(aliases) == 1 and None not in aliases:
            continue            # one alias of one type
        if len(places) > 1:
            first = places[0]
            for path, line, _ in places[1:]:
                problems.append(f'{path}:{line}: file-local name {name.lstrip(":")} is also defined in {first[0]}:{first[1]} '
                                f'({program} compiles them in one batch): name each for what it holds')
    return problems


def global_local_names(files, libraries):
    """(path, program, name, line, alias target or None) of every file-local
    name a file of a program keeps outside any named namespace of its own:
    the names that can hide another's in a batch."""
    for path, text in files:
        program = program_of(path, libraries)
        if program is None:
            continue
        for name, line, alias in local_names(text):
            space, _, bare = name.rpartition('::')
            if not space:
                yield path, program, bare, line, alias


def hiding(files, libraries):
    """Problems for every file-local name that hides, in a batch, a name
    another file of its program takes in with 'using namespace': inside an
    unnamed namespace the batch mate's name is found first, and the file
    that meant the namespace's reads the other without a word."""
    declared = {}
    for _, text in files:
        for space, names in namespace_names(text).items():
            declared.setdefault(space, set()).update(names)
    taken = {}          # (program, name) -> [(path, namespace)]
    for path, text in files:
        program = program_of(path, libraries)
        if program is None:
            continue
        for space in sorted(using_namespaces(text)):
            for name in declared.get(space, ()):
                taken.setdefault((program, name), []).append((path, space))
    problems = []
    for path, program, bare, line, _ in global_local_names(files, libraries):
        users = {}
        for user, used in taken.get((program, bare), []):
            if user != path:
                users.setdefault(used, []).append(user)
        for used, names in sorted(users.items()):
            more = f' and {len(names) - 1} more' if len(names) > 1 else ''
            problems.append(f'{path}:{line}: file-local name {bare} hides {used}::{bare}, which {names[0]}{more} '
                            f'take(s) in with using namespace {used} ({program} compiles them in batches): '
                            'name it for what it holds')
    return problems


def header_globals(files):
    """{name: [(header, line, alias target or None)]} of the names the
    headers declare at global namespace scope, outside any unnamed one."""
    found = {}
    for path, text in files:
        if not path.endswith('.h'):
            continue
        for name, line, alias, local in declarations(text):
            space, _, bare = name.rpartition('::')
            if not local and name.startswith('::') and not space:
                found.setdefault(bare, []).append((path, line, alias))
    return found


def hiding_globals(files, libraries):
    """Problems for every file-local name that hides, in a batch, a name a
    header declares in the global namespace: a batch mate that includes the
    header and names it from inside its own unnamed namespace finds the
    file-local one first and reads it without a word. Any header under the
    folders counts as one the program may include; a file-local alias of the
    header's own type is that type."""
    declared = header_globals(files)
    problems = []
    told = set()
    for path, program, bare, line, alias in global_local_names(files, libraries):
        if bare not in declared or (path, bare) in told:
            continue
        told.add((path, bare))
        headers = declared[bare]
        if alias is not None and all(alias in (held, bare, '::' + bare) for _, _, held in headers):
            continue
        header, at, _ = headers[0]
        more = f' (and {len(headers) - 1} more header(s))' if len(headers) > 1 else ''
        problems.append(f'{path}:{line}: file-local name {bare} hides the header\'s {bare} declared in '
                        f'{header}:{at}{more} ({program} compiles it in batches with files that may include '
                        'it): name it for what it holds')
    return problems


def all_problems(files, libraries):
    """Every rule's problems in the files."""
    return recurring(files, libraries) + hiding(files, libraries) + hiding_globals(files, libraries)


LIBRARIES_SAMPLE = 'vd_subsystem(vd_world world RECURSE)\nvd_subsystem(vd_sim sim FOLDERS units RECURSE)\n'

# (files, whether they must be refused)
SAMPLES = [
    # Refused: two files of one library, each with a helper of that name.
    ([('src/sim/a.cpp', 'namespace {\nint CellAt(int x) { return x; }\n}\n'),
      ('src/units/b.cpp', 'namespace {\nfloat CellAt(const Map& m, int x, int y) {\n  return 0;\n}\n}  // namespace\n')],
     True),
    ([('src/world/a.cpp', 'namespace vd {\nstatic bool AtWar(int a, int b) { return a != b; }\n}\n'),
      ('src/world/text/b.cpp', 'namespace vd {\nnamespace {\nbool AtWar(const World& w) { return true; }\n}\n}\n')],
     True),
    ([('src/world/a.cpp', 'namespace {\nconstexpr int kLimit = 4;\n}\n'),
      ('src/world/b.cpp', 'namespace {\nconstexpr float kLimit[2] = {1, 2};\n}\n')], True),
    ([('src/world/a.cpp', 'namespace {\nusing Row = RowA;\n}\n'),
      ('src/world/b.cpp', 'namespace {\nusing Row = RowB;\n}\n')], True),
    ([('src/world/a_test.cpp', 'namespace {\nstruct Row { int a; };\n}\n'),
      ('src/world/b_test.cpp', 'namespace {\nstruct Row {\n  int b;\n};\n}\n')], True),
    # Refused: every declarator of a declaration defines a name, also after
    # an initialiser's braces, brackets and template arguments.
    ([('src/world/a.cpp', 'namespace {\nconstexpr int kRows = 2, kLimit = 4;\n}\n'),
      ('src/world/b.cpp', 'namespace {\nconstexpr int kLimit = 3;\n}\n')], True),
    ([('src/world/a.cpp', 'static constexpr int kRows[] = {1, 2},\n  *kLimit = nullptr;\n'),
      ('src/world/b.cpp', 'namespace {\nconstexpr int kLimit = 3;\n}\n')], True),
    ([('src/world/a.cpp', 'namespace {\nconst std::array<int, 2> kRows = Pair(1, 2), kLimit{3};\n}\n'),
      ('src/world/b.cpp', 'namespace {\nconstexpr int kLimit = 3;\n}\n')], True),
    # Allowed: what stands inside an initialiser, a template's parameters, a
    # class's bases or a default argument is no name of the file's own.
    ([('src/world/a.cpp', 'namespace {\nconstexpr Row kRows[] = {{1, kLimit}, {2, Row}};\n'
                          'const std::pair<int, Row> kPair = Make(kLimit, 2);\n'
                          'template <class Row, int kLimit> int Sum(const Row (&r)[kLimit], int n = {}) { return n; }\n'
                          'struct Table : Base, Row {};\n}\n'),
      ('src/world/b.cpp', 'namespace {\nconstexpr int kLimit = 3;\nstruct Row {};\n}\n')], False),
    # Allowed: one name in two programs, in a library and its tests, a
    # member or function body, a name that is not file-local, overloads in
    # one file.
    ([('src/sim/a.cpp', 'namespace {\nint CellAt(int x) { return x; }\n}\n'),
      ('src/world/b.cpp', 'namespace {\nint CellAt(int x) { return x; }\n}\n')], False),
    ([('src/sim/a.cpp', 'namespace {\nint CellAt(int x) { return x; }\n}\n'),
      ('src/sim/a_test.cpp', 'namespace {\nint CellAt(int x) { return x; }\n}\n')], False),
    ([('src/sim/a.cpp', 'namespace {\nstruct S {\n  int CellAt(int x) { return x; }\n};\n}\n'),
      ('src/sim/b.cpp', 'void Run() {\n  static int CellAt = 3;\n}\nint World::CellAt(int x) { return x; }\n')],
     False),
    ([('src/sim/a.cpp', 'int CellAt(int x) { return x; }\n'),
      ('src/sim/b.cpp', 'namespace sim {\nint CellAt(int x);\n}\n')], False),
    ([('src/sim/a_test.cpp', 'namespace a_test {\nnamespace {\nint Rows() { return 1; }\n}\n}\n'),
      ('src/sim/b_test.cpp', 'namespace b_test {\nnamespace {\nint Rows(int x) { return x; }\n}\n}\n')], False),
    ([('src/sim/a.cpp', 'namespace {\nnamespace uf = unitfields;\nstatic_assert(sizeof(int) == 4);\n}\n'),
      ('src/sim/b.cpp', 'namespace {\nnamespace uf = unitfields;\nstatic_assert(sizeof(int) == 4);\n}\n')],
     False),
    ([('src/sim/a.cpp', 'namespace {\nusing O = UiOptions;\n}\n'),
      ('src/sim/b.cpp', 'namespace {\nusing O =  UiOptions;\n}\n')], False),
    # Refused: a file-local name that hides, in a batch, the name of a
    # namespace another file of the program takes in whole.
    ([('src/sim/ring.h', 'namespace ring {\ninline constexpr int kFort = 8;\n}\n'),
      ('src/sim/a_test.cpp', 'namespace {\nusing namespace ring;\nint F() { return kFort; }\n}\n'),
      ('src/sim/b_test.cpp', 'namespace {\nconstexpr int kFort = 6;\n}\n')], True),
    # Allowed: the same name in the namespace's own users, in another
    # program, or in a named namespace of the file's own.
    ([('src/sim/ring.h', 'namespace ring {\ninline constexpr int kFort = 8;\n}\n'),
      ('src/sim/a_test.cpp', 'namespace {\nusing namespace ring;\nint F() { return kFort; }\n}\n'),
      ('src/world/b_test.cpp', 'namespace {\nconstexpr int kFort = 6;\n}\n'),
      ('src/sim/c_test.cpp', 'namespace c_test {\nnamespace {\nconstexpr int kFort = 6;\n}\n}\n')], False),
    # Allowed: a file's own using-directive meets its own file-local name
    # in the file's own compiler run, where an ambiguity is an error.
    ([('src/sim/ring.h', 'namespace ring {\ninline constexpr int kFort = 8;\n}\n'),
      ('src/sim/a_test.cpp', 'using namespace ring;\nnamespace {\nconstexpr int kFort = 6;\n}\n')], False),
    ([('src/sim/a.cpp', 'namespace {\nint CellAt(int x) { return x; }\nint CellAt(int x, int y) { return y; }\n}\n'),
      ('src/sim/b.cpp', 'namespace {\n// int CellAt(int x) { return x; }\nconst char* k = "CellAt(";\n}\n')],
     False),
    # Refused: a file-local name that hides, in a batch, a name a header
    # declares in the global namespace.
    ([('src/sim/turn_clock.h', 'inline constexpr int kMinutesPerDay = 1440;\nint DayOf(int minute);\n'),
      ('src/world/a.cpp', 'namespace {\nconstexpr int kMinutesPerDay = 24 * 60;\n}\n')], True),
    ([('tests/support/clock.h', 'struct FixedClock {\n  int minute;\n};\nint DayOf(const FixedClock& c);\n'),
      ('src/sim/a_test.cpp', 'static int DayOf(int minute) { return minute / 1440; }\n')], True),
    # Refused: a file-local alias of one header's type still hides another
    # header's type of that name.
    ([('src/sim/turn_clock.h', 'using Minute = int;\n'),
      ('src/world/calendar_view.h', 'struct Minute {\n  int value;\n};\n'),
      ('src/world/a.cpp', 'namespace {\nusing Minute = int;\n}\n')], True),
    # Allowed: the header's own function defined, a name in a named
    # namespace of the file's own or a header's, a file-local alias of the
    # header's own type.
    ([('src/sim/turn_clock.h', 'inline constexpr int kMinutesPerDay = 1440;\nint DayOf(int minute);\n'
                               'namespace clock {\nconstexpr int kHours = 24;\n}\nusing Minute = int;\n'
                               'struct FixedClock {};\nenum class Owner { kMap, kOrders };\n'),
      ('src/sim/turn_clock.cpp', 'int DayOf(int minute) { return minute / kMinutesPerDay; }\n'
                                 'namespace {\nconstexpr int kHours = 24;\nusing Minute = int;\n'
                                 'using FixedClock = ::FixedClock;\nusing enum Owner;\n}\n'),
      ('src/world/a_test.cpp', 'namespace a_test {\nnamespace {\nconstexpr int kMinutesPerDay = 6;\n}\n}\n')],
     False),
]


def check_samples():
    libraries = check_includes.parse_libraries(LIBRARIES_SAMPLE)
    failures = []
    for files, refuse in SAMPLES:
        got = bool(all_problems(files, libraries))
        if got != refuse:
            failures.append(f'local-names: {"refused sample passed" if refuse else "allowed sample refused"}: '
                            + ', '.join(path for path, _ in files))
    return failures


def check_tree(root):
    with open(os.path.join(root, 'src', 'CMakeLists.txt'), encoding='utf-8') as f:
        libraries = check_includes.parse_libraries(f.read())
    files = []
    for path, full in source_checks.source_files(root, FOLDERS):
        with open(full, encoding='utf-8', errors='replace') as f:
            files.append((path, f.read()))
    return all_problems(files, libraries)


if __name__ == '__main__':
    sys.exit(source_checks.run(sys.argv, 'check-local-names', check_samples, check_tree,
                               'file-local name(s) that meet another of its name in a batch'))
