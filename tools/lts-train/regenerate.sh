#!/usr/bin/env bash
# Regenerates the letter-to-sound model's files in data/lts from Debian's
# myspell-fa word list, read one word per call by espeak-ng's Persian voice.
# The same inputs give the same files, byte for byte.
#
#   tools/lts-train/regenerate.sh [--words LIST.dic] [--out DIR] [--held-out N] [--build DIR] [--check]
#
# --check writes nothing: it regenerates into a scratch folder and fails when
# a file differs from the one in DIR. Needs the Debian packages myspell-fa,
# espeak-ng and libespeak-ng-dev, and a build (made here when missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
words=/usr/share/hunspell/fa_IR.dic
out=$root/data/lts
held_out=2000
build=$root/build
check=0
while [ $# -gt 0 ]; do
  case "$1" in
    --words) words=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --held-out) held_out=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --check) check=1; shift ;;
    *) echo "usage: $0 [--words LIST.dic] [--out DIR] [--held-out N] [--build DIR] [--check]" >&2; exit 2 ;;
  esac
done

tools=(lts-train)
for tool in "${tools[@]}"; do
  if [ ! -x "$build/bin/$tool" ]; then
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" >/dev/null
    cmake --build "$build" -j4 --target "${tools[@]}"
    break
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/lts-train" --words "$words" --out "$work" --held-out "$held_out"

outputs=(lts-model.txt held-out.tsv training-report.txt)
if [ "$check" = 1 ]; then
  status=0
  for name in "${outputs[@]}"; do
    if ! cmp -s "$work/$name" "$out/$name"; then
      echo "$name differs from $out/$name" >&2
      diff "$out/$name" "$work/$name" | head -20 >&2 || true
      status=1
    fi
  done
  exit $status
fi
mkdir -p "$out"
for name in "${outputs[@]}"; do cp "$work/$name" "$out/$name"; done
