#!/usr/bin/env bash
# Captures what users see -- tavolix-cli's standard output, standard error and
# exit status, the windows' usage texts, and the WebAssembly module's answers
# through web/module/tavolix.mjs -- over a fixed corpus of invocations, one
# file per case. Run it on two builds and compare the folders:
#
#   scripts/output-corpus.sh build /tmp/corpus-before
#   ... change the code, rebuild ...
#   scripts/output-corpus.sh build /tmp/corpus-after
#   diff -r /tmp/corpus-before /tmp/corpus-after
#
# Usage: scripts/output-corpus.sh BUILD_DIR OUT_DIR
#   BUILD_DIR  a build folder (src/cli/tavolix-cli; src/app/tavolix and
#              src/app/tavolix-inspector if the window was built;
#              web/module-build/web/module/tavolix.wasm if the page was built)
#   OUT_DIR    emptied first, then filled:
#              cli/GROUP/NNNN-ARGS.txt  one invocation: its arguments, then
#                                       its stdout, stderr and exit status
#              stdin/NAME               the standard inputs the cases read
#              window/NNNN-ARGS.txt     the window programs' usage texts
#              web/GROUP.txt            the module's answers, one per request
# Environment: TAVOLIX_CLI, TAVOLIX_WASM, TAVOLIX_MJS override the programs'
# paths (TAVOLIX_MJS defaults to this tree's web/module/tavolix.mjs);
# CORPUS_NO_WEB=1 skips the module, CORPUS_NO_WINDOW=1 the window programs.
#
# Everything runs under LC_ALL=C (decimal point '.') unless a case sets a
# locale of its own, so that two runs on one machine give the same bytes.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR OUT_DIR" >&2
  exit 2
fi
BUILD=$(cd "$1" && pwd)
OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
CLI=${TAVOLIX_CLI:-$BUILD/src/cli/tavolix-cli}
WINDOW_APP=$BUILD/src/app/tavolix
INSPECTOR_APP=$BUILD/src/app/tavolix-inspector
WASM=${TAVOLIX_WASM:-$BUILD/web/module-build/web/module/tavolix.wasm}
MJS=${TAVOLIX_MJS:-$HERE/../web/module/tavolix.mjs}

[ -x "$CLI" ] || { echo "$0: no tavolix-cli at $CLI" >&2; exit 2; }

export LC_ALL=C
unset LANG LANGUAGE LC_NUMERIC DISPLAY WAYLAND_DISPLAY || true
export TZ=UTC
START=$SECONDS

rm -rf "$OUT"
mkdir -p "$OUT/cli" "$OUT/stdin"
OUT=$(cd "$OUT" && pwd)
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# ---------------------------------------------------------------------------
# The case runner.

declare -A COUNT=()
CASES=0
STDIN=/dev/null      # the standard input of the next case
STDIN_NAME=""        # its name under stdin/, recorded in the case's file
CASE_ENV=()          # NAME=VALUE settings of the next case

