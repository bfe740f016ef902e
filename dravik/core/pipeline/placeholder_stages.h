#pragma once
// Stand-ins for the stages that are not built yet. Each passes the words on
// unchanged, so the pipeline around it runs end to end; each is replaced by
// the real stage when that is built.
#include "dravik/core/pipeline/stage_interfaces.h"

// One word per run of non-blank characters; never ends a sentence.
class CPlaceholderTokenDetector : public ITokenStage {
public:
    void Begin(bool) override {}
    int32_t Detect(CProcessText& sentence, const wchar_t* text, int32_t length, int32_t fragmentIndex,
                   int32_t sourceOffset) override;
    void Finish(CProcessText&) override {}
};

// Knows no letter.
class CPlaceholderLetters : public ILetterStage {
public:
    std::optional<std::string> Lines(uint32_t) const override { return std::nullopt; }
};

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

class CPlaceholderResources : public IResourceSet {
public:
    void ReleaseDocuments() override {}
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
