#!/bin/sh
# Fails unless the library exports exactly the nine functions of its interface.
want="ClearWords Load RegisterCallback ReloadUserDictionary SetOptions Unload VeskLetter VeskWords VeskWordsDebug"
got=$(nm -D --defined-only "$1" | awk '{print $3}' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
[ "$got" = "$want" ] && exit 0
echo "exports: $got" >&2
echo "wanted:  $want" >&2
exit 1
