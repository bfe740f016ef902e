#!/usr/bin/env bash
# prosody-teacher speak gives the fixture's sentences the words and phones of
# the committed teacher file (q1 one phone, pauses in no word), and the same
# bytes twice. (A phone's ms may differ by one or two from the committed file,
# which eSpeak spoke after other sentences.)
set -euo pipefail
teacher=$1
fixture=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$teacher" speak "$fixture/sentences.txt" "$dir/a.tsv" > /dev/null
"$teacher" speak "$fixture/sentences.txt" "$dir/b.tsv" > /dev/null
cmp "$dir/a.tsv" "$dir/b.tsv"
phones() { grep -v '^#' "$1" | awk -F'\t' '{ n = split($4, t, " "); p = ""; for (i = 1; i <= n; i += 2) p = p " " t[i]; print $1, $2, $3, p }'; }
diff <(phones "$fixture/teacher.tsv") <(phones "$dir/a.tsv")
[ "$(grep -vc '^#' "$dir/a.tsv")" -gt 50 ] || { echo "too few words spoken" >&2; exit 1; }
status=0; "$teacher" speak "$dir/none.txt" "$dir/c.tsv" 2> /dev/null || status=$?
[ "$status" = 1 ] || { echo "a missing text was not a fault" >&2; exit 1; }
