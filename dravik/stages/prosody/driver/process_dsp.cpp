#include "dravik/stages/prosody/driver/process_dsp.h"

#include "dravik/shared/logger/log_failure.h"
#include "dravik/stages/prosody/driver/prediction_steps.h"
#include "dravik/stages/prosody/phones/phone_table.h"
#include "dravik/stages/prosody/structures/copy_word_results.h"
#include "dravik/stages/prosody/tree/data_tree.h"

namespace nsDSP {

CProcessDSP::CProcessDSP(std::vector<std::wstring> folders, CLogger* logger, int32_t voiceSlot, bool predicted) {
    Init(std::move(folders), logger, voiceSlot, predicted);
}

bool CProcessDSP::Init(std::vector<std::wstring> folders, CLogger* logger, int32_t voiceSlot, bool predicted) {
    Uninit();
    auto engine = std::make_unique<CProsodyEngine>(logger, predicted);
    engine->files.Fill(folders);
    engine->LoadVoice(voiceSlot);
    engine_ = std::move(engine);
    return true;
}

void CProcessDSP::Uninit() { engine_.reset(); }

CDurationPrediction* CProcessDSP::DurationModel() {
    auto* steps = engine_ ? dynamic_cast<CPredictionSteps*>(engine_->prediction.get()) : nullptr;
    return steps ? &steps->duration : nullptr;
}

CF0Prediction* CProcessDSP::PitchModel() {
    auto* steps = engine_ ? dynamic_cast<CPredictionSteps*>(engine_->prediction.get()) : nullptr;
    return steps ? &steps->pitch : nullptr;
}

int32_t CProcessDSP::GetVoiceIndex() const { return engine_ ? engine_->files.voiceSlot : 0; }

void CProcessDSP::Reload(int32_t voiceSlot, bool) {
    // Which models exist was settled at Init; only the voice's data changes.
    if (engine_) engine_->LoadVoice(voiceSlot);
}

void CProcessDSP::LogFailure(const wchar_t* line, std::exception_ptr failure) const {
    Dravik::LogFailure(engine_ ? engine_->logger : nullptr, failure, line, Dravik::FailureLine::kAfterText);
}

std::optional<COutputBuilder::Outputs> CProcessDSP::Predicted(const CProcessText::WordList& results, int32_t mode) {
    if (!engine_->prediction) return std::nullopt;
    CDataTree tree(&engine_->settings);
    try {
        CopyWordResults(results, tree.words);
        tree.Build();
        engine_->prediction->Predict(tree, mode == ProsodyMode::kMbrolaPredicted);
    } catch (...) {
        LogFailure(L"CProcessDSP::Prediction: unhandled exception.", std::current_exception());
        return std::nullopt;
    }
    try {
        return mode == ProsodyMode::kMbrolaPredicted ? engine_->output.BuildMBROLAFormat(tree.words, results)
                                                     : engine_->output.BuildAltProsodyFormat(tree.words, results);
    } catch (...) {
        LogFailure(L"CProcessDSP::BuildOutput: unhandled exception.", std::current_exception());
        return std::nullopt;
    }
}

void CProcessDSP::Process(CProcessText::WordList& results, int32_t mode) {
    if (!engine_) return;
    const bool espeak = mode == ProsodyMode::kEspeakPlain || mode == ProsodyMode::kEspeakPredicted;
    std::optional<COutputBuilder::Outputs> outputs;
    if (mode == ProsodyMode::kMbrolaPredicted || mode == ProsodyMode::kEspeakPredicted)
        outputs = Predicted(results, mode);
    if (!outputs) {
        try {
            outputs = espeak ? engine_->output.BuildAltPhoneFormat(results) : engine_->output.BuildPlainFormat(results);
        } catch (...) {
            LogFailure(L"CProcessDSP::BuildOutput: unhandled exception.", std::current_exception());
        }
    }
    if (outputs) {
        COutputBuilder::Store(results, *outputs);
        return;
    }
    // Lexicon phone strings are no synthesizer input: a Persian word that got
    // no output is left silent rather than read as phoneme lines.
    for (auto& result : results)
        if (result && result->HasFirstAnalysis() && result->GetLanguage() == kPersian) result->SetFirstPhones({});
}

} // namespace nsDSP
