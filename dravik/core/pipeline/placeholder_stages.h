#pragma once
// Stand-ins for the stages that are not built yet. Each passes the words on
// unchanged, so the pipeline around it runs end to end; each is replaced by
// the real stage when that is built.
#include "dravik/core/pipeline/stage_interfaces.h"

class CPlaceholderTemplates : public ITemplateStage {
public:
    void Run(CProcessText&, bool) override {}
    void SwitchPunctuation(const Dravik::CSettings&) override {}
};

class CPlaceholderWordStage : public IWordStage {
public:
    void Run(CProcessText&) override {}
};

class CPlaceholderLexicon : public ILexiconStage {
public:
    void ReloadUserDictionary(const std::wstring&, bool) override {}
};

// Leaves each word's phones as the earlier stages gave them.
class CPlaceholderProsody : public IProsodyStage {
public:
    explicit CPlaceholderProsody(int32_t voiceIndex) : voiceIndex_(voiceIndex) {}
    void Process(CProcessText&, int32_t) override {}
    int32_t GetVoiceIndex() const override { return voiceIndex_; }
    void Reload(int32_t voiceIndex, bool) override { voiceIndex_ = voiceIndex; }

private:
    int32_t voiceIndex_;
};
