#!/usr/bin/python3
"""Runs scripts/check_layers.py on small trees built in a temporary folder, each with its own rules."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

RULES = """\
# a tiny tree: low at the bottom, mid on it, top over both, and tests over all
low:
low/deep:   =low
mid:        low
top:        mid low
tests:      *
"""


class TreeTest(unittest.TestCase):
    """A test on a small tree in a temporary folder."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


class LayeringCheckTest(TreeTest):
    def setUp(self):
        super().setUp()
        self.write("scripts/layers.txt", RULES)
        self.write("low/Base.h", "#pragma once\n#include <vector>\n")
        self.write("low/deep/Deep.h", '#pragma once\n#include "low/Base.h"\n')
        self.write("mid/Mid.h", '#pragma once\n#include "low/Base.h"\n#include "low/deep/Deep.h"\n')
        self.write("mid/Mid.cpp", '#include "Mid.h"\n#include "third_party/json.hpp"\n')
        self.write("top/Top.cpp", '#include "mid/Mid.h"\n#include "low/Base.h"\n')
        self.write("tests/TopTest.cpp", '#include "top/Top.h"\n#include "mid/Mid.h"\n')

    def rules(self, extra):
        self.write("scripts/layers.txt", RULES + textwrap.dedent(extra))

    def run_checker(self):
        done = subprocess.run([sys.executable, CHECKER, "--root", self.root], capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()

    def assert_passes(self):
        code, out = self.run_checker()
        self.assertEqual(code, 0, out)

    def assert_fails_with(self, *lines):
        code, out = self.run_checker()
        self.assertEqual(code, 1, out)
        self.assertEqual(out[:-1], list(lines))
        self.assertRegex(out[-1], r"^layering: \d+ problems? against scripts/layers.txt$")

    def test_clean_tree_passes(self):
        # mid may include low, and so low/deep beneath it (mid/Mid.h does).
        code, out = self.run_checker()
        self.assertEqual((code, out), (0, ["layering: 8 includes in 6 files follow scripts/layers.txt"]))

    def test_planted_include_names_file_line_and_rule(self):
        self.write("low/Base.cpp", '#include "low/Base.h"\n\n  #  include "top/Top.h"\n#include <top/Top.h>\n')
        self.assert_fails_with('low/Base.cpp:3: includes "top/Top.h" (top), but low may include only: low')

    def test_rule_lists_own_folder_and_allowed_ones(self):
        self.write("mid/Bad.cpp", '#include "top/Top.h"\n')
        self.assert_fails_with('mid/Bad.cpp:1: includes "top/Top.h" (top), but mid may include only: mid low')

    def test_longest_listed_folder_gives_the_rule(self):
        # low/deep sits on low, so it may include low; low itself may not include low/deep.
        self.write("low/deep/Deep.cpp", '#include "low/Base.h"\n#include "Deep.h"\n')
        self.write("low/Base.cpp", '#include "low/deep/Deep.h"\n')
        self.assert_fails_with(
            'low/Base.cpp:1: includes "low/deep/Deep.h" (low/deep), but low may include only: low')

    def test_exact_entry_leaves_out_the_folders_beneath(self):
        self.write("low/deeper/Deeper.h", "#pragma once\n")
        self.write("low/deep/Deep.cpp", '#include "low/deeper/Deeper.h"\n')
        self.rules("low/deeper: =low\n")
        self.assert_fails_with('low/deep/Deep.cpp:1: includes "low/deeper/Deeper.h" (low/deeper), '
                               "but low/deep may include only: low/deep =low")

    def test_star_allows_any_folder(self):
        self.write("tests/LowTest.cpp", '#include "low/deep/Deep.h"\n#include "top/Top.h"\n')
        self.assert_passes()

    def test_relative_include_resolves_beside_the_file_first(self):
        # "Mid.h" beside mid/Mid.cpp is mid's own; "../top/Top.h" from mid/ is top, which mid may not include.
        self.write("top/Top.h", "#pragma once\n")
        self.write("mid/Other.cpp", '#include "Mid.h"\n#include "../top/Top.h"\n')
        self.assert_fails_with('mid/Other.cpp:2: includes "../top/Top.h" (top), but mid may include only: mid low')

    def test_include_not_beside_the_file_resolves_from_the_root(self):
        # No low/top/Top.h exists, so "top/Top.h" is the root's top/, and a generated header counts as its folder.
        self.write("low/Gen.cpp", '#include "top/records/Records.pb.h"\n')
        self.assert_fails_with(
            'low/Gen.cpp:1: includes "top/records/Records.pb.h" (top), but low may include only: low')

    def test_include_beside_the_file_wins_over_the_root(self):
        self.write("low/top/Top.h", "#pragma once\n")
        self.write("low/Local.cpp", '#include "top/Top.h"\n')
        self.assert_passes()

    def test_include_outside_the_listed_folders_is_not_checked(self):
        self.write("low/Ext.cpp", '#include "lua.h"\n#include "../../outside/X.h"\n#include "vendor/lib.h"\n')
        self.assert_passes()

    def test_exception_allows_its_include(self):
        # The path as written, or as it resolves from the root.
        self.write("low/Hook.cpp", '#include "mid/Mid.h"\n')
        self.write("low/deep/Hook.cpp", '#include "../../mid/Mid.h"\n')
        self.rules("exception: low/Hook.cpp -> mid/Mid.h  # the hook installs itself until start-up does\n"
                   "exception: low/deep/Hook.cpp -> mid/Mid.h  # likewise\n")
        self.assert_passes()

    def test_exception_allows_only_its_file_and_path(self):
        self.write("low/Hook.cpp", '#include "mid/Mid.h"\n#include "top/Top.h"\n')
        self.write("low/Other.cpp", '#include "mid/Mid.h"\n')
        self.rules("exception: low/Hook.cpp -> mid/Mid.h  # why\n")
        self.assert_fails_with('low/Hook.cpp:2: includes "top/Top.h" (top), but low may include only: low',
                               'low/Other.cpp:1: includes "mid/Mid.h" (mid), but low may include only: low')

    def test_stale_exception_is_reported(self):
        self.rules("exception: low/Hook.cpp -> mid/Mid.h  # gone since\n"
                   "exception: top/Top.cpp -> mid/Mid.h  # the rules allow it\n")
        self.assert_fails_with(
            "scripts/layers.txt:7: exception low/Hook.cpp -> mid/Mid.h matches no include; remove it",
            "scripts/layers.txt:8: exception top/Top.cpp -> mid/Mid.h is allowed by the rules; remove it")

    def test_exception_without_reason_is_refused(self):
        self.write("low/Hook.cpp", '#include "mid/Mid.h"\n')
        for line in ("exception: low/Hook.cpp -> mid/Mid.h\n", "exception: low/Hook.cpp -> mid/Mid.h  #  \n"):
            with self.subTest(line=line):
                self.rules(line)
                self.assert_fails_with("scripts/layers.txt:7: exception low/Hook.cpp -> mid/Mid.h gives no reason "
                                       "(add '# <why>')")

    def test_rules_that_include_each_other_are_refused(self):
        # Two ways round, directly and through a third folder; a folder and one beneath it are one family.
        for extra, ring in (("side:  top\nother: side\nlow/x: low\nfront: other\nback:  front side\nagain: back\n"
                             "bench: *\n", None),
                            ("a: b\nb: a\n", "a -> b -> a"),
                            ("a: b\nb: c\nc: a low\n", "a -> b -> c -> a")):
            with self.subTest(extra=extra):
                self.rules(extra)
                if ring is None:
                    self.assert_passes()
                else:
                    self.assert_fails_with(f"scripts/layers.txt: {ring} may include each other in a ring; the layers "
                                           "must stand in one order")

    def test_uncovered_file_is_reported(self):
        self.write("newfolder/New.cpp", '#include "low/Base.h"\n')
        self.write("Root.h", "#pragma once\n")
        self.assert_fails_with("no rule covers Root.h", "no rule covers newfolder/New.cpp")

    def test_unreadable_rules_are_reported(self):
        cases = {
            "top mid\n": "scripts/layers.txt:7: cannot read rule (want '<folder>: <folder> <folder> ...')",
            "exception low/A.cpp mid/Mid.h  # why\n":
                "scripts/layers.txt:7: cannot read exception (want 'exception: <file> -> <path>  # <reason>')",
            "mid: top\n": "scripts/layers.txt:7: mid has a rule already",
            "side: lwo\n": "scripts/layers.txt: side may include lwo, which names no listed folder",
            "side: =lo\n": "scripts/layers.txt: side may include =lo, which names no listed folder",
        }
        for line, message in cases.items():
            with self.subTest(line=line):
                self.rules(line)
                self.assert_fails_with(message)

    def test_build_trees_and_hidden_folders_are_not_sources(self):
        self.write("build/dev/CMakeCache.txt", "")
        self.write("build/dev/gen/Gen.h", "#pragma once\n")
        self.write(".cache/X.h", "#pragma once\n")
        self.assert_passes()

    def test_only_tracked_files_are_checked_in_a_git_tree(self):
        subprocess.run(["git", "init", "-q", self.root], check=True)
        subprocess.run(["git", "-C", self.root, "add", "."], check=True)
        self.write("newfolder/Untracked.cpp", '#include "top/Top.h"\n')
        code, out = self.run_checker()
        self.assertEqual((code, out), (0, ["layering: 8 includes in 6 files follow scripts/layers.txt"]))
        subprocess.run(["git", "-C", self.root, "add", "newfolder"], check=True)
        self.assert_fails_with("no rule covers newfolder/Untracked.cpp")


class GuideCheckTest(TreeTest):
    """The architecture guide's tree against the folders git holds."""

    TREE = """\
        # Guide

        ## The tree

        ```
        low/          the bottom
          deep/       beneath it
        top/          on it
        docs/         this guide
        ```
        """

    def setUp(self):
        super().setUp()
        for path in ("low/Base.h", "low/deep/Deep.h", "top/Top.cpp", "tests/TopTest.cpp", "bench/B.cpp"):
            self.write(path, "#pragma once\n")
        self.write("docs/architecture.md", textwrap.dedent(self.TREE))
        subprocess.run(["git", "init", "-q", self.root], check=True)
        self.track()

    def track(self):
        subprocess.run(["git", "-C", self.root, "add", "-A"], check=True)

    def run_guide(self):
        done = subprocess.run([sys.executable, CHECKER, "--root", self.root, "--guide"], capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()

    def test_matching_tree_passes(self):
        self.assertEqual(self.run_guide(), (0, ["guide: the tree of docs/architecture.md shows the 4 folders"]))

    def test_new_source_folder_and_gone_folder_are_named(self):
        os.remove(os.path.join(self.root, "top/Top.cpp"))
        self.write("mid/Mid.cpp", "\n")
        self.track()
        code, out = self.run_guide()
        self.assertEqual(code, 1)
        self.assertEqual(out, ["docs/architecture.md: the tree lacks mid/, which holds C/C++ sources",
                               "docs/architecture.md:8: the tree shows top/, which the repository does not hold",
                               "guide: 2 problems against the tree"])

    def test_unreadable_tree_lines_are_named(self):
        self.write("docs/architecture.md", textwrap.dedent(self.TREE).replace("  deep/", "   deep/"))
        code, out = self.run_guide()
        self.assertEqual(code, 1)
        self.assertEqual(out[0], "docs/architecture.md:7: cannot read 'deep/       beneath it' "
                                 "(want 'folder/' two spaces under its parent)")


if __name__ == "__main__":
    unittest.main()
