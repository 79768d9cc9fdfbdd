#!/usr/bin/env python3
"""Reads the JSON that a Google Benchmark program wrote (--benchmark_out) and prints each benchmark
whose own check failed (state.SkipWithError), with its message. Exits 1 if any did, or if the file
holds no benchmark. The program itself exits 0 either way.

    tools/benchmark-errors.py <program name> <its JSON output>
"""
import json
import sys


def main():
    program, path = sys.argv[1], sys.argv[2]
    with open(path, encoding="utf-8") as file:
        benchmarks = json.load(file).get("benchmarks", [])
    if not benchmarks:
        print(f"{program}: ran no benchmark")
        return 1
    failed = [b for b in benchmarks if b.get("error_occurred")]
    for benchmark in failed:
        print(f"{program}: {benchmark['name']} failed its check: {benchmark.get('error_message', '')}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
