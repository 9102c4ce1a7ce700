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
"$build/bench/bench_formats" --benchmark_repetitions=7 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.2 --benchmark_format=json >"$out/formats.json" 2>/dev/null
"$build/bench/bench_speed" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.2 --benchmark_format=json >"$out/speed.json" 2>/dev/null
# The IEEE formats' shortest writers and std::to_chars, repetitions
# interleaved at random so that drift of the machine falls on both alike.
"$build/bench/bench_shortest" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
  --benchmark_out="$out/shortest.json" --benchmark_out_format=json >/dev/null 2>&1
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

# Batch conversion: a million typed decimals and a million sixteen-digit hex
# lines, each read on standard input by tavolix-cli in both outputs and by
# batch_floor (std::from_chars, std::to_chars(general, 15) and the sixteen hex
# digits per line). Five interleaved rounds, as for the start-up.
python3 - "$out" <<'GEN'
import random, sys
out = sys.argv[1]
rng = random.Random(754)

def typed():
    # 1 to 17 digits, mostly without leading zeros; a ',' or '.' in most;
    # an exponent after 'E' or 'e' in a quarter; a sign in a third.
    n = rng.randint(1, 17)
    digits = "".join(rng.choice("0123456789") for _ in range(n))
    if n > 1 and digits[0] == "0" and rng.random() < 0.8:
        digits = rng.choice("123456789") + digits[1:]
    text = digits
    if n > 1 and rng.random() < 0.7:
        at = rng.randint(0, n - 1)
        text = ("0" if at == 0 else "") + digits[:at] + rng.choice(".,") + digits[at:]
    if rng.random() < 0.25:
        limit = 300 if rng.random() < 0.2 else 30
        text += rng.choice("Ee") + rng.choice(["", "-", "+", "-"]) + str(rng.randint(0, limit))
    sign = rng.random()
    return ("-" if sign < 0.3 else "+" if sign < 0.33 else "") + text

with open(f"{out}/dec.txt", "w") as f:
    f.write("".join(typed() + "\n" for _ in range(1_000_000)))
with open(f"{out}/hex.txt", "w") as f:
    f.write("".join("%016X\n" % rng.getrandbits(64) for _ in range(1_000_000)))
for kind in ("dec", "hex"):
    with open(f"{out}/{kind}.txt") as f, open(f"{out}/{kind}100k.txt", "w") as g:
        g.writelines(line for _, line in zip(range(100_000), f))
GEN
cli="$build/src/cli/tavolix-cli"
floor="$build/bench/batch_floor"
for round in 1 2 3 4 5; do
  hyperfine --warmup 1 --runs 5 --style none --export-json "$out/batch$round.json" \
    -n floor_dec "$floor dec <$out/dec.txt >/dev/null" \
    -n dec "$cli dec <$out/dec.txt >/dev/null" \
    -n json_dec "$cli --json dec <$out/dec.txt >/dev/null" \
    -n floor_hex "$floor hex <$out/hex.txt >/dev/null" \
    -n hex "$cli hex <$out/hex.txt >/dev/null" \
    -n json_hex "$cli --json hex <$out/hex.txt >/dev/null" >/dev/null 2>&1
done
# Peak memory must not grow with the input: a tenth of the lines against all.
for kind in dec hex; do
  for lines in 100k ""; do
    /usr/bin/time -f '%M' "$cli" --json "$kind" <"$out/$kind$lines.txt" 2>&1 >/dev/null | tail -n 1 \
      >"$out/rss_$kind${lines:-1m}"
  done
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
batch_rounds = [{r["command"]: r["median"] for r in json.load(open(f"{out}/batch{i}.json"))["results"]}
                for i in range(1, 6)]
batch = {name: sorted(r[name] for r in batch_rounds)[2] for name in batch_rounds[0]}
for kind in ("dec", "hex"):
    for name, what in ((kind, f"`{kind}`"), (f"json_{kind}", f"`--json {kind}`")):
        r = batch[name] / batch[f"floor_{kind}"]
        print(f"| batch {what}, 10^6 lines, vs from_chars/to_chars floor | {batch[name]*1000:.0f} ms "
              f"| {batch[f'floor_{kind}']*1000:.0f} ms | {r:.2f} | <= 1.5 | {'met' if r <= 1.5 else 'MISSED'} |")
for kind in ("dec", "hex"):
    big, small = (int(open(f"{out}/rss_{kind}{n}").read()) for n in ("1m", "100k"))
    print(f"| batch `--json {kind}` peak memory, 10^6 vs 10^5 lines | {big/1024:.1f} MiB | {small/1024:.1f} MiB "
          f"| {big/small:.2f} | | |")
formats = {b["run_name"]: b["real_time"] for b in json.load(open(f"{out}/formats.json"))["benchmarks"]
           if b.get("aggregate_name") == "median"}
