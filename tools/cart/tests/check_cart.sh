#!/bin/sh
# The cart program: a samples file in, a tree file out that the library reads;
# a malformed file and a wrong command line fail with their exit codes.
set -eu
cart=$1
check=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '# answer, then features 1 and 2\n0 1 7\n0 2 7\n0 3 7\n1 4 7\n1 5 7\n1 6 7\n' > "$dir/samples.txt"
"$cart" --min-leaf 1 --max-depth 3 -o "$dir/tree.mdl" "$dir/samples.txt" > "$dir/out.txt"
grep -q '^6 samples, 2 features: 3 nodes' "$dir/out.txt" || { cat "$dir/out.txt" >&2; exit 1; }
want=$(printf '3\nr\ni 1 2\n1 2 3 6\n1 3\n0 3')
[ "$(cat "$dir/tree.mdl")" = "$want" ] || { echo "unexpected tree:" >&2; cat "$dir/tree.mdl" >&2; exit 1; }
"$check" "$dir/tree.mdl" 5 7 | grep -q 'prediction: 1' || { echo "the tree does not predict 1 for 5" >&2; exit 1; }
printf '1 2\n0 x\n' > "$dir/bad.txt"
status=0; "$cart" -o "$dir/bad.mdl" "$dir/bad.txt" 2> "$dir/err.txt" || status=$?
[ "$status" = 1 ] && grep -q 'bad.txt:2: feature 1 is not an integer' "$dir/err.txt" || { cat "$dir/err.txt" >&2; exit 1; }
[ ! -e "$dir/bad.mdl" ] || { echo "a tree was written from a bad file" >&2; exit 1; }
status=0; "$cart" --operators 5 -o "$dir/t.mdl" "$dir/samples.txt" 2> /dev/null || status=$?
[ "$status" = 2 ] || { echo "a wrong operator set was accepted" >&2; exit 1; }
