#include "dravik/core/driver/process_text.h"

#include "dravik/core/analyzer/text_analyzer.h"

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

int32_t CProcessText::TokenDetection(const wchar_t* text, int32_t length, int32_t fragmentIndex,
                                     int32_t sourceOffset) {
    int32_t consumed = length - 1;
    Guarded(*analyzer, L"CProcessText::TokenDetection: unhandled exception.", [&] {
        if (!analyzer->tokens) {
            consumed = length;
            return;
        }
        consumed = analyzer->tokens->Detect(*this, text, length, fragmentIndex, sourceOffset);
    });
    // A stage that claims more than it was given, or nothing of a chunk longer
    // than one character, would overrun or stall the fragment walk.
    if (consumed > length) consumed = length;
    if (consumed <= 0) consumed = length > 1 ? 1 : 0;
    return consumed;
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
