#!/bin/sh
# run-long.sh [SECONDS_PER_TARGET] [JOBS] [TARGET...]
# Runs the fuzz targets for a long time each (default 600 s), JOBS at a time
# (default 2), at the lowest priority, over corpora that grow from run to run
# (build/fuzz/long/TARGET, first seeded as ./check seeds them). A target that
# finds a fault is started again until its time is up; each fault's input is
# kept in build/fuzz/long-artifacts/TARGET/. Prints, per target, the inputs
# run, the coverage libFuzzer counts (edges, features), the corpus size and
# the faults found; the table is also left in build/fuzz/long-report.txt.
# Builds the targets first (the tree's own build must exist: ./check or
# ./speak makes it).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
jobs=${2:-2}
shift $(( $# > 2 ? 2 : $# ))
work="$root/build/fuzz"
runtime="$root/build/lib"
fixtures="$root/build/tests/dravik-fixture"
[ -d "$runtime" ] && [ -d "$fixtures" ] || { echo "run-long.sh: build the tree first (./check)" >&2; exit 2; }


one() {
  target=$1
  line=$(grep -E "^$target[[:space:]]" "$root/fuzz/targets.txt")
  max_len=$(echo "$line" | awk '{print $2}')
  corpus="$work/long/$target"
  log="$work/long-logs/$target.log"
  artifacts="$work/long-artifacts/$target"
  mkdir -p "$artifacts"
  if [ ! -d "$corpus" ]; then
    # Seeded as ./check seeds it: run.sh leaves the seeds in build/fuzz/corpus.
    FUZZ_SEED_ONLY=1 sh "$root/fuzz/run.sh" check "$root" "$work" "$runtime" "$fixtures" "$target" >/dev/null 2>&1 || true
    mkdir -p "$corpus"
    cp "$work/corpus/$target"/* "$corpus/"
  fi
  scratch=$(mktemp -d "${FUZZ_SCRATCH_ROOT:-/dev/shm}/kelmoro-fuzz-long-$target.XXXXXX")
  mkdir -p "$scratch/user" "$scratch/registry" "$scratch/state"
  : >"$log"
  start=$(date +%s)
  while :; do
    left=$(( seconds - ($(date +%s) - start) ))
    [ "$left" -gt 5 ] || break
    ( cd "$work" &&
      FUZZ_RUNTIME="$runtime" FUZZ_FIXTURES="$fixtures" TMPDIR="$scratch" KELMORO_USER_DIR="$scratch/user" \
      KELMORO_REGISTRY_DIR="$scratch/registry" XDG_STATE_HOME="$scratch/state" \
      ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
      nice -n 19 "$work/fuzz_$target" -max_total_time="$left" -max_len="$max_len" -timeout=20 -rss_limit_mb=2560 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus" ) >>"$log" 2>&1 || true
  done
  rm -rf "$scratch"
}

report() {
  target=$1
  log="$work/long-logs/$target.log"
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{s += $2} END {print s + 0}')
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 | awk '{print $2, $4}')
  faults=$(ls "$work/long-artifacts/$target" 2>/dev/null | wc -l)
  printf '%-14s %12s %8s %8s %8s %7s\n' "$target" "$execs" "${cov% *}" "${cov#* }" \
    "$(ls "$work/long/$target" | wc -l)" "$faults"
}

if [ "${FUZZ_LONG_ONE:-}" ]; then one "$FUZZ_LONG_ONE"; exit 0; fi
nice -n 19 sh "$root/fuzz/run.sh" build "$root" "$work" "$(command -v clang)" "$(command -v clang++)"
targets=${*:-$(grep -E '^[a-z]' "$root/fuzz/targets.txt" | awk '{print $1}')}
mkdir -p "$work/long" "$work/long-logs" "$work/long-artifacts"
echo "$targets" | tr ' ' '\n' | xargs -P "$jobs" -I{} env FUZZ_LONG_ONE={} sh "$0" "$seconds" "$jobs"
{
  printf '%-14s %12s %8s %8s %8s %7s\n' target executions edges features corpus faults
  for target in $targets; do report "$target"; done
} | tee "$work/long-report.txt"
