#!/usr/bin/env python3
"""Puts the sources of one target into unity groups.

A unity build compiles several .cpp files as one, so names with internal linkage
(anonymous namespaces, file-scope statics, macros) of two files meet. Each file goes
into the first group that has room and declares none of its names.
A file that declares a class of the project's headers anew stays out of the groups.
Usage: unity_groups.py SIZE ROOT CACHE FILE... (CACHE: the header scan of this run); prints "group<TAB>file" per grouped source.
"""
import os
import re
import sys

IDENT = re.compile(r"[A-Za-z_]\w*")
KEYWORDS = {
    "const", "constexpr", "static", "inline", "extern", "volatile", "mutable", "thread_local",
    "unsigned", "signed", "int", "long", "short", "char", "bool", "double", "float", "void",
    "auto", "struct", "class", "union", "enum", "typename", "template", "operator", "return",
    "using", "namespace", "typedef", "decltype", "noexcept", "override", "final", "constinit",
}


def strip(text):
    """Drops comments, string and character literals; keeps preprocessor lines apart."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                i = n if end < 0 else end + len(m.group(1)) + 2
                out.append('""')
            else:
                out.append(c)
                i += 1
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            out.append('""')
        else:
            out.append(c)
            i += 1
    return "".join(out)


def declared(head):
    """The name a namespace-scope declaration head introduces, or None."""
    head = re.sub(r"\[\[[^\]]*\]\]", " ", head).strip()
    head = re.sub(r"^template\s*<.*?>\s*", "", head, flags=re.S)
    if not head or head.startswith(("using namespace", "namespace", "extern \"")):
        return None
    if re.match(r"[A-Z_][A-Z0-9_]*\s*\(", head):  # a macro's use, e.g. a test case
        return None
    m = re.match(r"(?:typedef\b.*?\b(\w+)\s*$)", head, re.S)
    if m:
        return m.group(1)
    m = re.match(r"using\s+(\w+)\s*=", head)
    if m:
        return m.group(1)
    m = re.match(r"(?:(?:static|inline|constexpr|const)\s+)*(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)", head)
    if m and "(" not in head.split(m.group(1), 1)[0]:
        return m.group(1)
    # a function: the identifier right before the first top-level parenthesis
    depth, cut = 0, None
    for k, ch in enumerate(head):
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth = max(0, depth - 1)
        elif ch in "(=[{" and depth == 0:
            cut = k
            break
    part = head if cut is None else head[:cut]
    if "operator" in part:
        return None
    names = [w for w in IDENT.findall(part) if w not in KEYWORDS]
    return names[-1] if names else None


def internal_names(text):
    names = set()
    for m in re.finditer(r"^\s*#\s*define\s+(\w+)", text, re.M):
        names.add("#" + m.group(1))
    text = strip(re.sub(r"^\s*#.*?(?<!\\)$", "", text, flags=re.M | re.S))
    stack = []  # 'anon', 'ns' or 'block' per open brace
    head_start = 0
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c in "{;}":
            at_ns_scope = all(s != "block" for s in stack)
            head = text[head_start:i].strip()
            if c == "{":
                m = re.search(r"\bnamespace\s*(\w*(?:::\w+)*)\s*$", head)
                if m and at_ns_scope:
                    stack.append("ns" if m.group(1) else "anon")
                else:
                    if at_ns_scope and head and ("anon" in stack or re.match(r"static\b", head)):
                        name = declared(head)
                        if name:
                            names.add(name)
                    stack.append("block")
            elif c == ";":
                if at_ns_scope and head and ("anon" in stack or re.match(r"static\b", head)):
                    name = declared(head)
                    if name:
                        names.add(name)
            else:
                if stack:
                    stack.pop()
            head_start = i + 1
        i += 1
    return names


def header_types(root):
    """Class and struct names the project's headers declare: a file that declares one of
    them itself (a stand-in of a test) would hide the real one from the files after it."""
    found = set()
    for dirpath, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
        for f in files:
            if f.endswith(".h"):
                try:
                    with open(os.path.join(dirpath, f), encoding="utf-8", errors="replace") as fh:
                        found.update(re.findall(r"^(?:class|struct)\s+(?:\w+\s+)?(\w+)\s*[:{]", fh.read(), re.M))
                except OSError:
                    pass
    return found


def main(size, root, cache, files):
    # the header scan is shared by every target of one configure run
    try:
        with open(cache, encoding="utf-8") as fh:
            shadows = set(fh.read().split())
    except OSError:
        shadows = header_types(root)
        with open(cache, "w", encoding="utf-8") as fh:
            fh.write("\n".join(sorted(shadows)))
    # First fit: each file joins the first group with room and none of its names.
    groups = []  # [names, count]
    for f in files:
        if not f.endswith((".cpp", ".cc", ".cxx")):
            continue
        try:
            with open(f, encoding="utf-8", errors="replace") as fh:
                names = internal_names(fh.read())
        except OSError:
            continue
        if names & shadows:
            continue  # compiled on its own
        for k, g in enumerate(groups):
            if g[1] < size and not (names & g[0]):
                break
        else:
            groups.append([set(), 0])
            k = len(groups) - 1
        groups[k][0] |= names
        groups[k][1] += 1
        print(f"{k}\t{f}")


if __name__ == "__main__":
    main(int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4:])
