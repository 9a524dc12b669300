#!/usr/bin/env python3
"""Lists the public engine functions that have no `///` contract.

    tools/check_contracts.py [--root SRC] [--groups]

Walks src/platform/**/*.h and reports every function a caller can reach (declared at namespace
scope, or in the public part of a class) that no `///` comment covers. A `///` comment covers the
declarations that follow it without a blank line between them (so `clock()` and its const twin,
or a block of counters, share one line); a `///<` at the end of the line covers that line.
Not counted: overrides (the contract is on the base), destructors, `= default` / `= delete`,
operators, the coroutine awaiter members, members defined out of their class (the declaration
is checked), `describe` (the scene-field table, whose contract TypeRegistry.h states once) and
anything in a `detail` namespace (engine internal by name).

Exit status 1 when one lacks its line (the ctest "contracts" runs this). --groups lists instead
the functions that share the line of another, for review. The parse is a light one made for this
tree's style, not a C++ parser; it reads every header in well under a second.
"""
import argparse
import pathlib
import re
import sys

KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "alignof", "alignas", "decltype",
            "static_assert", "noexcept", "requires", "explicit"}


def strip_templates(text):
    """Drops <...> groups (template arguments) so `std::function<void()> f;` is not a function."""
    out, depth = [], 0
    i = 0
    while i < len(text):
        c = text[i]
        if text.startswith("operator", i):
            return "".join(out) + text[i:]
        if c == "<":
            depth += 1
        elif c == ">" and depth:
            depth -= 1
        elif depth == 0:
            out.append(c)
        i += 1
    return "".join(out)


AWAITER = {"await_ready", "await_suspend", "await_resume"}
OWN = "\0own"  # covered by a /// line of its own
SKIP = ""  # a function that needs no line of its own (it does not break a group either)


def function_name(stmt):
    """The declared function's name; SKIP for one not counted; None for no function."""
    text = re.sub(r"\s+", " ", stmt).strip()
    text = re.sub(r"^template ?<.*?> ?(?=[A-Za-z_\[])", "", text)
    if not text or text.startswith(("using ", "typedef ", "friend ", "static_assert", "enum ",
                                    "namespace ", "class ", "struct ", "union ", "MS_", "[[")):
        if not text.startswith("[["):
            return None
        text = re.sub(r"^\[\[.*?\]\] ?", "", text)
    if "operator" in text or "~" in text.split("(")[0]:
        return SKIP
    if re.search(r"\)\s*(const\s*)?(noexcept\s*)?(override|final)\b", text) or " override" in text:
        return SKIP
    if re.search(r"=\s*(default|delete)\s*$", text):
        return SKIP
    flat = strip_templates(text)
    m = re.match(r"^[^(=]*?([A-Za-z_]\w*)\s*\(", flat)
    if not m or m.group(1) in KEYWORDS or m.group(1) == "describe":
        return None
    if m.group(1) in AWAITER:   # the language's awaiter protocol: the type's line says it all
        return SKIP
    if flat[:m.start(1)].rstrip().endswith("::"):   # a member defined out of its class
        return None
    head = flat[:m.start(1)]
    if "=" in head or "{" in head:
        return None
    return m.group(1)


class Scope:
    def __init__(self, kind, name, public):
        self.kind, self.name, self.public = kind, name, public


