#!/bin/sh
# run.sh build SOURCE_DIR WORK_DIR CLANG CLANGXX
#   Builds every fuzz target with clang into WORK_DIR (incrementally).
# run.sh check SOURCE_DIR WORK_DIR RUNTIME_DIR FIXTURE_DIR TARGET
#   Runs one target over its committed corpus (fuzz/corpus/TARGET) and the
#   shipped files it reads, then on mutations from a fixed seed, for the number
#   of inputs fuzz/targets.txt gives it: the same inputs on every run. Any crash, hang, leak or sanitizer
#   report fails the run; the input that caused it is left in
#   WORK_DIR/artifacts/TARGET/.
# run.sh env ...: as check, but only prints the environment a target runs in.
set -eu
mode=$1
src=$2
work=$3

case $mode in
build)
  cc=$4
  cxx=$5
  mkdir -p "$work"
  log="$work/build.log"
  # Configured every time (it takes a moment): a target added or a build file changed is picked up.
  if [ -f "$work/CMakeCache.txt" ]; then
    cmake -S "$src/fuzz/project" -B "$work" >"$log" 2>&1 || { cat "$log"; exit 1; }
  else
    cmake -S "$src/fuzz/project" -B "$work" -DKELMORO_SOURCE="$src" \
      -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$log" 2>&1 \
      || { cat "$log"; exit 1; }
  fi
  cmake --build "$work" --target fuzz_targets -j"$(nproc)" >"$log" 2>&1 || { cat "$log"; exit 1; }
  exit 0
  ;;
check) ;;
*) echo "run.sh: unknown mode $mode" >&2; exit 2 ;;
esac

runtime=$4
fixtures=$5
target=$6
line=$(grep -E "^$target[[:space:]]" "$src/fuzz/targets.txt") || { echo "run.sh: no target $target" >&2; exit 2; }
max_len=$(echo "$line" | awk '{print $2}')
runs=$(echo "$line" | awk '{print $3}')

# The shipped files a target is seeded with, besides its committed corpus.
shipped() {
  case $1 in
  charmap) echo charmap.bin ;;
  settings_xml) echo settings.xml ;;
  letters_xml) echo letters.xml ;;
  tokens_xml) echo tokens.xml ;;
  lexicon) echo lexicon.dat ;;
  matrix) echo adjacency.mat precedence.mat ;;
  mdl_tree) (cd "$runtime" && ls ezafe.mdl voices/*/*.mdl) ;;
  duration_dat) (cd "$runtime" && ls voices/*/Duration.dat) ;;
  global_dat) (cd "$runtime" && ls voices/*/Global.dat) ;;
  pos_model) echo pos.model ;;
  lts_model) echo lts.model ;;
  esac
}

corpus="$work/corpus/$target"
rm -rf "$corpus"
mkdir -p "$corpus" "$work/artifacts/$target"
cp "$src/fuzz/corpus/$target"/* "$corpus/"
for file in $(shipped "$target"); do
  cp "$runtime/$file" "$corpus/shipped-$(echo "$file" | tr / -)"
done
[ -z "${FUZZ_SEED_ONLY:-}" ] || exit 0

# The files a target writes for each input (and the settings and registry
# writes some make) go to memory when it can: a disk adds nothing here but time.
# Every path the target reads or writes by name is the same on every run and
# in every checkout (the target's code reads a path a character at a time),
# under one folder a target's run holds locked.
scratch_root=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch_root=/dev/shm; fi
scratch="$scratch_root/kelmoro-fuzz-$(id -u)/$target"
mkdir -p "$scratch_root/kelmoro-fuzz-$(id -u)"
exec 9>"$scratch.lock"
if command -v flock >/dev/null; then flock 9; fi
rm -rf "$scratch"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/user" "$scratch/registry" "$scratch/state"
ln -s "$runtime" "$scratch/runtime"
ln -s "$fixtures" "$scratch/fixtures"

export FUZZ_RUNTIME="$scratch/runtime" FUZZ_FIXTURES="$scratch/fixtures"
export TMPDIR="$scratch" KELMORO_USER_DIR="$scratch/user" KELMORO_REGISTRY_DIR="$scratch/registry"
export XDG_STATE_HOME="$scratch/state"
# intercept_tls_get_addr=0: the leak check's guess at a dynamic TLS block's
# bounds can read an allocator header as them (see .ci/run).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
cd "$work"
# The same inputs on every run of one commit, so that a run's result is the
# commit's: from one seed, libFuzzer goes where coverage leads it, and three
# things here differ from run to run on one input: addresses (a branch on a
# heap or mapping address, a pointer compared), which libFuzzer reads through
# the values of comparisons too, and how often a loop turns that waits on
# time or another thread. So addresses are made the same (no address
# randomisation, where the system lets it be turned off), and only which
# edges an input reaches leads it, not their counts nor compared values.
# run-long.sh, which explores, keeps them all.
steady=""
if setarch "$(uname -m)" -R true 2>/dev/null; then steady="setarch $(uname -m) -R"; fi
# An input takes a second at most, a few on a busy machine: one that takes a
# minute hangs (run-long.sh, which looks for slow inputs too, allows 20 s).
$steady "$work/fuzz_$target" -seed=1 -runs="$runs" -max_len="$max_len" -timeout=60 -rss_limit_mb=2560 \
  -use_counters=0 -use_cmp=0 -artifact_prefix="$work/artifacts/$target/" -print_final_stats=1 "$corpus"
