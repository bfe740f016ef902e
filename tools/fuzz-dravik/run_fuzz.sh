#!/bin/sh
# run_fuzz.sh SOURCE_DIR WORK_DIR RUNTIME_DIR CLANG CLANGXX
# Builds the VeskWords fuzzer with clang into WORK_DIR (incrementally) and runs
# it for a bounded time over the seed corpus. Any crash, leak or sanitizer
# report fails the run.
set -eu
src=$1
work=$2
runtime=$3
cc=$4
cxx=$5

mkdir -p "$work"
log="$work/build.log"
if [ ! -f "$work/CMakeCache.txt" ]; then
  cmake -S "$src/tools/fuzz-dravik/project" -B "$work" -DKELMORO_SOURCE="$src" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$log" 2>&1 \
    || { cat "$log"; exit 1; }
fi
cmake --build "$work" --target fuzz_vesk_words -j"$(nproc)" >"$log" 2>&1 || { cat "$log"; exit 1; }

corpus="$work/corpus"
mkdir -p "$corpus" "$work/temp" "$work/user"
cp "$src"/tools/fuzz-dravik/seeds/* "$corpus/"

cd "$work"
TMPDIR="$work/temp" KELMORO_USER_DIR="$work/user" DRAVIK_FUZZ_SETTINGS="$runtime/settings.xml" \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$work/fuzz_vesk_words" -runs=100000 -max_total_time=45 -timeout=10 -rss_limit_mb=2048 -max_len=1024 \
  -print_final_stats=1 "$corpus"
