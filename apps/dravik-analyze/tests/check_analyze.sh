#!/bin/sh
# The analysis tool on the shipped data: words with their language, offset and
# length, sentence by sentence (a closing quote, which is not read out, with
# the sentence it closes), and a sentence end that is not read aloud by
# default but is with --puncs 1; the ezafe as a fresh installation reads it.
set -eu
tool=$1
tab=$(printf '\t')
got=$("$tool" "سلام دنیا. چرا؟» Hello 123" | cut -f1-4)
want="سلام${tab}1065${tab}0${tab}4
دنیا${tab}1065${tab}5${tab}4
.${tab}1065${tab}9${tab}1

چرا${tab}1065${tab}11${tab}3
؟${tab}1065${tab}14${tab}1
»${tab}1065${tab}15${tab}1

Hello${tab}1033${tab}17${tab}5
123${tab}1033${tab}23${tab}3"
if [ "$got" != "$want" ]; then
  printf 'got:\n%s\nwanted:\n%s\n' "$got" "$want" >&2
  exit 1
fi
# "." is a pause unless all marks are read: the word before it carries the
# sentence's pause, and the mark itself says nothing more.
"$tool" "سلام." | head -n 1 | cut -f5 | grep -q '_ 400 [0-9 ]*\\r\\n$' || { echo "no pause at the sentence end" >&2; exit 1; }
[ -z "$("$tool" "سلام." | tail -n 1 | cut -f5)" ] || { echo "the period was read aloud by default" >&2; exit 1; }
"$tool" --puncs 1 "سلام." | tail -n 1 | cut -f5 | grep -q '^n ' || { echo "--puncs 1 did not read the period" >&2; exit 1; }
# By default the tool reads as a fresh installation's diphone voice does, with
# the ezafe: the noun before its adjective ends in it, the object before را not.
last_phone() { head -n 1 | cut -f5 | sed 's/\\r\\n$//; s/.*\\n//' | cut -d' ' -f1; }
phone=$("$tool" "دفتر سفید را دیدم." | last_phone)
[ "$phone" = e ] || { echo "دفتر before سفید ends in \"$phone\", not the ezafe e" >&2; exit 1; }
phone=$("$tool" "دفتر را دیدم." | last_phone)
[ "$phone" = r ] || { echo "دفتر before را ends in \"$phone\", not r" >&2; exit 1; }
