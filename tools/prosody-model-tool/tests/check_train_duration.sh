#!/usr/bin/env bash
# train-duration on ten sentences and their teacher timing: two runs write the
# same trees byte for byte, and every feature vector it learnt from is the one
# `dump` prints for the same phoneme of the same sentence under the engine's
# pipeline flags.
set -euo pipefail
tool=$1
settings=$2
fixture=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/a" "$dir/b"
for run in a b; do
  "$tool" train-duration --settings "$settings" --min-leaf 5 --samples "$dir/$run.tsv" \
    "$fixture/sentences.txt" "$fixture/teacher.tsv" "$dir/$run" > "$dir/$run.out"
done
for file in Duration1.mdl Duration2.mdl; do
  cmp "$dir/a/$file" "$dir/b/$file" || { echo "two runs wrote different $file" >&2; exit 1; }
done
cmp "$dir/a.out" "$dir/b.out"
grep -q '^training words aligned: ' "$dir/a.out" || { cat "$dir/a.out" >&2; exit 1; }
grep -q 'held-out RMSE .* over [1-9][0-9]* phones' "$dir/a.out" || { cat "$dir/a.out" >&2; exit 1; }
[ "$(grep -c . "$dir/a/Duration1.mdl")" -gt 5 ] || { echo "the consonant tree asks nothing" >&2; exit 1; }

# The samples without the teacher's ms, and the dump of each sentence with its id.
grep -v '^#' "$dir/a.tsv" | cut -f1-54 > "$dir/vectors.tsv"
[ "$(wc -l < "$dir/vectors.tsv")" -ge 200 ] || { echo "too few samples" >&2; exit 1; }
grep -v '^#' "$fixture/sentences.txt" | while IFS=$'\t' read -r id text; do
  "$tool" dump --settings "$settings" --pipeline 6 "$text" | grep -v '^#' | sed "s/^/$id\t/"
done > "$dir/dump.tsv"
if grep -vxF -f "$dir/dump.tsv" "$dir/vectors.tsv" > "$dir/missing.tsv"; then
  echo "vectors trained on that dump does not print:" >&2
  head -3 "$dir/missing.tsv" >&2
  exit 1
fi
