#include "dravik/stages/prosody/tree/data_tree.h"

namespace nsDSP {
namespace {

constexpr float kMsPerSecond = 1000.0f;

F0Target PauseTarget(int32_t type, float start, uint16_t length) {
    F0Target target;
    target.m_nType = type;
    target.m_fPosStart = start;
    target.m_fPosEnd = start + length / kMsPerSecond;
    target.m_nDuration = length;
    return target;
}

} // namespace

void CDataTree::BuildPitchTargets() {
    pitchTargets.clear();
    if (words.empty()) return;
    const uint16_t lead = settings_->break3_endofsentence;
    pitchTargets.push_back(PauseTarget(TargetType::kPause, 0.0f, lead));
    float t = lead / kMsPerSecond;

    const size_t count = words.size();
    for (size_t w = 0; w < count; ++w) {
        CWord& word = words[w];
        for (size_t s = 0; s < word.syllables.size(); ++s) {
            CSyllable& syllable = word.syllables[s];
            int32_t duration = 0;
            int32_t onset = 0;
            int32_t coda = 0;
            for (int32_t k = syllable.firstPhoneme; k < syllable.firstPhoneme + syllable.phonemeCount; ++k) {
                if (k < 0 || static_cast<size_t>(k) >= word.phonemes.size()) continue;
                const int32_t d = word.phonemes[static_cast<size_t>(k)].duration;
                duration += d;
                if (k < syllable.nucleus) onset += d;
                if (k > syllable.nucleus) coda += d;
            }
            t += duration / kMsPerSecond;
            if (syllable.target == TargetType::kNone) continue;
            F0Target target;
            target.m_nWord = static_cast<int32_t>(w);
            target.m_nSyllable = static_cast<int32_t>(s);
            target.m_nType = syllable.target;
            target.m_fPosStart = t - duration / kMsPerSecond;
            target.m_fPosEnd = t;
            target.m_nDuration = static_cast<uint16_t>(duration);
            target.m_nOnset = static_cast<uint16_t>(onset);
            target.m_nCoda = static_cast<uint16_t>(coda);
            pitchTargets.push_back(target);
            syllable.target = static_cast<int32_t>(pitchTargets.size() - 1);
        }
        if (word.breakLevel <= 0) continue;
        if (pitchTargets.back().m_nType != TargetType::kBoundary)
            pitchTargets.push_back(PauseTarget(TargetType::kBoundary, t, 0));
        // The last two words' pauses belong to the end of the utterance.
        if (w + 2 >= count) continue;
        uint16_t length = 0;
        switch (word.breakLevel) {
        case 1: length = settings_->break1_interword; break;
        case 2: length = settings_->break2_intersentence; break;
        case 3: length = settings_->break3_endofsentence; break;
        default: break;
        }
        pitchTargets.push_back(PauseTarget(TargetType::kPause, t, length));
        t += length / kMsPerSecond;
    }
}

} // namespace nsDSP