for fmt, std in (("binary64", "Binary64"), ("binary32", "Binary32")):
    ours, theirs = formats[f"BM_Read_{fmt}"], formats[f"BM_FromChars_{std}"]
    r = ours / theirs
    print(f"| decimal to {fmt}, nearest, vs std::from_chars, typed | {ours:.1f} ns | {theirs:.1f} ns | {r:.2f} "
          f"| <= 1.5 | {'met' if r <= 1.5 else 'MISSED'} |")
for fmt in ("binary16", "bfloat16", "binary32", "binary64", "x87", "binary128"):
    ours, mpfr = formats[f"BM_Read_{fmt}"], formats.get(f"BM_Mpfr_{fmt}")
    theirs = f"{mpfr:.1f} ns" if mpfr else ""
    r = f"{ours / mpfr:.2f}" if mpfr else ""
    print(f"| decimal to {fmt}, nearest, vs MPFR strtofr + subnormalize, typed | {ours:.1f} ns | {theirs} | {r} | | |")
speed = {b["run_name"]: b["cpu_time"] for b in json.load(open(f"{out}/speed.json"))["benchmarks"]
         if b.get("aggregate_name") == "median"}
def versus(what, ours, theirs, target):
    if ours not in speed or theirs not in speed:
        return
    o, t = speed[ours], speed[theirs]
    r = o / t
    print(f"| {what} | {o:.0f} ns | {t:.0f} ns | {r:.2f} | <= {target} | {'met' if r <= target else 'MISSED'} |")
for corpus in ("typed", "random"):
    for fmt in ("binary16", "bfloat16", "binary32", "binary64", "x87", "binary128", "e4m3fn", "e5m2", "e2m1", "e8m0fnu"):
        versus(f"read {fmt}, {corpus}, vs MPFR", f"BM_Read_{fmt}_{corpus}", f"BM_Mpfr_{fmt}_{corpus}", 1.0)
    versus(f"read x87, {corpus}, vs strtold", f"BM_Read_x87_{corpus}", f"BM_Strtold_x87_{corpus}", 1.0)
    versus(f"read binary128, {corpus}, vs strtoflt128", f"BM_Read_binary128_{corpus}",
           f"BM_Strtoflt128_binary128_{corpus}", 1.0)
    for fmt in ("binary32", "binary64"):
        versus(f"read {fmt}, {corpus}, vs std::from_chars", f"BM_Read_{fmt}_{corpus}",
               f"BM_FromChars_{fmt}_{corpus}", 1.2)
versus("shortest x87 vs std::to_chars(long double)", "BM_Shortest_x87", "BM_ToChars_long_double_x87", 1.0)
versus("shortest binary128 vs quadmath_snprintf %.36Qg", "BM_Shortest_binary128", "BM_QuadmathSnprintf36_binary128", 1.0)
for fmt in ("binary16", "bfloat16"):
    versus(f"shortest {fmt} vs std::to_chars(float)", f"BM_Shortest_{fmt}", f"BM_ToChars_float_{fmt}", 1.0)
shortest = {b["run_name"]: b["cpu_time"] for b in json.load(open(f"{out}/shortest.json"))["benchmarks"]
            if b.get("aggregate_name") == "median"}
for fmt, reference in (("binary64", "double"), ("binary32", "float"), ("binary16", "float"), ("bfloat16", "float")):
    o, t = shortest[f"BM_ShortestWriterFor_{fmt}"], shortest[f"BM_ToChars_{fmt}"]
    r = o / t
    print(f"| shortest {fmt} into the caller's buffer vs std::to_chars({reference}) | {o:.1f} ns | {t:.1f} ns "
          f"| {r:.2f} | <= 1.0 | {'met' if r <= 1.0 else 'MISSED'} |")
versus("every digit of a binary64 vs snprintf %.767g", "BM_Exact_binary64", "BM_Snprintf767_binary64", 1.0)
versus("every digit of a binary128 subnormal vs mpfr_get_str", "BM_Exact_binary128_subnormal",
       "BM_MpfrGetStr_binary128_subnormal", 1.0)
for name in sorted(n for n in formats if n.startswith("BM_InspectView_")):
    t = formats[name] / 1000
    print(f"| read, inspect and lay out one typed decimal, {name[15:]} | {t:.2f} us | | | <= 5 us "
          f"| {'met' if t <= 5 else 'MISSED'} |")
for name in sorted(n for n in formats if n.startswith("BM_CodeTable_")):
    t = formats[name] / 1e6
    print(f"| table of every code, {name[13:]} | {t:.3f} ms | | | <= 1 ms | {'met' if t <= 1 else 'MISSED'} |")
for fmt in ("binary16", "bfloat16", "binary32", "binary64", "x87", "binary128"):
    t = formats[f"BM_Inspect_{fmt}"] / 1000
    limit = 10 if fmt in ("x87", "binary128") else 5
    print(f"| inspect of one typed decimal, {fmt} (mean over the corpus) | {t:.1f} us | | | <= {limit} us "
          f"| {'met' if t <= limit else 'MISSED'} |")
if "BM_AllFormatsRows" in formats:
    print(f"| the table of every format (18 rows) for one typed decimal | {formats['BM_AllFormatsRows'] / 1000:.1f} us "
          f"| | | | |")
PY
