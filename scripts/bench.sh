#!/usr/bin/env bash
# Runs every benchmark on this machine and prints the table of medians and
# ratios that BENCHMARKS.md holds. Usage: scripts/bench.sh [build-dir]
# (Close other work first: the figures are only as quiet as the machine.)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}

scripts/install-deps.sh
missing=()
for tool in hyperfine python3; do command -v "$tool" >/dev/null || missing+=("$tool"); done
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVOLIX_BUILD_BENCH=ON -DTAVOLIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel >/dev/null
export QT_QPA_PLATFORM=offscreen
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$build/bench/bench_engine" --benchmark_repetitions=7 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.2 --benchmark_format=json >"$out/engine.json" 2>/dev/null
"$build/bench/bench_keystroke" 20000 >"$out/keystroke.txt" 2>/dev/null
# Five short rounds, each timing both programs, so that drift of this shared
# machine falls on both alike; the table takes the median of the rounds.
for round in 1 2 3 4 5; do
  hyperfine -N --warmup 3 --runs 15 --style none --export-json "$out/start$round.json" \
    "$build/bench/start_bare" "$build/bench/start_tavolix" >/dev/null 2>&1
done
for program in start_bare start_tavolix; do
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f '%M' "$build/bench/$program" 2>&1 >/dev/null | tail -n 1
  done | sort -n | sed -n 3p >"$out/$program.rss"
done

python3 - "$out" <<'PY'
import json, platform, subprocess, sys, datetime
out = sys.argv[1]
engine = {b["run_name"]: b["real_time"] for b in json.load(open(f"{out}/engine.json"))["benchmarks"]
          if b.get("aggregate_name") == "median"}
keys = {line.split()[0]: float(line.split()[1].split("=")[1]) for line in open(f"{out}/keystroke.txt")}
rounds = [{r["command"].rsplit("/", 1)[-1]: r["median"] for r in json.load(open(f"{out}/start{i}.json"))["results"]}
          for i in range(1, 6)]
start = {p: sorted(r[p] for r in rounds)[2] for p in ("start_bare", "start_tavolix")}
rss = {p: int(open(f"{out}/{p}.rss").read()) for p in ("start_bare", "start_tavolix")}
cpu = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")), platform.machine())
cxx = subprocess.run(["c++", "--version"], capture_output=True, text=True).stdout.splitlines()[0]

def ns(name): return engine[f"BM_{name}"]
rows = []
def ratio(what, ours, theirs, target=None):
    r = ns(ours) / ns(theirs)
    verdict = "" if target is None else ("met" if r < target else "MISSED")
    rows.append((what, f"{ns(ours):.1f} ns", f"{ns(theirs):.1f} ns", f"{r:.2f}", f"< {target}" if target else "", verdict))

print(f"Machine: {cpu}, {platform.machine()}; compiler: {cxx}; date: {datetime.date.today()}\n")
print("| Comparison | Ours | Theirs | Ratio | Target | |")
print("|---|---|---|---|---|---|")
ratio("rendering vs std::to_chars(general, 15), random bits", "Render_FormatDEC_Random", "Render_ToChars15_Random", 1.0)
ratio("rendering vs snprintf(\"%.15g\"), random bits", "Render_FormatDEC_Random", "Render_Snprintf15_Random")
ratio("rendering vs std::to_chars(general, 15), [0, 1)", "Render_FormatDEC_Unit", "Render_ToChars15_Unit")
ratio("rendering vs snprintf(\"%.15g\"), [0, 1)", "Render_FormatDEC_Unit", "Render_Snprintf15_Unit")
if "BM_Render_X87_Random" in engine:
    ratio("rendering vs the same steps on x87 long double", "Render_FormatDEC_Random", "Render_X87_Random")
    ratio("reader vs the same steps on x87 long double, typed", "Read_ParseDEC_Typed", "Read_X87_Typed", 1.5)
    ratio("reader vs the same steps on x87 long double, worst", "Read_ParseDEC_Worst", "Read_X87_Worst")
ratio("reader vs std::from_chars, typed", "Read_ParseDEC_Typed", "Read_FromChars_Typed", 3.0)
ratio("reader vs strtod, typed", "Read_ParseDEC_Typed", "Read_Strtod_Typed")
ratio("reader vs std::from_chars, worst cases", "Read_ParseDEC_Worst", "Read_FromChars_Worst")
for what, ours, theirs, r, target, verdict in rows:
    print(f"| {what} | {ours} | {theirs} | {r} | {target} | {verdict} |")
print(f"| encoder, random bits | {ns('Encode_Random'):.1f} ns | | | | |")
print(f"| decoder and descriptions, random bits | {ns('Describe_Random'):.1f} ns | | | | |")
k = keys["any_keystroke"]
print(f"| one keystroke's reaction, median of all kinds | {k:.1f} us | | | < 50 us | {'met' if k < 50 else 'MISSED'} |")
for kind in ("hex_accepted", "hex_rejected", "dec_accepted", "dec_rejected"):
    print(f"| keystroke, {kind.replace('_', ' ')} | {keys[kind]:.1f} us | | | | |")
s = start["start_tavolix"] / start["start_bare"]
print(f"| start to idle vs bare Qt window | {start['start_tavolix']*1000:.1f} ms | {start['start_bare']*1000:.1f} ms | {s:.2f} | < 1.1 | {'met' if s < 1.1 else 'MISSED'} |")
m = rss["start_tavolix"] / rss["start_bare"]
print(f"| peak memory vs bare Qt window | {rss['start_tavolix']/1024:.1f} MiB | {rss['start_bare']/1024:.1f} MiB | {m:.2f} | < 1.1 | {'met' if m < 1.1 else 'MISSED'} |")
PY