# next_file DIR GROUP ARGS...: sets FILE to DIR/GROUP/NNNN-SLUG.txt.
next_file() {
  local dir=$1 group=$2
  shift 2
  local n=$((${COUNT[$dir/$group]:-0} + 1))
  COUNT[$dir/$group]=$n
  [ "$n" -eq 1 ] && mkdir -p "$OUT/$dir/$group"
  local slug="$*"
  slug=${slug// /_}
  slug=${slug//[^A-Za-z0-9.,=+_-]/@}
  slug=${slug:0:60}
  [ -n "$slug" ] || slug=none
  printf -v FILE '%s/%s/%s/%04d-%s.txt' "$OUT" "$dir" "$group" "$n" "$slug"
}

# execute NAME PROGRAM ARGS...: runs one case into $FILE, the program shown
# under NAME (as argv[0] too).
execute() {
  local name=$1 program=$2
  shift 2
  local rc=0 quoted=""
  [ $# -gt 0 ] && printf -v quoted ' %q' "$@"
  {
    [ ${#CASE_ENV[@]} -gt 0 ] && printf 'env: %s\n' "${CASE_ENV[*]}"
    [ -n "$STDIN_NAME" ] && printf 'stdin: %s\n' "$STDIN_NAME"
    printf '$ %s%s\n--- stdout\n' "$name" "$quoted"
    if [ ${#CASE_ENV[@]} -gt 0 ]; then
      (export "${CASE_ENV[@]}"; exec -a "$name" "$program" "$@") <"$STDIN" 2>"$TMP/err" || rc=$?
    else
      (exec -a "$name" "$program" "$@") <"$STDIN" 2>"$TMP/err" || rc=$?
    fi
    printf -- '--- stderr\n'
    cat "$TMP/err"
    printf -- '--- exit %d\n' "$rc"
  } >"$FILE"
  CASES=$((CASES + 1))
}

# cli GROUP ARGS...: tavolix-cli ARGS, standard input from $STDIN.
cli() {
  local group=$1
  shift
  next_file cli "$group" "$@"
  execute tavolix-cli "$CLI" "$@"
}

# cli_stdin GROUP NAME ARGS...: tavolix-cli ARGS reading stdin/NAME.
cli_stdin() {
  local group=$1 name=$2
  shift 2
  STDIN=$OUT/stdin/$name STDIN_NAME=$name
  cli "$group" "$@"
  STDIN=/dev/null STDIN_NAME=""
}

# cli_env GROUP NAME=VALUE ARGS...: tavolix-cli ARGS with one setting.
cli_env() {
  local group=$1
  CASE_ENV=("$2")
  shift 2
  cli "$group" "$@"
  CASE_ENV=()
}

# stdin_file NAME: the text of printf '%b' ARGS joined by nothing, as stdin/NAME.
stdin_file() {
  local name=$1
  shift
  printf '%b' "$@" >"$OUT/stdin/$name"
}

# A fixed pseudo-random sequence (a 48-bit linear congruential generator),
# the same on every machine.
RNG=20261214
rand() {  # sets R to the next 31-bit number
  RNG=$(((RNG * 25214903917 + 11) & 0xFFFFFFFFFFFF))
  R=$((RNG >> 17))
}
rand_hex16() {  # sets H to 16 random hex digits
  local a b
  rand; a=$R
  rand; b=$R
  rand
  printf -v H '%08X%08X' $(((a << 1 | (R & 1)) & 0xFFFFFFFF)) $(((b << 1 | (R >> 1 & 1)) & 0xFFFFFFFF))
}

# ---------------------------------------------------------------------------
# The formats.

PRESETS=(binary16 bfloat16 tf32 binary32 binary64 x87 binary128
         e4m3fn e5m2 e4m3fnuz e5m2fnuz e4m3b11fnuz e4m3 e3m4
         e2m3 e3m2 e2m1 e8m0fnu)
ALIASES=(half single double extended quad tensorfloat32
         float8_e4m3fn float8_e5m2 float8_e4m3fnuz float8_e5m2fnuz float8_e4m3b11fnuz float8_e4m3 float8_e3m4
         float6_e2m3fn float6_e3m2fn float4_e2m1fn float8_e8m0fnu)
# Described formats: those that name a preset, and others.
DESCRIBED=(e5m10 "e4m3,bias=8,nan=negzero" e8m7 "e8m10,container=32" e11m52 e15m112
           e3m3 e6m9fnuz e2m5fn e5m3fnu "e4m3,container=16" "e5m2,subnormals=no" "e4m3,sign=no"
           e15m64 e1m1 e10m20 e3m4b2fnuz "e5m2,nan=allones" "e2m1,container=8" "e4m4,nan=none"
           "e3m2,bias=-2" e11m52fn)
FORMATS=("${PRESETS[@]}" "${DESCRIBED[@]}")
# Formats with a table of every code (at most 8 bits).
NARROW=(e4m3fn e5m2 e4m3fnuz e5m2fnuz e4m3b11fnuz e4m3 e3m4 e2m3 e3m2 e2m1 e8m0fnu
        "e4m3,bias=8,nan=negzero" e3m3 e2m5fn e5m3fnu "e5m2,subnormals=no" "e4m3,sign=no"
        e1m1 e3m4b2fnuz "e5m2,nan=allones" "e2m1,container=8" "e3m2,bias=-2")
# The hex digits of each format's pattern.
declare -A WIDTH=(
  [binary16]=4 [bfloat16]=4 [tf32]=8 [binary32]=8 [binary64]=16 [x87]=20 [binary128]=32
  [e4m3fn]=2 [e5m2]=2 [e4m3fnuz]=2 [e5m2fnuz]=2 [e4m3b11fnuz]=2 [e4m3]=2 [e3m4]=2
  [e2m3]=2 [e3m2]=2 [e2m1]=1 [e8m0fnu]=2
  [e5m10]=4 ["e4m3,bias=8,nan=negzero"]=2 [e8m7]=4 ["e8m10,container=32"]=8 [e11m52]=16 [e15m112]=32
  [e3m3]=2 [e6m9fnuz]=4 [e2m5fn]=2 [e5m3fnu]=2 ["e4m3,container=16"]=4 ["e5m2,subnormals=no"]=2
  ["e4m3,sign=no"]=2 [e15m64]=20 [e1m1]=1 [e10m20]=8 [e3m4b2fnuz]=2 ["e5m2,nan=allones"]=2
  ["e2m1,container=8"]=2 ["e4m4,nan=none"]=3 ["e3m2,bias=-2"]=2 [e11m52fn]=16)
# Patterns of particular meaning, by format.
declare -A SPECIAL=(
  [binary16]="3C00 7BFF 7C00 FC00 7E00 7D00 7E01 FE00 0001 03FF 0400 8001 3555 C000"
  [bfloat16]="3F80 7F7F 7F80 FF80 7FC0 7F81 FFC0 0001 007F 0080 3DCD"
  [tf32]="3F800000 7F7FE000 7F800000 FF800000 7FC00000 7F802000 00002000 007FE000 3F800001 00001FFF 3DCCC000"
  [binary32]="3F800000 7F7FFFFF 7F800000 FF800000 7FC00000 7F800001 7FBFFFFF FFC00000 00000001 007FFFFF 00800000 3DCCCCCD 80000001"
  [binary64]="3FF0000000000000 7FEFFFFFFFFFFFFF 7FF0000000000000 FFF0000000000000 7FF8000000000000 7FF0000000000001 7FF4000000000000 FFF8000000000000 0000000000000001 000FFFFFFFFFFFFF 0010000000000000 3FB999999999999A 8000000000000001 7FE1CCF385EBC8A0"
  [x87]="3FFF8000000000000000 7FFE FFFFFFFFFFFFFFFF 7FFF8000000000000000 FFFF8000000000000000 7FFFC000000000000000 7FFFA000000000000000 7FFF0000000000000000 7FFF4000000000000000 3FFF0000000000000000 00008000000000000000 0000C000000000000000 00000000000000000001 00007FFFFFFFFFFFFFFF FFFFC000000000000000 3FFBCCCCCCCCCCCCCCCD"
  [binary128]="3FFF0000000000000000000000000000 7FFEFFFFFFFFFFFFFFFFFFFFFFFFFFFF 7FFF0000000000000000000000000000 FFFF0000000000000000000000000000 7FFF8000000000000000000000000000 7FFF0000000000000000000000000001 7FFF4000000000000000000000000000 00000000000000000000000000000001 0000FFFFFFFFFFFFFFFFFFFFFFFFFFFF 00010000000000000000000000000000 3FFB999999999999999999999999999A"
  [e8m0fnu]="0x00 0x01 0x7F 0x80 0xFE 0xFF"
  [e15m64]="3FFF0000000000000000 7FFF0000000000000000 7FFF8000000000000000 00000000000000000001"
  [e10m20]="1FF00000 3FF00000 7FF00000 7FF80000 00000001"
  ["e4m4,nan=none"]="070 1FF 0FF 100 001"
)

# The hex digits of a format's width: zeros, the sign alone, all ones but the
# sign, all ones, the smallest code, in both cases, with 0x, one digit too
# many and one too few.
width_patterns() {  # F: sets P to the list
  local w=${WIDTH[$1]} z o f
  printf -v z '%*s' "$w" ""
  z=${z// /0}
  o=${z//0/F}
  f=${z:1}
  P=("0x$z" "0x8${f}" "0x7${o:1}" "0x$o" "0x${f}1" "0x${o,,}")
  if [ "$w" -gt 2 ]; then
    P+=("$z" "8${f}" "7${o:1}" "$o" "${f}1" "${o,,}" "0X${f}1")
  else
    P+=("$z" "${f}1")   # without 0x: decimal numbers
  fi
  P+=("0x${z}0" "${z}0" "1${z}")
  [ "$w" -gt 1 ] && P+=("0x${z:1}" "${z:1}")
  true
}

# ---------------------------------------------------------------------------
# Inputs.

DECIMALS=(0 -0 0.0 -0.0 1 -1 0.1 -0.1 0.5 1.5 -2.5 2 3 10 100 0.3 0.2 1e1 1E-1 1,5 -1,5e3
          3.14159265358979323846264338327950288419716939937510582097494459230781640628620899862803482534211706798
          0.1000000000000000055511151231257827021181583404541015625
          123456789012345678901234567890 -98765.4321e-20 1e23 9007199254740993 4.25 4.75 5.5
          240 448 464 465 480 57344 61440 65504 65519 65520 65536 70000 1e10 3.4028235e38 3.4028236e38
          1e39 1e300 1.7976931348623157e308 1.7976931348623158e308 1.8e308 1e309 1e4932 1.2e4932 1e5000
          -1e5000 1e100000 1e-1 1e-3 1e-5 6e-8 5.9604644775390625e-8 2.98e-8 1e-8 1e-10 1e-38 1.17549435e-38
          1e-40 1.4e-45 7e-46 2.2250738585072014e-308 2.2250738585072011e-308 4.9406564584124654e-324
          2.4703282292062327e-324 2.4703282292062328e-324 1e-320 1e-400 3.6e-4951 1e-4950 1e-4966 1e-5000
          -1e-5000 1e-100000 0.015625 0.001953125 0.0009765625 7.5 6 28 15.5 30 2.5e-1 00001.2500 .5 5. -.5e1
          +7 +-5 -+5 1e 1e+ 1e- 1.2.3 1,2,3 "1 2" " 1" "1 " "" " " abc inf nan NaN Infinity -inf
          "--5" - + . , e5 1_000 0x 0xg 0x1.8 0x1p 1e99999999999999999999 $'\xef\xbc\x91' $'\xff\xfe' $'1\t2')
HEXFLOATS=(0x1.8p+3 -0X.Cp-1 0x1p0 0x1p-1 0x.8p1 0xAp0 0x1.fffffffffffffp+1023 0x1.fffffffffffff8p+1023
           0x1p+1024 0x1p-1074 0x1p-1075 0x1.000001p-1075 0x1p-149 0x1p-16494 0x1p+16384 0x1.ffep+15 0x1.ffcp+15
           0x1.cp+8 0x1.ep+8 0x1p-9 0x1p-127 0x1p+127 0x1.8p-3 -0x0p0 0x0.0000000000001p-1022 0x1.23456789abcdefp+10
           0x1P+3 0x1.p1 0x.p1 0x1.8q 0xp1)
C_LITERALS=(0.1f 0.1F 1.5f16 1.5F16 2L 2l 1q 1Q 0.1L 0.1q 1e40f 1e-50f 3.4e38f 3.5e38f 65520f16 65504f16
            1e-8f16 0x1.8p1f 0x1.8p1f16 0x1p-16494q -0.0f 1e4933L 0.1d 0.1ff 1f 1.f .5f 0x1p0L)

# ---------------------------------------------------------------------------
# 1. inspect: every format with every kind of input, one case each, plain
#    and --json.

CORE=(0 -0 0.1 -0.1 1 1.5 -2.5 3.14159265358979323846264338327950288419716939937510582097494459230781640628620899862803482534211706798
      4.25 465 65520 1e39 1e309 1e5000 -1e5000 1e-5 1e-10 1e-40 5e-324 1e-400 3.6e-4951 1e-5000 -1e-5000
      0x1.8p+3 0x1p-1074 0.1f 1.5f16 2L 1q abc "")
for f in "${FORMATS[@]}"; do
  g=inspect-${f//[,=]/_}
  width_patterns "$f"
  special=()
  [ -n "${SPECIAL[$f]:-}" ] && read -r -a special <<<"${SPECIAL[$f]}"
  for t in "${CORE[@]}" "${P[@]:0:6}" "${special[@]}"; do
    cli "$g" inspect --format "$f" -- "$t"
  done
  # Every kind of input, many to an invocation, plain and as JSON lines.
  for kind in DECIMALS HEXFLOATS C_LITERALS PATTERNS; do
    if [ $kind = PATTERNS ]; then
      inputs=("${P[@]}" "${special[@]}")
    else
      declare -n list=$kind
      inputs=("${list[@]}")
      unset -n list
    fi
    cli "$g" inspect --format "$f" -- "${inputs[@]}"
    cli "$g" --json inspect --format "$f" -- "${inputs[@]}"
  done
done

# Every code of the narrow formats, plain and JSON, in one invocation each.
for f in "${NARROW[@]}"; do
  w=${WIDTH[$f]}
  n=$((w == 1 ? 16 : 256))
  codes=()
  for ((c = 0; c < n; c++)); do printf -v h '0x%0*X' "$w" "$c"; codes+=("$h"); done
  cli every-code inspect --format "$f" "${codes[@]}"
  cli every-code --json inspect --format "$f" "${codes[@]}"
done

# Every 257th binary16 and bfloat16 pattern.
for f in binary16 bfloat16; do
  codes=()
  for ((c = 0; c < 65536; c += 257)); do printf -v h '%04X' "$c"; codes+=("$h"); done
  cli every-code inspect --format "$f" "${codes[@]}"
  cli every-code --json inspect --format "$f" "${codes[@]}"
done

# Aliases name the presets.
for f in "${ALIASES[@]}"; do
  cli aliases inspect --format "$f" 1.1
done
cli aliases inspect --format=e4m3fn 1.1
cli aliases inspect --format BINARY32 1.1
cli aliases inspect --format " binary32" 1.1

# ---------------------------------------------------------------------------
# 2. Every rounding direction and overflow policy.

ROUNDINGS=(nearest-even nearest-away toward-zero up down)
ROUND_INPUTS=(0.1 -0.1 1.1 2.5 -2.5 4.25 4.75 0.3 1e-30 -1e-46 465 -465 479 65519 65520 -65520 1e39 1e309
              -1e5000 1e-5000 -1e-5000 -0 5e-324 3.6e-4951 0x1.ffffffp+127 0x1.00000000000008p0
              1.7976931348623158e308 0.1f 1e40f 2L 0x7C00 3FB999999999999A)
for f in "${PRESETS[@]}" e5m3fnu "e4m3,bias=8,nan=negzero" "e5m2,subnormals=no"; do
  for r in "${ROUNDINGS[@]}"; do
    for o in format saturate; do
      cli rounding inspect --format "$f" --rounding "$r" --overflow "$o" -- "${ROUND_INPUTS[@]}"
      case $f in
        binary16 | binary64 | x87 | e4m3fn | e2m1 | e8m0fnu)
          cli rounding --json inspect --format "$f" --rounding "$r" --overflow "$o" -- "${ROUND_INPUTS[@]}" ;;
      esac
    done
  done
done
# One input per case, to show each alone.
for r in "${ROUNDINGS[@]}"; do
  for o in format saturate; do
    for t in 0.1 -0.1 465 -465 1e5000 -1e5000 1e-5000 -0 4.25; do
      cli rounding-one inspect --format e4m3fn --rounding "$r" --overflow "$o" "$t"
      cli rounding-one inspect --format e8m0fnu --rounding "$r" --overflow "$o" "$t"
      cli rounding-one inspect --format binary16 --rounding "$r" --overflow "$o" "$t"
      cli rounding-one inspect --format e2m1 --rounding "$r" --overflow "$o" "$t"
    done
  done
  cli rounding-one inspect --rounding "$r" 1E308 0.1 1e23
  cli rounding-one inspect --rounding="$r" --format x87 0.1
  cli rounding-one inspect --rounding "$r" --format binary128 0.1
done

# ---------------------------------------------------------------------------
# 3. --all-formats, plain and JSON, with patterns converted from --format.

ALL_INPUTS=(0.1 -0.1 1 -0 0 1e5000 -1e5000 1e-5000 465 65520 1E308 1e-40 3.14159265358979323846264338327950288
            0x1.8p+3 0.1f 1.5f16 2L 1q 3FB999999999999A 7FF8000000000000 7FF0000000000000 0000000000000001 abc "")
for t in "${ALL_INPUTS[@]}"; do
  cli all-formats inspect --all-formats -- "$t"
  cli all-formats --json inspect --all-formats -- "$t"
done
for f in binary16 binary32 x87 binary128 e4m3fn e2m1 e8m0fnu e5m3fnu; do
  width_patterns "$f"
  cli all-formats inspect --all-formats --format "$f" -- "${P[@]:0:6}" 0.1
  cli all-formats --json inspect --all-formats --format "$f" -- "${P[@]:0:6}" 0.1
done
for r in "${ROUNDINGS[@]}"; do
  for o in format saturate; do
    cli all-formats inspect --all-formats --rounding "$r" --overflow "$o" 0.1 465 1e5000 -1e-5000
    cli all-formats --json inspect --all-formats --rounding "$r" --overflow "$o" 0.1 465 1e5000 -1e-5000
  done
done
cli all-formats inspect --all-formats --exact 0.1 1e-4950 1e4932
cli all-formats inspect --all-formats --hex 7C00
cli all-formats inspect --all-formats --dec 7C00
cli all-formats inspect --all-formats --format binary16 --hex 7C00
cli all-formats inspect --all-formats --pattern-format binary16 7C00 3C00
cli all-formats inspect --all-formats --decimal-point , 0.1 1,5

# ---------------------------------------------------------------------------
# 4. Long texts, whole with --exact.

LONG_DEC=$(printf '1.%0300d1' 0)
LONG_DIGITS=""
for ((i = 0; i < 40; i++)); do LONG_DIGITS+=1234567890; done
for f in binary64 x87 binary128 binary32 e4m3fn e8m0fnu; do
  for t in 1E308 1e-4950 1e4932 5e-324 3.6e-4951 0.1 1e-45 "$LONG_DEC" "0.$LONG_DIGITS" "$LONG_DIGITS" 0x1p-16494 \
           0x1p-16445 0x1p-1074 0x1p-127 0x0001; do
    cli exact inspect --format "$f" -- "$t"
    cli exact inspect --exact --format "$f" -- "$t"
  done
  cli exact --json inspect --format "$f" -- 1E308 1e-4950 "$LONG_DEC"
  cli exact --json --exact inspect --format "$f" -- 1E308 1e-4950 "$LONG_DEC"
done
# More than 12,000 significant digits: the error is about the digits kept.
HUGE_DIGITS=""
for ((i = 0; i < 1300; i++)); do HUGE_DIGITS+=3141592653; done
cli exact inspect -- "0.$HUGE_DIGITS"
cli exact --json inspect -- "0.$HUGE_DIGITS"
cli exact inspect --format binary128 --exact -- "0.${HUGE_DIGITS}e-4940"

# ---------------------------------------------------------------------------
# 5. Data lines: every dialect and byte order, on every format.

DIALECTS=(nasm gas masm avr c window)
LINE_INPUTS=(0.1 -0 -1.5 1e5000 1e-5000 0.1f)
for f in "${PRESETS[@]}" e5m10 e3m3 e5m3fnu "e4m3,container=16" "e4m3,sign=no" e15m64 e1m1 "e4m4,nan=none"; do
  width_patterns "$f"
  inputs=("${LINE_INPUTS[@]}" "${P[@]:1:4}")
  special=()
  [ -n "${SPECIAL[$f]:-}" ] && read -r -a special <<<"${SPECIAL[$f]}"
  [ $f = x87 ] && inputs+=("${special[@]:6:6}")
  for d in "${DIALECTS[@]}"; do
    for b in default big little; do
      args=(inspect --format "$f" --dialect "$d")
      [ "$b" = default ] || args+=(--byte-order "$b")
      cli dialects "${args[@]}" -- "${inputs[@]}"
    done
  done
  cli dialects --json inspect --format "$f" --dialect c -- "${inputs[@]}"
  cli dialects --json inspect --format "$f" --dialect gas --byte-order big -- "${inputs[@]}"
done
for b in default big little; do
  args=(inspect --dialect window)
  [ "$b" = default ] || args+=(--byte-order "$b")
  cli dialects "${args[@]}" --directive dq --separator ' | ' --prefix '$' --comment '//' 0.1 -1e5000
  cli dialects "${args[@]}" --decimal-point , 0.1 1,5 -0
  cli dialects --json "${args[@]}" 0.1 1e5000 7FF8000000000001
done
cli dialects inspect --dialect=gas --byte-order=big 0.1
cli dialects inspect --format e5m10 --dialect window 0.1
cli dialects inspect --format e11m52fn --dialect window 0.1

# ---------------------------------------------------------------------------
# 6. How texts are read: --hex, --dec, --pattern-format.

for f in binary64 binary32 binary16 x87 binary128 e4m3fn e2m1 e8m0fnu tf32 e15m64; do
  width_patterns "$f"
  for m in --hex --dec; do
    cli reading inspect --format "$f" "$m" -- "${P[@]}" 0.1 10 1 0x1.8p1 0.1f abc ""
  done
done
for pf in binary64 binary32 binary16 bfloat16 x87 binary128 e4m3fn e5m2 e2m1 e8m0fnu tf32 "e4m3,container=16"; do
  width_patterns "$pf"
  for f in binary64 binary32 binary16 e4m3fn e2m1 e8m0fnu x87; do
    cli pattern-format inspect --format "$f" --pattern-format "$pf" -- "${P[@]:0:6}" 0.1
  done
  cli pattern-format --json inspect --pattern-format "$pf" -- "${P[@]:0:6}"
  cli pattern-format inspect --pattern-format "$pf" --hex -- "${P[@]:0:6}"
  for r in "${ROUNDINGS[@]}"; do
    cli pattern-format inspect --format e4m3fn --pattern-format "$pf" --rounding "$r" --overflow saturate -- "${P[@]:0:6}"
  done
done

# ---------------------------------------------------------------------------
# 7. table: every format of at most 8 bits, in every mode.

for f in "${NARROW[@]}"; do
  for m in "" --csv --json; do
    for e in "" --exact; do
      args=(--format "$f")
      [ -n "$m" ] && args+=("$m")
      [ -n "$e" ] && args+=("$e")
      cli table "${args[@]}" table
    done
  done
done
cli table table --format e2m1
cli table --format=e2m1 --csv table
cli table --format float4_e2m1fn table
cli table --json --csv --format e2m1 table
cli table table
cli table --format binary16 table
cli table --format e4m4,nan=none table
cli table --format e2m1 table 0x1
cli table --format e2m1 --rounding up table
cli table --format e2m1 --overflow saturate table
cli table --format e2m1 --all-formats table
cli table --format e2m1 --hex table
cli table --format e2m1 --dialect c table
cli table --format e2m1 --byte-order big table
cli table --format e2m1 --pattern-format e2m1 table
cli table --format e2m1 --decimal-point , table
cli table --format e2m1 --directive dq table

# ---------------------------------------------------------------------------
# 8. The legacy commands hex and dec, with their options.

HEX_INPUTS=(3ff8000000000000 3FF8000000000000 0000000000000000 8000000000000000 0000000000000001 8000000000000001
            000FFFFFFFFFFFFF 0010000000000000 7FEFFFFFFFFFFFFF FFEFFFFFFFFFFFFF 7FF0000000000000 FFF0000000000000
            7FF8000000000000 FFF8000000000000 7FF0000000000001 7FF4000000000000 FFFFFFFFFFFFFFFF 3FB999999999999A
            3fb999999999999a 3FF0000000000000 4000000000000000 C000000000000000 3FE0000000000000 4059000000000000
            412E848000000000 3E7AD7F29ABCAF48 430C6BF526340000 44B52D02C7E14AF6 C1DAB2E0E9A63CE1
            0x3FF8000000000000 3FF800000000000 3FF80000000000000 3FF800000000000G "" " 3FF8000000000000"
            "3FF8000000000000 " 3FF8_00000000000 -3FF800000000000 $'\xff\xff')
DEC_INPUTS=(0.1 -0.1 0 -0 0.0 -0,0 1 1.5 1,5 -1791681933.40801 1E308 1e-400 -1E-400 1.7E308 1.8E308 1e309 1E+
            1E- 1e 1E1000 +-5 -+5 +5 5. .5 , . "" " " "1 " " 1" abc 1.2.3 1,2.3 123456789012345678 0.000123
            0.0001 0.00009999 999999999999999 1000000000000000 1e15 1e14 4.94065645841247E-324 2.2250738585072014E-308
            3.14159265358979323846 1e0 1E000 1E0001 0x10 1e+5 1e-5 12345e-3 -12345E+3 $'1\xff' 9007199254740993)
for t in "${HEX_INPUTS[@]}"; do
  cli hex hex -- "$t"
  cli hex --json hex -- "$t"
done
cli hex hex "${HEX_INPUTS[@]}"
cli hex --json hex "${HEX_INPUTS[@]}"
for p in , . :; do
  cli hex --decimal-point "$p" hex 3FF8000000000000 0000000000000001 7FF0000000000000 3FB999999999999A
  cli hex --json --decimal-point "$p" hex 3FF8000000000000 0000000000000001 3FB999999999999A
done
for t in "${DEC_INPUTS[@]}"; do
  cli dec dec -- "$t"
  cli dec --json dec -- "$t"
done
cli dec dec "${DEC_INPUTS[@]}"
cli dec --json dec "${DEC_INPUTS[@]}"
for p in , . :; do
  cli dec --decimal-point "$p" dec 0.1 1,5 -0 1e309 4.94065645841247E-324
  cli dec --json --decimal-point="$p" dec 0.1 1,5 1e309
done
PIECE_SETS=("--directive dq" "--separator ;" "--prefix \$" "--comment //" "--directive .byte --separator , --prefix 0x --comment #"
            "--directive= --separator= --prefix= --comment=")
for s in "${PIECE_SETS[@]}"; do
  read -r -a pieces <<<"$s"
  cli dec-pieces "${pieces[@]}" dec 0.1 -1e400 1E+
  cli dec-pieces --json "${pieces[@]}" dec 0.1
  cli dec-pieces "${pieces[@]}" hex 3FF8000000000000
done
cli dec-pieces --directive 'DB ' --separator ', ' --prefix 'h' --comment ' ; ' dec 0.1
cli dec-pieces --directive $'\xc3\xa9' --comment $'\xff' dec 0.1
cli dec-pieces --json --directive $'\xc3\xa9' --comment $'\xff' dec 0.1
cli dec-pieces --directive '"' --prefix '\' --json dec 0.1
# Options that are inspect's only, given to hex and dec.
for o in --exact --hex --dec "--dialect gas" "--byte-order big" --all-formats "--format binary32" "--rounding up" \
         "--overflow saturate" "--pattern-format binary32" --csv; do
  read -r -a opt <<<"$o"
  cli legacy-options "${opt[@]}" dec 0.1
  cli legacy-options "${opt[@]}" hex 3FF8000000000000
done

# Random patterns and numbers.
hexes=() decs=()
for ((i = 0; i < 200; i++)); do
  rand_hex16
  hexes+=("$H")
  rand; m=$R
  rand; e=$((R % 700 - 350))
  rand; s=$((R % 4))
  case $s in
    0) decs+=("$m") ;;
    1) decs+=("-$((m % 100000)).$((R % 1000000))") ;;
    2) decs+=("$m.${R}e$e") ;;
    3) decs+=("-0,$((m))E$((e / 2))") ;;
  esac
done
printf '%s\n' "${hexes[@]}" >"$OUT/stdin/random-hex.txt"
printf '%s\n' "${decs[@]}" >"$OUT/stdin/random-dec.txt"
cli_stdin random random-hex.txt hex
cli_stdin random random-hex.txt --json hex
cli_stdin random random-dec.txt dec
cli_stdin random random-dec.txt --json dec
cli_stdin random random-hex.txt inspect
cli_stdin random random-hex.txt --json inspect
cli_stdin random random-dec.txt inspect
cli_stdin random random-dec.txt --json inspect
cli_stdin random random-dec.txt inspect --format binary32 --rounding toward-zero
cli_stdin random random-dec.txt inspect --format x87 --rounding up
cli_stdin random random-dec.txt --json inspect --format binary128 --rounding down
cli_stdin random random-dec.txt inspect --format e4m3fn --overflow saturate
cli_stdin random random-dec.txt --json inspect --format e5m2 --rounding nearest-away
cli_stdin random random-dec.txt inspect --all-formats
cli_stdin random random-hex.txt inspect --all-formats --format binary64

# Under a locale whose decimal point is a comma, and under others.
for l in pl_PL.UTF-8 C.UTF-8 POSIX C; do
  cli_env locale "LC_ALL=$l" dec 0.1 1,5 -1791681933.40801
  cli_env locale "LC_ALL=$l" hex 3FF8000000000000 3FB999999999999A
  cli_env locale "LC_ALL=$l" --json dec 0.1
  cli_env locale "LC_ALL=$l" inspect 0.1 1,5
  cli_env locale "LC_ALL=$l" inspect --dialect window 0.1
  cli_env locale "LC_ALL=$l" --json inspect 0.1
  cli_env locale "LC_ALL=$l" inspect --all-formats 0.1
  cli_env locale "LC_ALL=$l" --decimal-point . dec 0.1
  cli_env locale "LC_ALL=$l" --format e2m1 table
done
cli_env locale LC_NUMERIC=pl_PL.UTF-8 dec 0.1
cli_env locale LANG=pl_PL.UTF-8 dec 0.1

# ---------------------------------------------------------------------------
# 9. Standard input: several lines, line ends, empty lines, odd bytes.

stdin_file lines-lf.txt '0.1\n1,5\n-0\nabc\n\n3FF8000000000000\n1e5000\n'
stdin_file lines-crlf.txt '0.1\r\n1,5\r\n-0\r\nabc\r\n\r\n3FF8000000000000\r\n'
stdin_file lines-no-final-newline.txt '0.1\n2.5'
stdin_file lines-empty.txt ''
stdin_file lines-one-empty.txt '\n'
stdin_file lines-blank.txt '\n\n \n\t\n'
stdin_file lines-cr-only.txt '0.1\r1.5\r'
stdin_file lines-double-cr.txt '0.1\r\r\n1.5\n'
stdin_file lines-nul.txt '0.1\x002\n3FF8\x000000000000000\n1.5\n'
stdin_file lines-bad-utf8.txt '\xff\xfe\n\xc3\xa9\n0.1\xff\n\xe2\x80\xa6\n'
stdin_file lines-hex.txt '3ff8000000000000\n7FF0000000000000\nFFF8000000000001\n0000000000000001\nxyz\n0x3FF8000000000000\n'
stdin_file lines-mixed.txt '0.1\n0x1.8p+3\n0.1f\n1.5f16\n2L\n1q\n3FB999999999999A\n465\n-0\n1e-5000\n\n--5\n-\n'
stdin_file lines-narrow.txt '0x00\n0x7E\n0x7F\n0x80\n7E\n10\n465\n4.25\n0x1p-9\n'
stdin_file lines-long.txt "$LONG_DEC\\n0.$LONG_DIGITS\\n$LONG_DIGITS\\n"
for s in lines-lf.txt lines-crlf.txt lines-no-final-newline.txt lines-empty.txt lines-one-empty.txt lines-blank.txt \
         lines-cr-only.txt lines-double-cr.txt lines-nul.txt lines-bad-utf8.txt lines-hex.txt lines-mixed.txt \
         lines-narrow.txt lines-long.txt; do
  cli_stdin stdin "$s" dec
  cli_stdin stdin "$s" --json dec
  cli_stdin stdin "$s" hex
  cli_stdin stdin "$s" --json hex
  cli_stdin stdin "$s" inspect
  cli_stdin stdin "$s" --json inspect
  cli_stdin stdin "$s" inspect --format e4m3fn
  cli_stdin stdin "$s" --json inspect --format binary16 --rounding up
  cli_stdin stdin "$s" inspect --all-formats
done
# TEXTs given: standard input is not read.
cli_stdin stdin lines-lf.txt dec 2.5
cli_stdin stdin lines-lf.txt --format e2m1 table

# ---------------------------------------------------------------------------
# 10. Usage, usage errors and exit statuses.

cli usage
cli usage dec
cli usage hex
cli usage inspect
cli usage --help
cli usage --version
cli usage --help dec
cli usage dec --help
cli usage inspect 0.1 --help
cli usage --version --help
cli usage --json --help
cli usage --bogus dec 0.1
cli usage --bogus
cli usage --bogus=1 dec 0.1
cli usage -x dec 0.1
cli usage -h
cli usage help
cli usage frob 0.1
cli usage HEX 3FF8000000000000
cli usage 0.1
cli usage --json
cli usage --decimal-point
cli usage dec --decimal-point
cli usage --decimal-point '' dec 0.1
cli usage --decimal-point ab dec 0.1
cli usage --decimal-point=,, dec 0.1
cli usage --decimal-point $'\xc3\xa9' dec 0.1
cli usage --directive
cli usage --format
cli usage --format binary99 inspect 0.1
cli usage --format e16m112 inspect 0.1
cli usage --format e0m3 inspect 0.1
cli usage --format e15m113 inspect 0.1
cli usage --format e4m3,bias=x inspect 0.1
cli usage --format e4m3,bias=70000 inspect 0.1
cli usage --format e4m3,nan=maybe inspect 0.1
cli usage --format e4m3,sign=maybe inspect 0.1
cli usage --format e4m3,subnormals=maybe inspect 0.1
cli usage --format e4m3,container=4 inspect 0.1
cli usage --format e4m3,container=200 inspect 0.1
cli usage --format e4m3,colour=red inspect 0.1
cli usage --format e4m3, inspect 0.1
cli usage --format e4m3,,bias=7 inspect 0.1
cli usage --format e4m3fnx inspect 0.1
cli usage --format e15m112,bias=20000 inspect 0.1
cli usage --format "" inspect 0.1
cli usage --pattern-format binary99 inspect 0.1
cli usage --rounding sideways inspect 0.1
cli usage --rounding inspect 0.1
cli usage --overflow wrap inspect 0.1
cli usage --byte-order middle inspect 0.1
cli usage --dialect fortran inspect 0.1
cli usage --dialect window --format binary32 inspect 0.1
cli usage --dialect window --format x87 inspect 0.1
cli usage --csv inspect 0.1
cli usage --csv dec 0.1
cli usage --format binary32 dec 0.1
cli usage --format binary32 hex 3FF8000000000000
cli usage --rounding up dec 0.1
cli usage --overflow saturate hex 3FF8000000000000
cli usage --all-formats dec 0.1
cli usage --pattern-format binary32 dec 0.1
cli usage dec -- --5
cli usage inspect -- --5 -5
cli usage inspect -5 -0.1 -
cli usage inspect -- -- 0.1
cli usage dec 0.1 --json
cli usage dec 0.1 -- 0.2
cli usage dec 0.1 abc 0.2
cli usage inspect 0.1 abc 0.2
cli usage --json inspect 0.1 abc 0.2
cli usage hex 3FF8000000000000 abc
cli usage --hex --dec inspect 3FF8000000000000
cli usage --dec --hex inspect 3FF8000000000000
cli usage --format binary16 --format binary32 inspect 1.1
cli usage --rounding up --rounding down inspect 0.1
cli usage --json --json dec 0.1
# Standard output that cannot be written: status 3.
if [ -w /dev/full ]; then
  for a in "dec 0.1" "inspect 0.1" "--format e2m1 table" "--help" "hex 3FF8000000000000"; do
    read -r -a args <<<"$a"
    next_file cli write-failure "${args[@]}"
    rc=0
    "$CLI" "${args[@]}" >/dev/full 2>"$TMP/err" || rc=$?
    { printf '$ tavolix-cli %s >/dev/full\n--- stderr\n' "$a"; cat "$TMP/err"; printf -- '--- exit %d\n' "$rc"; } >"$FILE"
    CASES=$((CASES + 1))
  done
fi

CLI_CASES=$CASES
echo "tavolix-cli: $CLI_CASES cases ($((SECONDS - START)) s)" >&2

# ---------------------------------------------------------------------------
# 11. The window programs' usage texts (no display: they say so).

if [ -z "${CORPUS_NO_WINDOW:-}" ] && [ -x "$WINDOW_APP" ] && [ -x "$INSPECTOR_APP" ]; then
  for a in "--help" "-h" "--help-all" "--version" "" "--bogus" "extra"; do
    read -r -a args <<<"$a"
    for program in tavolix tavolix-inspector; do
      next_file window "$program" "${args[@]}"
      execute "$program" "$BUILD/src/app/$program" "${args[@]}"
    done
  done
  for a in "--format binary32 0.1" "--format binary99" "--format" "-0.1" "-- -0.1"; do
    read -r -a args <<<"$a"
    next_file window tavolix-inspector "${args[@]}"
    execute tavolix-inspector "$INSPECTOR_APP" "${args[@]}"
  done
  echo "windows: $((CASES - CLI_CASES)) cases" >&2
else
  echo "windows: not built, left out" >&2
fi

# ---------------------------------------------------------------------------
# 12. The page's module, through its JavaScript interface.

if [ -z "${CORPUS_NO_WEB:-}" ] && [ -f "$WASM" ] && [ -f "$MJS" ] && command -v node >/dev/null; then
  node "$HERE/output-corpus-web.mjs" "$WASM" "$MJS" "$OUT/web"
else
  echo "web: module not built (or node missing), left out" >&2
fi

echo "done: $CASES command cases in $OUT ($((SECONDS - START)) s)" >&2
