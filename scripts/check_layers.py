#!/usr/bin/python3
"""Checks every quoted #include of the tracked C/C++ files against the layer rules of scripts/layers.txt.

A file may include its own folder and the folders its rule lists; an include of any other listed folder
fails with the file, the line and the rule. Rules under which folders may include each other in a ring
(a includes b, b includes a) are refused: the layers stand in one order. The rules format is described at the top of layers.txt.
With --guide it checks instead that the tree in the architecture guide names every folder that holds
C/C++ sources (outside tests/ and bench/) and no folder that the repository does not hold.
Exit status: 0 when every include follows the rules (or the guide matches the tree), 1 otherwise.
"""

import argparse
import os
import re
import subprocess
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
RULE = re.compile(r"^([^\s:#]+)\s*:(.*)$")
EXCEPTION = re.compile(r"^exception\s*:\s*(\S+)\s*->\s*(\S+)\s*(?:#(.*))?$")
RULES_FILE = "scripts/layers.txt"
GUIDE_FILE = "docs/architecture.md"
GUIDE_HEADING = "## The tree"
GUIDE_SKIPS = ("tests/", "bench/")  # they mirror the source folders; the guide says so once


class AllowedInclude:
    """One allowed include: a file, the path it includes, why, and where the rules file says so."""

    def __init__(self, file, included, reason, line):
        self.file = file
        self.included = included
        self.reason = reason
        self.line = line
        self.matched = False
        self.needed = False


