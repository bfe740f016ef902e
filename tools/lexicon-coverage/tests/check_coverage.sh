#!/bin/sh
# lexicon-coverage on the shipped data: a lexicon word and an inflected one are
# read through the lexicon, a made-up word by the letter rules; over a small
# treebank only the held-out sentence counts, digits and punctuation left out.
set -eu
tool=$1
fixture=$2
tab=$(printf '\t')
got=$(printf 'کتاب\t12\nکتاب‌هایم\nژخقثف\n' | "$tool" words | cut -f1,3)
want="کتاب${tab}lexicon
کتاب‌هایم${tab}lexicon
ژخقثف${tab}rules"
if [ "$got" != "$want" ]; then
  printf 'got:\n%s\nwanted:\n%s\n' "$got" "$want" >&2
  exit 1
fi
got=$("$tool" --list held-out "$fixture")
echo "$got" | grep -q '^letter words *4$' || { printf 'letter words:\n%s\n' "$got" >&2; exit 1; }
echo "$got" | grep -q '^read by letter rules *1 (25.00 %)$' || { printf 'rule count:\n%s\n' "$got" >&2; exit 1; }
echo "$got" | grep -q "^ژخقثف${tab}1$" || { printf 'list:\n%s\n' "$got" >&2; exit 1; }
