#pragma once
// The per-call record every stage of a sentence receives: the sentence's words
// in text order and the handle whose stages run. Stages read and rewrite the
// words; none keeps the record after it returns.
#include <cstdint>
#include <memory>
#include <vector>

#include "dravik/shared/pipeline/stage_interfaces.h"
#include "dravik/shared/words/word_result.h"

class CTextAnalyzer;

class CProcessText {
public:
    using WordList = std::vector<std::unique_ptr<Dravik::CWordResult>>;

    explicit CProcessText(CTextAnalyzer& analyzer) : analyzer(&analyzer) {}

    void Clear() { words.clear(); }

    // Each runs one stage; an exception inside it is logged and the sentence
    // goes on with the words as the stage left them.
    void BeginTokenDetection(bool callbackRegistered);
    // When detection fails, the sentence ends with the rest of the chunk,
    // which is passed over.
    TokenDetectionResult TokenDetection(const wchar_t* text, int32_t length, int32_t fragmentIndex,
                                        int32_t sourceOffset);
    void FinishedTokenDetection();
    void TemplateDetection(bool lastChunkWasOneCharacter);
    void LexiconSearch();
    void MorphologyDetection();
    void CorrectionResults();
    void GenitiveDetection();
    void DSPOperation(int32_t mode);

    WordList words;
    CTextAnalyzer* analyzer;
};
