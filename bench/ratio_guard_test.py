#!/usr/bin/env python3
"""The ratio guard on planted benchmark runs: a slow path fails naming the counter, its value and
its bound; a run within its bounds passes."""

import json
import os
import stat
import subprocess
import sys
import tempfile
import textwrap
import unittest

GUARD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ratio_guard.py")

CEILINGS = """\
min_time prog 0.25
prog   Frame/1024   vs_memcpy   <= 8    # goal 4
prog   Frame/*      vs_memcpy   <= 6
prog   Send/*       rate_vs_*   >= 0.4
prog   Cycles       grown_KiB   <= 2048
"""


def entry(name, **counters):
    return dict({"name": name, "run_name": name, "run_type": "iteration", "iterations": 10, "real_time": 1.0,
                 "cpu_time": 1.0, "time_unit": "ns", "items_per_second": 1e6}, **counters)


def within_bounds():
    return [entry("Memcpy/1024", bytes_per_second=1e9), entry("Frame/1024", vs_memcpy=5.2),
            entry("Frame/65536", vs_memcpy=2.1), entry("Send/64", rate_vs_batching=0.9),
            entry("Cycles", grown_KiB=12.0)]


class RatioGuardTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.ceilings = os.path.join(self.folder.name, "ceilings.txt")
        with open(self.ceilings, "w", encoding="utf-8") as out:
            out.write(CEILINGS)

    def tearDown(self):
        self.folder.cleanup()

    def guard(self, benchmarks):
        path = os.path.join(self.folder.name, "run.json")
        with open(path, "w", encoding="utf-8") as out:
            json.dump({"context": {}, "benchmarks": benchmarks}, out)
        done = subprocess.run([sys.executable, GUARD, "--ceilings", self.ceilings, "--program", "prog", "--json", path],
                              capture_output=True, text=True, check=False)
        return done.returncode, done.stderr

    def replaced(self, name, **counters):
        return [entry(name, **counters) if item["name"] == name else item for item in within_bounds()]

    def test_a_run_within_its_bounds_passes(self):
        self.assertEqual(self.guard(within_bounds()), (0, ""))

    def test_each_breach_fails_naming_the_counter_its_value_and_its_bound(self):
        cases = [
            # A lost fast path: the 1 KiB frame at ten times the memcpy.
            (self.replaced("Frame/1024", vs_memcpy=41.5), "prog: Frame/1024 vs_memcpy = 41.5 breaches its ceiling 8"),
            # The first matching line holds: 7 passes the 1 KiB line but not the sizes above it.
            (self.replaced("Frame/65536", vs_memcpy=7), "prog: Frame/65536 vs_memcpy = 7 breaches its ceiling 6"),
            (self.replaced("Send/64", rate_vs_batching=0.31), "prog: Send/64 rate_vs_batching = 0.31 breaches its floor 0.4"),
            (self.replaced("Cycles", grown_KiB=4100), "prog: Cycles grown_KiB = 4100 breaches its ceiling 2048"),
            (within_bounds() + [entry("Lookup/20000", vs_find=1.2)],
             "prog: Lookup/20000 vs_find = 1.2 has no bound in the ceilings file"),
            ([item for item in within_bounds() if item["name"] != "Cycles"], "prog: no benchmark matched Cycles grown_KiB"),
        ]
        for benchmarks, message in cases:
            with self.subTest(message):
                status, errors = self.guard(benchmarks)
                self.assertEqual(status, 1)
                self.assertIn("ratio guard: " + message, errors)

    def test_a_benchmark_that_could_not_run_is_not_read(self):
        benchmarks = self.replaced("Frame/1024", vs_memcpy=0.0, error_occurred=True, error_message="connect failed")
        self.assertEqual(self.guard(benchmarks), (0, ""))

    def run_stand_in(self, runs):
        """Runs the guard over a stand-in benchmark program that writes the planted JSON of its
        first, second ... run where --benchmark_out says, and records the min time it was given."""
        program = os.path.join(self.folder.name, "prog")
        count = os.path.join(self.folder.name, "count")
        with open(program, "w", encoding="utf-8") as out:
            out.write(textwrap.dedent(f"""\
                #!{sys.executable}
                import json, os, sys
                args = dict(arg[2:].split("=", 1) for arg in sys.argv[1:])
                runs = {runs!r}
                done = int(open({count!r}).read()) if os.path.exists({count!r}) else 0
                open({count!r}, "w").write(str(done + 1))
                with open(args["benchmark_out"], "w") as out:
                    json.dump({{"benchmarks": runs[min(done, len(runs) - 1)]}}, out)
                print("min_time", args["benchmark_min_time"])
                """))
        os.chmod(program, os.stat(program).st_mode | stat.S_IXUSR)
        out = os.path.join(self.folder.name, "prog.json")
        done = subprocess.run([sys.executable, GUARD, "--ceilings", self.ceilings, "--program", "prog", "--run", program,
                               "--min-time", "0.01", "--out", out], capture_output=True, text=True, check=False)
        with open(count, encoding="utf-8") as text:
            return done, int(text.read())

    def test_a_run_checks_what_the_program_wrote_at_the_programs_min_time(self):
        done, runs = self.run_stand_in([self.replaced("Frame/1024", vs_memcpy=41.5)])
        self.assertEqual(done.returncode, 1)
        self.assertEqual(runs, 2, "a breach is run again before it fails")
        self.assertIn("min_time 0.25", done.stdout)
        self.assertIn("ratio guard: prog: Frame/1024 vs_memcpy = 41.5 breaches its ceiling 8", done.stderr)

    def test_a_breach_that_does_not_repeat_passes(self):
        done, runs = self.run_stand_in([self.replaced("Frame/1024", vs_memcpy=9), within_bounds()])
        self.assertEqual((done.returncode, runs, done.stderr), (0, 2, ""))
        self.assertIn("ratio guard: once: prog: Frame/1024 vs_memcpy = 9 breaches its ceiling 8", done.stdout)

    def test_a_run_within_its_bounds_runs_once(self):
        done, runs = self.run_stand_in([within_bounds()])
        self.assertEqual((done.returncode, runs, done.stderr), (0, 1, ""))


if __name__ == "__main__":
    unittest.main()
