#include "dravik/driver/stage_runner.h"

#include <algorithm>
#include <exception>

#include "dravik/handle/text_analyzer.h"
#include "dravik/shared/logger/log_failure.h"

template <typename Stage>
void CStageRunner::Guarded(const wchar_t* line, Stage&& stage) {
    try {
        stage();
    } catch (...) {
        Dravik::LogFailure(analyzer_.logger.get(), std::current_exception(), line, Dravik::FailureLine::kAfterText);
    }
}

void CStageRunner::BeginTokenDetection(bool callbackRegistered) {
    Guarded(L"CProcessText::BeginTokenDetection: unhandled exception.", [&] {
        if (analyzer_.tokens) analyzer_.tokens->Begin(callbackRegistered);
    });
}

TokenDetectionResult CStageRunner::TokenDetection(CProcessText& sentence, const wchar_t* text, int32_t length,
                                                  int32_t fragmentIndex, int32_t sourceOffset) {
    TokenDetectionResult result {length, true};
    Guarded(L"CProcessText::TokenDetection: unhandled exception.", [&] {
        if (!analyzer_.tokens) {
            result = {length, false};
            return;
        }
        result = analyzer_.tokens->Detect(sentence, text, length, fragmentIndex, sourceOffset);
    });
    // A stage that claims more than it was given, or ends a sentence without
    // consuming anything, would overrun or stall the fragment walk.
    if (!result.sentenceEnded || result.consumed > length) result.consumed = length;
    if (result.consumed < 1) result.consumed = length > 0 ? 1 : 0;
    // Context read again goes back no further than the chunk's start.
    if (!result.sentenceEnded || result.context < 0) result.context = 0;
    result.context = std::min(result.context, result.consumed);
    return result;
}

void CStageRunner::ResumeAfterCut(int32_t contextLength, int16_t language) {
    Guarded(L"CProcessText::BeginTokenDetection: unhandled exception.", [&] {
        if (analyzer_.tokens) analyzer_.tokens->ResumeAfterCut(contextLength, language);
    });
}

void CStageRunner::FinishedTokenDetection(CProcessText& sentence) {
    Guarded(L"CProcessText::FinishedTokenDetection: unhandled exception.", [&] {
        if (analyzer_.tokens) analyzer_.tokens->Finish(sentence);
    });
}

void CStageRunner::TemplateDetection(CProcessText& sentence, bool lastChunkWasOneCharacter) {
    Guarded(L"CProcessText::TemplateDetection:unhandled exception.", [&] {
        if (analyzer_.templates) analyzer_.templates->Run(sentence, lastChunkWasOneCharacter);
    });
}

void CStageRunner::LexiconSearch(CProcessText& sentence) {
    Guarded(L"CProcessText::LexiconSearch: unhandled exception.", [&] {
        if (analyzer_.lexiconSearch) analyzer_.lexiconSearch->Run(sentence);
    });
}

void CStageRunner::MorphologyDetection(CProcessText& sentence) {
    Guarded(L"CProcessText::MorphologyDetection: unhandled exception.", [&] {
        if (analyzer_.morphology) analyzer_.morphology->Run(sentence);
    });
}

void CStageRunner::CorrectionResults(CProcessText& sentence) {
    Guarded(L"CProcessText::CorrectionResults:  unhandled exception.", [&] {
        if (analyzer_.correction) analyzer_.correction->Run(sentence);
    });
}

void CStageRunner::GenitiveDetection(CProcessText& sentence) {
    Guarded(L"CProcessText::GenitiveDetection: unhandled exception.", [&] {
        if (analyzer_.genitive) analyzer_.genitive->Run(sentence);
    });
}

void CStageRunner::DSPOperation(CProcessText& sentence, int32_t mode) {
    Guarded(L"CProcessText::DSPOperation: unhandled exception.", [&] {
        if (analyzer_.prosody) analyzer_.prosody->Process(sentence, mode);
    });
}
