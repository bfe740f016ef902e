#!/usr/bin/env bash
# Remakes the duration training text and the teacher's timing of it
# (data/prosody), grows both diphone voices' duration trees from them into
# data/voices/<voice>/, and writes the run's figures to
# data/prosody/training-report.txt. Every run gives the same bytes.
#
#   tools/prosody-teacher/regenerate.sh [BUILD_FOLDER]    (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
data=$root/data/prosody
cmake --build "$build" -j4 --target prosody-teacher prosody-model-tool data_voices

"$build/bin/prosody-teacher" select "$root/data/pos/corpus.txt" "$data/written.txt" "$data/sentences.txt"
"$build/bin/prosody-teacher" speak "$data/sentences.txt" "$data/teacher.tsv"

report=$data/training-report.txt
echo "# Made by tools/prosody-teacher/regenerate.sh. RMSE in ms; the voice's trees are those the build held before the run." > "$report"
index=0
for voice in dalo feru; do
  echo "## $voice" >> "$report"
  "$build/bin/prosody-model-tool" train-duration --settings "$build/lib/settings.xml" --voice $index \
    "$data/sentences.txt" "$data/teacher.tsv" "$root/data/voices/$voice" >> "$report"
  index=$((index + 1))
done
cat "$report"
