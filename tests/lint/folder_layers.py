#!/usr/bin/env python3
"""The program's folders stack: a file includes only its own folder and the folders below it, so
no two folders include each other, however indirectly; and every header a file includes belongs to
a library that the file's own library links, directly or through the libraries it links.

    folder_layers.py <source folder>

Prints every include that breaks either rule and exits 1; prints the stack and exits 0 otherwise.
"""
import collections
import os
import re
import sys

# From the bottom up. A folder may include the folders of every lower row, never one of its own
# row or above: two folders of one row know nothing of each other.
LAYERS = [
    ["platform"],
    ["storage", "report", "resources", "ui"],
    ["collection"],
    ["access", "help", "exchange", "media"],
    ["lookup"],
    ["output"],
    ["search"],
    ["statistics"],
    ["editor"],
    ["shell"],
]
LEVEL = {folder: level for level, row in enumerate(LAYERS) for folder in row}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/([^"]+)"', re.MULTILINE)
TARGET_COMMAND = re.compile(r"\b(add_library|add_executable|target_link_libraries)\s*\(([^)]*)\)", re.DOTALL)
FUNCTION = re.compile(r"\bfunction\s*\((\w+)\s+(\w+)\s*\)(.*?)\bendfunction\s*\(\s*\)", re.DOTALL)
KEYWORDS = {"STATIC", "SHARED", "MODULE", "OBJECT", "INTERFACE", "PUBLIC", "PRIVATE", "EXCLUDE_FROM_ALL"}


def program_files(root):
    for folder in LEVEL:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(base, name), root)


def strip_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


def read_targets(root):
    """Each library's and executable's own files and the targets it links, from the folders'
    CMakeLists.txt."""
    files_of = collections.defaultdict(set)
    links_of = collections.defaultdict(set)
    for folder in LEVEL:
        path = os.path.join(root, folder, "CMakeLists.txt")
        if not os.path.exists(path):
            continue
        text = strip_comments(open(path, encoding="utf-8").read())
        # A function that makes a target (add_camera_module) is read as its body, once a call.
        for name, parameter, definition in FUNCTION.findall(text):
            text = FUNCTION.sub("", text)

            def expand(call, parameter=parameter, definition=definition):
                target, *rest = call.group(1).split()
                return (definition.replace("${" + parameter + "}", target).replace("${ARGN}", " ".join(rest))
                        .replace("${here}/", ""))

            text = re.sub(r"\b" + name + r"\s*\(([^)]*)\)", expand, text)
        for command, body in TARGET_COMMAND.findall(text):
            words = body.split()
            if not words or words[0].startswith("${"):
                continue
            target, rest = words[0], words[1:]
            if command == "target_link_libraries":
                links_of[target].update(w for w in rest if w not in KEYWORDS)
            else:
                links_of.setdefault(target, set())
                for word in rest:
                    if word.endswith((".h", ".cpp")):
                        files_of[target].add(os.path.normpath(os.path.join(folder, word)))
    return files_of, links_of


def closure(target, links_of):
    seen, todo = set(), [target]
    while todo:
        current = todo.pop()
        if current in seen:
            continue
        seen.add(current)
        todo.extend(links_of.get(current, ()))
    return seen


def find_cycle(edges):
    """A cycle of folders, as a list, or None."""
    state = {}

    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(edges[node]):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt, path + [nxt])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def main(root):
    files_of, links_of = read_targets(root)
    owners = collections.defaultdict(set)
    for target, files in files_of.items():
        for path in files:
            owners[path].add(target)

    faults = []
    edges = collections.defaultdict(set)
    for path in sorted(program_files(root)):
        folder = path.split(os.sep, 1)[0]
        text = open(os.path.join(root, path), encoding="utf-8", errors="replace").read()
        own_targets = owners.get(path, set())
        if not own_targets:
            faults.append(f"{path}: in no library or program of {folder}/CMakeLists.txt")
        for included_folder, name in INCLUDE.findall(text):
            if included_folder not in LEVEL:
                continue  # tests/support and the like are the tests' own
            header = os.path.normpath(os.path.join(included_folder, name))
            if included_folder != folder:
                edges[folder].add(included_folder)
                if LEVEL[included_folder] >= LEVEL[folder]:
                    faults.append(f"{path}: includes {header}, from {included_folder}/, which is not below "
                                  f"{folder}/")
            header_targets = owners.get(header)
            if not header_targets:
                faults.append(f"{path}: includes {header}, which is in no library")
                continue
            for target in own_targets:
                if not header_targets & closure(target, links_of):
                    faults.append(f"{path}: includes {header} of {', '.join(sorted(header_targets))}, "
                                  f"which {target} does not link")

    cycle = find_cycle(edges)
    if cycle:
        faults.append("the folders include each other: " + " -> ".join(cycle))
    if faults:
        print("\n".join(faults), file=sys.stderr)
        return 1
    for level in reversed(range(len(LAYERS))):
        print(" ".join(f"{f}/" for f in LAYERS[level]))
    print("no folder includes one of its own row or above; every include is within its library's links")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
