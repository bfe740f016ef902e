#pragma once
// prosody-model-tool train-duration: the duration trees of one voice from
// the training text and the teacher's timing of it.
#include <iosfwd>
#include <string>
#include <vector>

namespace prosody_models {

// args: [--settings PATH] [--voice N] [--min-leaf N] [--max-depth N]
// [--stress-contrast X] [--samples FILE] SENTENCES TEACHER FOLDER. Writes
// FOLDER/Duration1.mdl and FOLDER/Duration2.mdl and prints the alignment, the
// tree sizes and the held-out errors of neutral trees, the voice's own and the
// trained ones.
// defaultSettings is used without --settings.
int TrainDuration(const std::vector<std::string>& args, const std::string& defaultSettings, std::ostream& out,
                  std::ostream& err);

} // namespace prosody_models
