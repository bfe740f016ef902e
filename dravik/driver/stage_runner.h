#pragma once
// Runs one of the handle's stages on a sentence. A stage that throws is
// logged with the stage's fixed line (after the thrown text, when there is
// one) and the sentence goes on with the words as the stage left them.
#include <cstdint>

#include "dravik/shared/pipeline/process_text.h"
#include "dravik/shared/pipeline/stage_interfaces.h"

class CTextAnalyzer;

class CStageRunner {
public:
    explicit CStageRunner(CTextAnalyzer& analyzer) : analyzer_(analyzer) {}

    void BeginTokenDetection(bool callbackRegistered);
    // For a sentence that goes on from a cut, after BeginTokenDetection.
    void ResumeAfterCut(int32_t contextLength, int16_t language);
    // When detection fails, the sentence ends with the rest of the chunk,
    // which is passed over.
    TokenDetectionResult TokenDetection(CProcessText& sentence, const wchar_t* text, int32_t length,
                                        int32_t fragmentIndex, int32_t sourceOffset);
    void FinishedTokenDetection(CProcessText& sentence);
    void TemplateDetection(CProcessText& sentence, bool lastChunkWasOneCharacter);
    void LexiconSearch(CProcessText& sentence);
    void MorphologyDetection(CProcessText& sentence);
    void CorrectionResults(CProcessText& sentence);
    void GenitiveDetection(CProcessText& sentence);
    void DSPOperation(CProcessText& sentence, int32_t mode);

private:
    template <typename Stage>
    void Guarded(const wchar_t* line, Stage&& stage);

    CTextAnalyzer& analyzer_;
};
