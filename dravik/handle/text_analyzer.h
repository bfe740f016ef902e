#pragma once
// The analysis handle: one per process, shared by every voice. Its members are
// built in declaration order and each receives the handle's logger and
// settings; they are destroyed in the reverse order, so no member outlives the
// logger or settings it points at.
#include <cstdint>
#include <memory>
#include <string>

#include "dravik/shared/logger/logger.h"
#include "dravik/shared/pipeline/stage_interfaces.h"
#include "dravik/shared/settings/settings.h"

class CTextAnalyzer {
public:
    CTextAnalyzer() = default;
    ~CTextAnalyzer() { Destroy(); }
    CTextAnalyzer(const CTextAnalyzer&) = delete;
    CTextAnalyzer& operator=(const CTextAnalyzer&) = delete;

    // Builds every member, the lexicon beside the others, which load on a
    // thread of their own; a member's thrown text leaves once that thread is
    // done, with the members not yet built left empty. Destroy (or the
    // destructor) frees the rest.
    void Create(const std::wstring& settingsPath, uint32_t lexiconFlags, int32_t voiceIndex, uint32_t pipelineFlags,
                int32_t mode);
    void Destroy();

    std::unique_ptr<Dravik::CSettings> settings;
    std::unique_ptr<IResourceSet> resources;
    std::unique_ptr<ITokenStage> tokens;
    std::unique_ptr<ILetterStage> letters;
    std::unique_ptr<ITemplateStage> templates;
    std::unique_ptr<IWordStage> lexiconSearch;
    std::unique_ptr<ILexiconStage> lexicon;
    std::unique_ptr<IWordStage> morphology;
    std::unique_ptr<IWordStage> correction;
    std::unique_ptr<IWordStage> genitive;
    std::unique_ptr<CLogger> logger;
    std::unique_ptr<IProsodyStage> prosody;
};
