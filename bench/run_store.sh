#!/usr/bin/env bash
# Builds the store benchmark in Release, runs every side in one process with interleaved
# repetitions on a generated 100,000-record archive whose store holds 2,000,000 value entries, and
# prints the medians:
#   the editor opening the archive to its first record with the store / without it (target at most
#   1.1), and what the store's reads at opening cost alone;
#   the statistics with the value over time / one plain read of the archive and one of the store's
#   file (target at most 1.5), with the statistics without the store and the store's read beside it.
set -euo pipefail
. "$(dirname "$0")/build_benchmark.sh"
build_benchmark bench_store
out=$(mktemp)
trap 'rm -f "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$build/bench/bench_store" --benchmark_repetitions=${REPETITIONS:-9} \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$out" 2>/dev/null
python3 - "$out" <<'PY'
import json, os, sys
runs = {b["run_name"].split("/real_time")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
ms = lambda name: runs[name]["real_time"]
print(f"load average while measuring: {os.getloadavg()[0]:.1f} on {os.cpu_count()} processors")
opened, bare = ms("EditorOpensWithStore"), ms("EditorOpensWithoutStore")
print(f"editor to its first record, with the store:     {opened:.2f} ms")
print(f"the same without a store:                       {bare:.2f} ms")
print(f"ratio: {opened / bare:.2f} (target at most 1.1)")
print(f"  the games lent and the first record's extras: {ms('StoreReadsAtOpening'):.2f} ms")
value, plain = ms("ValueOverTime"), ms("PlainReadArchiveAndStore")
print(f"statistics with the value over time:            {value:.1f} ms (store {runs['ValueOverTime']['store_mb']:.0f} MB)")
print(f"one read of the archive and one of the store:   {plain:.1f} ms")
print(f"ratio: {value / plain:.2f} (target at most 1.5)")
print(f"  the statistics without the store:             {ms('StatisticsWithoutStore'):.1f} ms")
print(f"  the store's rows read alone:                  {ms('StoreReadOnly'):.1f} ms")
PY
