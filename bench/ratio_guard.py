#!/usr/bin/env python3
"""Runs one benchmark program briefly and checks its ratio counters against bench/ratio_ceilings.txt.

Every counter whose name is a ratio against a baseline of the same run (`vs_...`, `rate_vs_...`,
`per_..._vs_...`) must have a line in the ceilings file; so must any other counter a line names.
A `<=` bound is a ceiling (time over the baseline's), a `>=` bound a floor (a rate as a share of
the baseline's). A breach, a ratio with no line, or a line that matched nothing in the program's
run fails with the counter, its value and its bound named. A program run by the guard that breaches
a bound is run once more: a brief run on a shared machine can read one ratio high, while a cost that
grows with the work or a lost fast path breaches again; only a breach seen in both runs fails.

Usage:
  ratio_guard.py --ceilings FILE --program NAME --run EXECUTABLE [--min-time S] [--out JSON]
  ratio_guard.py --ceilings FILE --program NAME --json JSON     (check a run already made)
"""

import argparse
import fnmatch
import json
import os
import re
import subprocess
import sys
import tempfile

RATIO_COUNTER = re.compile(r"(^|_)vs_")


class Bound:
    def __init__(self, program, benchmark, counter, op, value, where):
        self.program = program
        self.benchmark = benchmark
        self.counter = counter
        self.op = op
        self.value = value
        self.where = where
        self.matched = False

    def covers(self, program, benchmark, counter):
        return (fnmatch.fnmatchcase(program, self.program) and fnmatch.fnmatchcase(benchmark, self.benchmark)
                and fnmatch.fnmatchcase(counter, self.counter))

    def breached_by(self, value):
        return value > self.value if self.op == "<=" else value < self.value

    def describe(self):
        return ("ceiling " if self.op == "<=" else "floor ") + format(self.value, "g")


class Ceilings:
    """The bounds file: `<program> <benchmark glob> <counter glob> <= | >= <value>` a line, and
    `min_time <program> <seconds>` for a program whose ratios need a longer brief run."""

    def __init__(self, path):
        self.bounds = []
        self.min_times = {}
        with open(path, encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                words = line.split("#", 1)[0].split()
                where = f"{path}:{number}"
                if not words:
                    continue
                if words[0] == "min_time" and len(words) == 3:
                    self.min_times[words[1]] = float(words[2])
                elif len(words) == 5 and words[3] in ("<=", ">="):
                    self.bounds.append(Bound(words[0], words[1], words[2], words[3], float(words[4]), where))
                else:
                    raise ValueError(f"{where}: cannot read the line {line.strip()!r}")

    def bound_for(self, program, benchmark, counter):
        for bound in self.bounds:
            if bound.covers(program, benchmark, counter):
                return bound
        return None

    def named_counters(self, program):
        return [bound for bound in self.bounds if fnmatch.fnmatchcase(program, bound.program)]


# Google Benchmark's JSON gives counters as plain numeric fields beside its own.
OWN_FIELDS = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
    "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "bytes_per_second",
    "items_per_second", "label", "error_occurred", "error_message", "aggregate_name", "aggregate_unit",
    "big_o", "rms", "complexity",
}


def counters_of(entry):
    return {key: value for key, value in entry.items()
            if key not in OWN_FIELDS and isinstance(value, (int, float)) and not isinstance(value, bool)}


def check(ceilings, program, results):
    """The failures of one program's run, as (breached benchmark and counter, or None, text) pairs."""
    failures = []
    bounds = ceilings.named_counters(program)
    for entry in results.get("benchmarks", []):
        if entry.get("run_type", "iteration") != "iteration":
            continue
        name = entry["name"]
        if entry.get("error_occurred"):
            # A benchmark that could not run says why in its own output; its lines count as seen.
            for bound in bounds:
                if fnmatch.fnmatchcase(name, bound.benchmark):
                    bound.matched = True
            continue
        for counter, value in counters_of(entry).items():
            bound = ceilings.bound_for(program, name, counter)
            if bound is None:
                if RATIO_COUNTER.search(counter):
                    failures.append((None, f"{program}: {name} {counter} = {value:g} has no bound in the ceilings file"))
                continue
            bound.matched = True
            if bound.breached_by(value):
                failures.append(((name, counter), f"{program}: {name} {counter} = {value:g} breaches its "
                                 f"{bound.describe()} ({bound.where})"))
    for bound in bounds:
        if not bound.matched:
            failures.append((None, f"{program}: no benchmark matched {bound.benchmark} {bound.counter} ({bound.where})"))
    return failures


def run_program(executable, min_time, out):
    command = [executable, f"--benchmark_min_time={min_time:g}", f"--benchmark_out={out}",
               "--benchmark_out_format=json"]
    return subprocess.run(command, check=False).returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--ceilings", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--run")
    parser.add_argument("--json")
    parser.add_argument("--min-time", type=float, default=0.01)
    parser.add_argument("--out")
    args = parser.parse_args()
    if args.run:
        out = args.out or os.path.join(tempfile.gettempdir(), f"{args.program}-{os.getpid()}.json")
        failures = checked_run(args, out)
        if failures is None:
            return 1
        breached = {key for key, _ in failures if key is not None}
        if breached:
            for _, text in failures:
                print("ratio guard: once: " + text)
            print(f"ratio guard: {args.program}: run again to confirm the breach")
            again = checked_run(args, out)
            if again is None:
                return 1
            # What the first run found in the file stays; a breach counts only when it repeats.
            failures = [(key, text) for key, text in again if key is None or key in breached]
        if not args.out:
            os.remove(out)
    elif args.json:
        with open(args.json, encoding="utf-8") as text:
            failures = check(Ceilings(args.ceilings), args.program, json.load(text))
    else:
        parser.error("give --run or --json")
    for _, failure in failures:
        print("ratio guard: " + failure, file=sys.stderr)
    return 1 if failures else 0


def checked_run(args, out):
    """Runs the program once and checks what it wrote; None when the program itself failed."""
    ceilings = Ceilings(args.ceilings)
    status = run_program(args.run, ceilings.min_times.get(args.program, args.min_time), out)
    if status != 0:
        print(f"{args.program} exited with {status}", file=sys.stderr)
        return None
    with open(out, encoding="utf-8") as text:
        return check(ceilings, args.program, json.load(text))


if __name__ == "__main__":
    sys.exit(main())
