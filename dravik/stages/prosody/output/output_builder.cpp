#include "dravik/stages/prosody/output/output_builder.h"

namespace nsDSP {

int COutputBuilder::FlatPitch() const { return static_cast<int>(settings_->f0mean); }

int COutputBuilder::PauseOfLevel(int level) const {
    switch (level) {
    case 1: return settings_->break1_interword;
    case 2: return settings_->break2_intersentence;
    case 3: return settings_->break3_endofsentence;
    default: return 100;
    }
}

void COutputBuilder::Store(CProcessText::WordList& results, const Outputs& outputs) {
    for (size_t i = 0; i < results.size() && i < outputs.size(); ++i)
        if (outputs[i] && results[i] && results[i]->HasFirstAnalysis()) results[i]->SetFirstPhones(*outputs[i]);
}

} // namespace nsDSP
