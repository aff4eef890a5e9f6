#!/usr/bin/env bash
# Runs the Google Benchmark program (build/bench/qx0z_bench) with repetitions and prints
# the median time of each benchmark, then the figures for a log at its full default
# capacity (about 9,997 QSOs) against their targets: dupe lookup and logging under 1 ms,
# sort-and-print under 1 s (the sort with a key read after every comparison as cheap as
# the terminal's, then the printed document), and the journal's: logging with the entry
# synced at an empty and a full log, the sync alone, the replay of 9,999 QSOs under 50 ms. Arguments after the first go to the
# benchmark program (--benchmark_filter=..., say).
# Usage: scripts/measure-bench.sh [QX0Z_BENCH] [BENCHMARK OPTION...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bench=${1:-$here/build/bench/qx0z_bench}
shift $(($# < 1 ? $# : 1))
[ -x "$bench" ] || { echo "measure-bench: no $bench (needs libbenchmark-dev; cmake --build build)" >&2; exit 1; }
json=$(mktemp)
log=$(mktemp)
trap 'rm -f "$json" "$log"' EXIT
# The console report and the library's banner stay out of the way unless it fails.
"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
  --benchmark_out="$json" --benchmark_out_format=json "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
python3 - "$json" <<'EOF'
import json, sys

report = json.load(open(sys.argv[1]))
to_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
median = {}
for b in report["benchmarks"]:
    if b.get("aggregate_name") == "median":
        median[b["run_name"]] = (b["real_time"] * to_ms[b["time_unit"]], b["cpu_time"] * to_ms[b["time_unit"]], b)

context = report["context"]
print(f"{context.get('host_name', '')}: {context['num_cpus']} CPUs at {context['mhz_per_cpu']} MHz,"
      f" load average {' '.join('%.2f' % x for x in context.get('load_avg', []))}")
print(f"{'benchmark (median of 5)':46} {'real':>12} {'CPU':>12}")
for name, (real, cpu, b) in median.items():
    extra = "  ".join(f"{k}={b[k]:g}" for k in ("qsos", "worked", "comparisons", "bytes") if k in b)
    print(f"{name:46} {real:9.4f} ms {cpu:9.4f} ms  {extra}")

def cpu(name):
    return median[name][1] if name in median else None

targets = [
    ("dupe lookup, call not in the log", cpu("BM_DupeLookupOfANewCall"), 1.0),
    ("dupe lookup, call worked 4 times", cpu("BM_DupeLookupOfAWorkedCall"), 1.0),
    ("logging one QSO (the record appended and counted)", cpu("BM_AppendOneQso"), 1.0),
    ("logging one QSO on the LOG screen (lookup, append, cells, list)", cpu("BM_LookUpAndLogOneQsoOnTheScreen"), 1.0),
    ("club dupe check, 30,000 club QSOs, empty own log", cpu("BM_ClubDupeCheck/0"), 1.0),
    ("club dupe check, 30,000 club QSOs, full own log", cpu("BM_ClubDupeCheck/9997"), 1.0),
    ("club index built from 30,000 stream messages", cpu("BM_ClubIndexFromStream"), None),
]
sort, print_ = cpu("BM_SortFullLog_ThrottledPollingKeyboard"), cpu("BM_PrintFullLog")
if sort is not None and print_ is not None:
    targets.append(("sort-and-print (sort polling as the terminal does, then print)", sort + print_, 1000.0))
def real(name):
    return median[name][0] if name in median else None

journal = [
    ("logging one QSO with its journal entry synced, empty log", real("BM_LogOneQsoJournaled/0/real_time"), None),
    ("logging one QSO with its journal entry synced, full log", real("BM_LogOneQsoJournaled/9997/real_time"), None),
    ("the same without a journal, full log", real("BM_LogOneQsoWithoutJournal/9997/real_time"), None),
    ("one entry appended and fdatasync'd on this disk", real("BM_AppendAndSyncOnThisDisk/real_time"), None),
    ("replay of a journal of 9,999 QSOs at start-up", cpu("BM_ReplayJournalOf9999Qsos"), 50.0),
]
for label, name in (("save", "saveFullLog"), ("load", "loadFullLog")):
    if name in median:
        targets.append((f"{label} of the full log through the file system (real time)", median[name][0], None))
def report_figures(heading, figures):
    if all(value is None for _, value, _ in figures):
        return
    print()
    print(heading)
    for label, value, limit in figures:
        if value is None:
            continue
        verdict = "" if limit is None else ("  (target < %g ms: %s)" % (limit, "met" if value < limit else "MISSED"))
        print(f"  {label}: {value:.4f} ms{verdict}")

report_figures("full default capacity:", targets)
report_figures("the journal (real time, the disk's sync included):", journal)
EOF
