#pragma once
// The prosody as the analysis handle sees it: built from the settings
// document's folder list, run once per sentence with the output mode the
// speech engine wants, switched to another voice by Reload.
//
// Every Persian word with a reading leaves Process with speakable output:
// when the predicted modes cannot run (no prediction steps for the voice, or a
// step fails) the word gets the plain form of its voice instead, MBROLA lines
// with table durations (mode 4) or the plain eSpeak form (mode 5).
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dravik/shared/pipeline/stage_interfaces.h"
#include "dravik/stages/prosody/driver/prosody_engine.h"

class CLogger;

namespace nsDSP {

class CDurationPrediction;
class CF0Prediction;

class CProcessDSP : public IProsodyStage {
public:
    CProcessDSP() = default;
    // Init with these arguments; its thrown text leaves the constructor.
    CProcessDSP(std::vector<std::wstring> folders, CLogger* logger, int32_t voiceSlot, bool predicted);
    ~CProcessDSP() override { Uninit(); }
    CProcessDSP(const CProcessDSP&) = delete;
    CProcessDSP& operator=(const CProcessDSP&) = delete;

    // Builds the engine and loads the voice. Throws the duration table's text
    // when its Duration.dat is unreadable or corrupted, and, with predicted
    // prosody, the tree reader's when a duration or pitch tree is missing or
    // unreadable; a missing Global.dat or Duration.dat is logged and the voice
    // runs on defaults.
    bool Init(std::vector<std::wstring> folders, CLogger* logger, int32_t voiceSlot, bool predicted);
    void Uninit();

    void Process(CProcessText& sentence, int32_t mode) override { Process(sentence.words, mode); }
    void Process(CProcessText::WordList& results, int32_t mode);
    int32_t GetVoiceIndex() const override;
    // Switches to voice slot (a slot outside 0 to 9 is slot 0); on a thrown
    // text the current voice stays in place.
    void Reload(int32_t voiceSlot, bool predicted) override;

    CProsodyEngine* Engine() { return engine_.get(); }
    // The current voice's duration model, null when it has none: the feature
    // dump and the tests set its observer.
    CDurationPrediction* DurationModel();
    // The current voice's pitch model, null without predicted prosody.
    CF0Prediction* PitchModel();

private:
    std::optional<COutputBuilder::Outputs> Predicted(const CProcessText::WordList& results, int32_t mode);
    void LogFailure(const wchar_t* line, std::exception_ptr failure) const;

    std::unique_ptr<CProsodyEngine> engine_;
};

} // namespace nsDSP
