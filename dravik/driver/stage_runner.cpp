#include "dravik/shared/pipeline/process_text.h"

#include "dravik/handle/text_analyzer.h"

namespace {

// Runs one stage; a failure is logged with the stage's line and swallowed.
template <typename Stage>
void Guarded(CTextAnalyzer& analyzer, const wchar_t* line, Stage&& stage) {
    try {
        stage();
    } catch (...) {
        try {
            analyzer.LogFailure(line, std::current_exception());
        } catch (...) {
        }
    }
}

} // namespace

void CProcessText::BeginTokenDetection(bool callbackRegistered) {
    Guarded(*analyzer, L"CProcessText::BeginTokenDetection: unhandled exception.", [&] {
        if (analyzer->tokens) analyzer->tokens->Begin(callbackRegistered);
    });
}

TokenDetectionResult CProcessText::TokenDetection(const wchar_t* text, int32_t length, int32_t fragmentIndex,
                                                  int32_t sourceOffset) {
    TokenDetectionResult result {length, true};
    Guarded(*analyzer, L"CProcessText::TokenDetection: unhandled exception.", [&] {
        if (!analyzer->tokens) {
            result = {length, false};
            return;
        }
        result = analyzer->tokens->Detect(*this, text, length, fragmentIndex, sourceOffset);
    });
    // A stage that claims more than it was given, or ends a sentence without
    // consuming anything, would overrun or stall the fragment walk.
    if (!result.sentenceEnded || result.consumed > length) result.consumed = length;
    if (result.consumed < 1) result.consumed = length > 0 ? 1 : 0;
    return result;
}

void CProcessText::FinishedTokenDetection() {
    Guarded(*analyzer, L"CProcessText::FinishedTokenDetection: unhandled exception.", [&] {
        if (analyzer->tokens) analyzer->tokens->Finish(*this);
    });
}

void CProcessText::TemplateDetection(bool lastChunkWasOneCharacter) {
    Guarded(*analyzer, L"CProcessText::TemplateDetection:unhandled exception.", [&] {
        if (analyzer->templates) analyzer->templates->Run(*this, lastChunkWasOneCharacter);
    });
}

void CProcessText::LexiconSearch() {
    Guarded(*analyzer, L"CProcessText::LexiconSearch: unhandled exception.", [&] {
        if (analyzer->lexiconSearch) analyzer->lexiconSearch->Run(*this);
    });
}

void CProcessText::MorphologyDetection() {
    Guarded(*analyzer, L"CProcessText::MorphologyDetection: unhandled exception.", [&] {
        if (analyzer->morphology) analyzer->morphology->Run(*this);
    });
}

void CProcessText::CorrectionResults() {
    Guarded(*analyzer, L"CProcessText::CorrectionResults:  unhandled exception.", [&] {
        if (analyzer->correction) analyzer->correction->Run(*this);
    });
}

void CProcessText::GenitiveDetection() {
    Guarded(*analyzer, L"CProcessText::GenitiveDetection: unhandled exception.", [&] {
        if (analyzer->genitive) analyzer->genitive->Run(*this);
    });
}

void CProcessText::DSPOperation(int32_t mode) {
    Guarded(*analyzer, L"CProcessText::DSPOperation: unhandled exception.", [&] {
        if (analyzer->prosody) analyzer->prosody->Process(*this, mode);
    });
}
