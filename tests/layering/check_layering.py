"""Checks the source tree against the folder arrows the build states.

    check_layering.py SOURCE_DIR USES_FILE

USES_FILE has a line "folder: used folder ..." per folder of SOURCE_DIR (written by CMake from each
folder library's stated dependencies). Fails when a file includes a header of a folder its folder
does not use (directly or through the folders it uses), when the arrows form a circle, or when more
than two files lie loose at the top of SOURCE_DIR.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)


def read_uses(path):
    uses = {}
    with open(path) as f:
        for line in f:
            if ":" in line:
                folder, _, rest = line.partition(":")
                uses[folder.strip()] = set(rest.split())
    return uses


def reachable(uses, start):
    seen, todo = set(), list(uses.get(start, ()))
    while todo:
        folder = todo.pop()
        if folder not in seen:
            seen.add(folder)
            todo.extend(uses.get(folder, ()))
    return seen


def main(source_dir, uses_file):
    uses = read_uses(uses_file)
    problems = []
    for folder in uses:
        if folder in reachable(uses, folder):
            problems.append(f"the folders form a circle through {folder}")

    loose = [name for name in os.listdir(source_dir) if os.path.isfile(os.path.join(source_dir, name))]
    if len(loose) > 2:
        problems.append(f"{len(loose)} files at the top of {source_dir}: {', '.join(sorted(loose))}")

    for folder in sorted(os.listdir(source_dir)):
        path = os.path.join(source_dir, folder)
        if not os.path.isdir(path):
            continue
        if folder not in uses:
            problems.append(f"folder {folder} is not a library of the build")
            continue
        allowed = reachable(uses, folder) | {folder}
        for root, _, files in os.walk(path):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    for used in INCLUDE.findall(f.read()):
                        if used in uses and used not in allowed:
                            problems.append(f"{folder}/{name} includes {used}/, which {folder} does not use")

    for problem in problems:
        print(problem)
    print(f"{len(uses)} folders checked: " + ("layering holds" if not problems else f"{len(problems)} problems"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
