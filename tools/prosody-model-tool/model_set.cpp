#include "tools/prosody-model-tool/model_set.h"

namespace prosody_models {

const std::array<TreeFile, 12>& TreeFiles() {
    const ModelLayout* d = &ModelLayout::Duration();
    const ModelLayout* p = &ModelLayout::Pitch();
    // The neutral pitch trees put a small accent on every syllable and a low
    // end on each phrase; the neutral duration trees give every phone its mean.
    static const std::array<TreeFile, 12> files = {{
        {"Duration1.mdl", d, "consonant z-score", -5.0, 5.0, 0.0},
        {"Duration2.mdl", d, "vowel z-score", -5.0, 5.0, 0.0},
        {"F01.mdl", p, "accent pitch z-score", -3.0, 3.0, 0.5},
        {"F02.mdl", p, "accent time in ms after the syllable's start", 0.0, 400.0, 60.0},
        {"F03.mdl", p, "accent shape", -1.0, 1.0, 0.0},
        {"F04.mdl", p, "accent slope in pitch deviations", -3.0, 3.0, 1.0},
        {"F05.mdl", p, "accent span as a share of the syllable", 0.0, 2.0, 1.0},
        {"F06.mdl", p, "phrase-end pitch z-score", -3.0, 3.0, -1.0},
        {"F07.mdl", p, "phrase-end time in ms after the syllable's start", 0.0, 400.0, 60.0},
        {"F08.mdl", p, "phrase-end shape", -1.0, 1.0, -0.5},
        {"F09.mdl", p, "phrase-end slope in pitch deviations", -3.0, 3.0, 0.8},
        {"F10.mdl", p, "phrase-end span as a share of the syllable", 0.0, 2.0, 1.0},
    }};
    return files;
}

} // namespace prosody_models