def scan(path):
    """Yields (line, qualified name, covered) for each public function declared in the header."""
    lines = path.read_text().split("\n")
    doc = set()        # lines that are, or end in, a /// comment
    code = []          # the header with comments and preprocessor lines blanked, line by line
    for n, line in enumerate(lines, 1):
        s = line.strip()
        if s.startswith("#"):
            code.append("")
            continue
        k = line.find("//")
        if k >= 0:
            if line[k:].startswith("///"):
                doc.add(n)
            line = line[:k]
        code.append(line)

    def covered(start, prev):
        """The name the covering /// line belongs to: this one's own, a group head's, or None."""
        n = start - 1
        while n >= 1 and lines[n - 1].strip().startswith("//"):
            if n in doc:
                return OWN
            n -= 1
        if prev is not None and prev[1] == start - 1 and prev[2] and n == start - 1:
            return prev[2]
        return None

    stack = [Scope("namespace", "", True)]
    stmt, start = [], None
    prev = None        # (start, end, covered) of the last function in the current scope
    n = 0
    text = "\n".join(code)
    i, line_no = 0, 1
    while i < len(text):
        c = text[i]
        if c == "\n":
            line_no += 1
            stmt.append(c)
            i += 1
            continue
        if c in "\"'":
            j = i + 1
            while j < len(text) and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            stmt.append(text[i:j + 1])
            i = j + 1
            continue
        if start is None and not c.isspace():
            start = line_no
        if c == ":" and stack[-1].kind == "class":
            m = re.search(r"\b(public|private|protected)\s*$", "".join(stmt))
            if m and text[i + 1] != ":":
                stack[-1].public = m.group(1) == "public"
                stmt, start = [], None
                i += 1
                continue
        if c in ";{}":
            body = "".join(stmt)
            scope = stack[-1]
            reachable = all(s.public for s in stack) and not any(
                s.kind == "namespace" and (s.name == "detail" or s.name.endswith("_detail"))
                for s in stack)
            if c == "}":
                stack.pop()
                prev = None
                stmt, start = [], None
                i += 1
                continue
            if c == "{":
                head = re.sub(r"\s+", " ", body).strip()
                m = re.match(r"^(?:template ?<.*?> ?)?(class|struct|union)\s+(\w+)[^(]*$", head)
                if head.startswith("namespace") or head.startswith("extern"):
                    stack.append(Scope("namespace", head.split()[-1] if len(head.split()) > 1
                                       else "", True))
                    prev = None
                    stmt, start = [], None
                    i += 1
                    continue
                if m:
                    stack.append(Scope("class", m.group(2), m.group(1) != "class"))
                    prev = None
                    stmt, start = [], None
                    i += 1
                    continue
                if re.match(r"^(enum|(typedef )?(class|struct) ?$)", head) or scope.kind == "block":
                    stack.append(Scope("block", "", False))
                    stmt, start = [], None
                    i += 1
                    continue
                # A function body or a brace initializer: skip to its matching brace.
                depth, j = 1, i + 1
                while j < len(text) and depth:
                    if text[j] == "{":
                        depth += 1
                    elif text[j] == "}":
                        depth -= 1
                    elif text[j] == "\n":
                        line_no += 1
                    j += 1
                i = j
                if not re.search(r"\)[^()]*$", body):   # an initializer: the statement goes on
                    stmt.append("{}")
                    continue
                c = "body"
            name = function_name(body) if body.strip() else None
            if name == SKIP and start is not None:
                head = covered(start, prev)
                prev = (start, line_no, None if head is None else ("(not counted)" if head == OWN else head))
            elif name and scope.kind != "block" and reachable and start is not None:
                end = line_no
                head = covered(start, prev)
                if head is None and end in doc and "///<" in lines[end - 1]:
                    head = OWN
                qual = "::".join([s.name for s in stack if s.kind == "class"] + [name])
                yield start, qual, head if head in (None, OWN) else head
                prev = (start, end, None if head is None else (name if head == OWN else head))
            elif body.strip():
                prev = None
            stmt, start = [], None
            if c != "body":
                i += 1
            continue
        stmt.append(c)
        i += 1


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    ap.add_argument("--root", default=str(here / "src"), help="the source tree (default: src/)")
    ap.add_argument("--groups", action="store_true",
                    help="list instead the functions covered by the line of another one above "
                         "them (for review: a group should share one contract)")
    args = ap.parse_args()
    root = pathlib.Path(args.root)
    headers = sorted((root / "platform").rglob("*.h"))
    if not headers:
        print(f"{root}/platform holds no headers: wrong --root?")
        return 1
    missing = 0
    for h in headers:
        rel = h.relative_to(root).as_posix()
        for line, name, head in scan(h):
            if args.groups:
                if head not in (None, OWN):
                    print(f"src/{rel}:{line}: {name} (under the line of {head})")
            elif head is None:
                print(f"src/{rel}:{line}: {name} has no /// contract: one line above it saying "
                      f"what it returns or does, units, lifetime, what happens on bad input")
                missing += 1
    if missing:
        print(f"{missing} public engine function(s) without a contract")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