class Rules:
    def __init__(self):
        self.allowed = {}  # folder -> list of folders it may include ("*" for any)
        self.exceptions = []
        self.errors = []  # problems of the rules file itself

    @staticmethod
    def parse(text, name):
        rules = Rules()
        for number, raw in enumerate(text.splitlines(), start=1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            where = f"{name}:{number}"
            exception = EXCEPTION.match(line)
            if exception:
                file, included, reason = exception.group(1), exception.group(2), (exception.group(3) or "").strip()
                if not reason:
                    rules.errors.append(f"{where}: exception {file} -> {included} gives no reason (add '# <why>')")
                    continue
                rules.exceptions.append(AllowedInclude(norm(file), norm(included), reason, number))
                continue
            if line.startswith("exception"):
                rules.errors.append(f"{where}: cannot read exception (want 'exception: <file> -> <path>  # <reason>')")
                continue
            rule = RULE.match(line.split("#", 1)[0].strip())
            if not rule:
                rules.errors.append(f"{where}: cannot read rule (want '<folder>: <folder> <folder> ...')")
                continue
            folder = norm(rule.group(1))
            if folder in rules.allowed:
                rules.errors.append(f"{where}: {folder} has a rule already")
                continue
            rules.allowed[folder] = [f if f == "*" else ("=" if f.startswith("=") else "") + norm(f.lstrip("="))
                                     for f in rule.group(2).split()]
        for folder, allowed in rules.allowed.items():
            for other in allowed:
                if other != "*" and not rules.names_folder(other):
                    rules.errors.append(f"{name}: {folder} may include {other}, which names no listed folder")
        ring = rules.ring()
        if ring:
            rules.errors.append(f"{name}: {' -> '.join(ring)} may include each other in a ring; the layers must "
                                "stand in one order")
        return rules

    def ring(self):
        """The first ring of folders that may include each other (a folder and one beneath it aside, as a
        folder's own families are its own; a folder that may include any folder, such as tests/, stands
        above the order), as a list that starts and ends with the same folder; else None."""
        def nested(a, b):
            return a.startswith(b + "/") or b.startswith(a + "/")
        folders = sorted(self.allowed)
        above = {f: [] if "*" in self.allowed[f] else
                 [o for o in folders if o != f and not nested(f, o) and self.permits(f, o)] for f in folders}
        state = {}  # folder -> 1 while on the walk, 2 when done
        path = []

        def walk(folder):
            state[folder] = 1
            path.append(folder)
            for other in above[folder]:
                if state.get(other) == 1:
                    return path[path.index(other):] + [other]
                if other not in state:
                    found = walk(other)
                    if found:
                        return found
            path.pop()
            state[folder] = 2
            return None

        for folder in folders:
            if folder not in state:
                found = walk(folder)
                if found:
                    return found
        return None

    def names_folder(self, entry):
        """Whether an allowed entry names a listed folder ("=x": x itself; "x": x or a folder beneath it)."""
        if entry.startswith("="):
            return entry[1:] in self.allowed
        return any(f == entry or f.startswith(entry + "/") for f in self.allowed)

    def folder_of(self, path):
        """The longest listed folder that holds path, or None."""
        best = None
        for folder in self.allowed:
            if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
                best = folder
        return best

    def permits(self, rule_folder, target_folder):
        if target_folder == rule_folder:
            return True
        for other in self.allowed[rule_folder]:
            if other == "*" or target_folder == other.lstrip("=") or (
                    not other.startswith("=") and target_folder.startswith(other + "/")):
                return True
        return False

    def may_include(self, rule_folder):
        listed = [rule_folder] + [f for f in self.allowed[rule_folder] if f != rule_folder]
        return " ".join(listed)


def norm(path):
    return os.path.normpath(path.strip("/")).replace(os.sep, "/")


def repository_files(root):
    """The tracked files (repository-relative), or every file under root when git cannot say."""
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z"], capture_output=True, check=True).stdout
        return [p for p in listed.decode("utf-8", "surrogateescape").split("\0") if p]
    except (OSError, subprocess.CalledProcessError):
        paths = []
        for directory, subdirs, files in os.walk(root):
            # Hidden folders and build trees are not sources.
            subdirs[:] = sorted(d for d in subdirs if not d.startswith(".")
                                and not os.path.exists(os.path.join(directory, d, "CMakeCache.txt")))
            for f in files:
                paths.append(os.path.relpath(os.path.join(directory, f), root).replace(os.sep, "/"))
        return paths


def source_files(root):
    """The C/C++ files among the repository's files."""
    return sorted(p for p in repository_files(root)
                  if p.endswith(SOURCE_SUFFIXES) and os.path.isfile(os.path.join(root, p)))


def resolve(root, file, included):
    """The repository-relative path a quoted include names: beside the including file when it exists there,
    else from the root. None when it lies outside the root."""
    beside = norm(os.path.join(os.path.dirname(file), included))
    path = beside if os.path.isfile(os.path.join(root, beside)) else norm(included)
    if path == ".." or path.startswith("../") or os.path.isabs(path):
        return None
    return path


def check(root, rules_path):
    problems = []
    try:
        with open(rules_path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        return [f"cannot read {rules_path}: {e.strerror}"], 0, 0
    name = os.path.relpath(rules_path, root).replace(os.sep, "/")
    rules = Rules.parse(text, name)
    if rules.errors:
        return rules.errors, 0, 0
    exceptions = {}
    for e in rules.exceptions:
        exceptions.setdefault(e.file, []).append(e)

    files = source_files(root)
    checked = 0
    for file in files:
        rule_folder = rules.folder_of(file)
        if rule_folder is None:
            problems.append(f"no rule covers {file}")
            continue
        with open(os.path.join(root, file), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, start=1):
            include = INCLUDE.match(line)
            if not include:
                continue
            written = include.group(1)
            path = resolve(root, file, written)
            target = rules.folder_of(path) if path else None
            if target is None:
                continue  # third-party, system or build-tree header
            checked += 1
            allowed = rules.permits(rule_folder, target)
            for e in exceptions.get(file, []):
                if e.included in (norm(written), path):
                    e.matched = True
                    e.needed = e.needed or not allowed
                    allowed = True
            if not allowed:
                problems.append(f'{file}:{number}: includes "{written}" ({target}), '
                                f"but {rule_folder} may include only: {rules.may_include(rule_folder)}")
    for e in rules.exceptions:
        if not e.matched:
            problems.append(f"{name}:{e.line}: exception {e.file} -> {e.included} matches no include; remove it")
        elif not e.needed:
            problems.append(f"{name}:{e.line}: exception {e.file} -> {e.included} is allowed by the rules; remove it")
    return problems, checked, len(files)


def guide_tree(text, name):
    """The folders of the guide's tree (the first fenced block after its heading): one folder a line,
    written "name/", two spaces deeper than the folder holding it. Returns ({folder: line}, problems)."""
    lines = text.splitlines()
    try:
        start = lines.index(GUIDE_HEADING)
        fence = next(i for i in range(start + 1, len(lines)) if lines[i].startswith("```"))
    except (ValueError, StopIteration):
        return {}, [f"{name}: no tree (a fenced block after '{GUIDE_HEADING}')"]
    folders, problems, stack = {}, [], []
    for number in range(fence + 2, len(lines) + 1):
        line = lines[number - 1]
        if line.startswith("```"):
            return folders, problems
        if not line.strip():
            continue
        indent = len(line) - len(line.lstrip(" "))
        word = line.split()[0]
        if indent % 2 or indent // 2 > len(stack) or not word.endswith("/"):
            problems.append(f"{name}:{number}: cannot read '{line.strip()}' (want 'folder/' two spaces under its parent)")
            continue
        stack[indent // 2:] = [word.rstrip("/")]
        folders["/".join(stack)] = number
    return folders, problems + [f"{name}: the tree's block is not closed"]


def check_guide(root, guide_path):
    name = os.path.relpath(guide_path, root).replace(os.sep, "/")
    try:
        with open(guide_path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        return [f"cannot read {name}: {e.strerror}"], 0
    folders, problems = guide_tree(text, name)
    tracked = repository_files(root)
    held = set()
    for path in tracked:
        parts = path.split("/")[:-1]
        held.update("/".join(parts[:i]) for i in range(1, len(parts) + 1))
    with_sources = sorted({os.path.dirname(p) for p in tracked if p.endswith(SOURCE_SUFFIXES)
                           and os.path.dirname(p) and not p.startswith(GUIDE_SKIPS)})
    for folder in with_sources:
        if folder not in folders:
            problems.append(f"{name}: the tree lacks {folder}/, which holds C/C++ sources")
    for folder, number in folders.items():
        if folder not in held:
            problems.append(f"{name}:{number}: the tree shows {folder}/, which the repository does not hold")
    return problems, len(folders)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the repository root (default: this script's)")
    parser.add_argument("--rules", help=f"the rules file (default: <root>/{RULES_FILE})")
    parser.add_argument("--guide", nargs="?", const=GUIDE_FILE, metavar="PATH",
                        help=f"check the architecture guide's tree instead (default: <root>/{GUIDE_FILE})")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    if args.guide:
        guide = os.path.join(root, args.guide)
        problems, shown = check_guide(root, guide)
        for p in problems:
            print(p)
        if problems:
            print(f"guide: {len(problems)} problem{'s' if len(problems) != 1 else ''} against the tree")
            return 1
        print(f"guide: the tree of {args.guide} shows the {shown} folders")
        return 0
    rules_path = args.rules or os.path.join(root, RULES_FILE)
    problems, checked, files = check(root, rules_path)
    name = os.path.relpath(rules_path, root).replace(os.sep, "/")
    if problems:
        for p in problems:
            print(p)
        print(f"layering: {len(problems)} problem{'s' if len(problems) != 1 else ''} against {name}")
        return 1
    print(f"layering: {checked} includes in {files} files follow {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
