#!/bin/sh
# What a listener hears of Dalo and Feru as a fresh installation speaks them,
# beside espeak-ng's own MBROLA voice (mb-ir1, the same program and database)
# and its Persian voice, on the same texts: a paragraph (level, images, pitch
# range, phrase-final lengthening), a statement and a yes/no question (the
# final rise). Run from the repository after a build: bench/listen/compare.sh
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$root/build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fresh installation: its own registry and per-user folder.
export KELMORO_REGISTRY_DIR="$work/registry" KELMORO_USER_DIR="$work/user"
"$bin/speak-setup" > /dev/null

paragraph="امروز صبح با دوستم به کتابخانهٔ بزرگ شهر رفتیم. آنجا کتاب‌های زیادی دربارهٔ تاریخ ایران دیدیم، اما وقت کافی نداشتیم. هوا سرد بود و باران می‌بارید، ولی ما خوشحال بودیم. در راه بازگشت، نان تازه خریدیم و به خانه برگشتیم."
statement="فردا هم به کتابخانه می‌آیی."
question="آیا فردا هم به کتابخانه می‌آیی؟"

lines() { # the phone lines the analysis writes for voice index $1
  "$bin/dravik-analyze" --voice "$1" "$2" | cut -f5 | sed 's/\\r\\n/\n/g' > "$3"
}

for text in paragraph statement question; do
  eval "words=\$$text"
  for voice in Dalo Feru; do
    index=0; [ $voice = Feru ] && index=1
    "$bin/speak" --voice $voice -o "$work/$voice-$text.wav" "$words" 2> /dev/null
    lines $index "$words" "$work/$voice-$text.pho"
    printf '%-6s %-9s ' $voice $text
    "$bin/bench-listen" --lines "$work/$voice-$text.pho" "$work/$voice-$text.wav" | cut -f2-
  done
  for voice in mb-ir1 fa; do
    espeak-ng -v $voice -w "$work/$voice-$text.wav" "$words" 2> /dev/null
    espeak-ng -v $voice -q --pho "$words" > "$work/$voice-$text.pho" 2> /dev/null || true
    printf '%-6s %-9s ' $voice $text
    if [ -s "$work/$voice-$text.pho" ]; then
      "$bin/bench-listen" --lines "$work/$voice-$text.pho" "$work/$voice-$text.wav" | cut -f2-
    else
      "$bin/bench-listen" "$work/$voice-$text.wav" | cut -f2-
    fi
  done
done
