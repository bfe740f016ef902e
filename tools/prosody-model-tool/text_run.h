#pragma once
// The library loaded as an engine loads it, for tools that watch its
// prosody: one analysis handle, texts analysed sentence by sentence.
#include <functional>
#include <string>

#include "dravik/dravik.h"

namespace nsDSP {
class CProcessDSP;
}

namespace prosody_models {

class TextRun {
public:
    // Loads the library (settings document, voice index, pipeline flags);
    // throws std::runtime_error when it cannot.
    TextRun(const std::string& settings, int voice, uint32_t pipeline);
    ~TextRun();
    TextRun(const TextRun&) = delete;
    TextRun& operator=(const TextRun&) = delete;

    // The prosody stage; null when the pipeline runs none.
    nsDSP::CProcessDSP* Prosody();

    // Analyses one text (UTF-8), with marks read as a newly installed voice
    // reads them; endOfSentence runs after each sentence the library cut.
    void Analyse(const std::string& text, const std::function<void()>& endOfSentence);

private:
    CTextAnalyzer* handle_ = nullptr;
};

} // namespace prosody_models
