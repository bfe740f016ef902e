#pragma once
// The seams between the handle and its stages. Each stage of the sentence
// pipeline is reached through one of these, so a stage can be built, replaced
// or (in tests) made to fail on its own.
#include <cstdint>
#include <optional>
#include <string>

class CProcessText;

namespace Dravik {
class CSettings;
}

// What token detection made of one chunk of text. The two cases a single
// count cannot tell apart are "the sentence ended; the next one starts at
// character consumed" and "the sentence ended with the chunk's last token".
struct TokenDetectionResult {
    int32_t consumed = 0;       // characters of the chunk that belong to this sentence
    bool sentenceEnded = false; // false: the whole chunk was consumed and the sentence goes on
    // A sentence too long to go on is cut where it has no end of its own.
    // Its words after the cut, and the next sentence's words before it, are
    // read only as what stands around the words on the other side: the next
    // sentence starts context characters before consumed, with the running
    // language the words there had.
    int32_t context = 0;
    int16_t contextLanguage = 0;
};

// Cuts text into words and finds where a sentence ends.
class ITokenStage {
public:
    virtual ~ITokenStage() = default;
    virtual void Begin(bool callbackRegistered) = 0;
    // After Begin, for a sentence that goes on from a cut: its first
    // contextLength characters are context (see TokenDetectionResult).
    virtual void ResumeAfterCut(int32_t /*contextLength*/, int16_t /*language*/) {}
    // Adds the words of text to the sentence. When the sentence ends inside
    // text the next one starts at the returned count (the length when the
    // sentence ended with the last token).
    virtual TokenDetectionResult Detect(CProcessText& sentence, const wchar_t* text, int32_t length,
                                        int32_t fragmentIndex, int32_t sourceOffset) = 0;
    virtual void Finish(CProcessText& sentence) = 0;
};

// The phoneme lines of a letter read by itself.
class ILetterStage {
public:
    virtual ~ILetterStage() = default;
    virtual std::optional<std::string> Lines(uint32_t letter) const = 0;
    // The same letter's phones run together, for a letter read as a word.
    virtual std::optional<std::string> Phones(uint32_t) const { return std::nullopt; }
};

// Numbers, dates, times and the other templates; owns the punctuation table.
class ITemplateStage {
public:
    virtual ~ITemplateStage() = default;
    virtual void Run(CProcessText& sentence, bool lastChunkWasOneCharacter) = 0;
    // Re-applies the punctuation mode and masks of the settings.
    virtual void SwitchPunctuation(const Dravik::CSettings& settings) = 0;
};

// A stage that rewrites the sentence's words: lexicon search, morphology,
// the correction pass, ezafe detection.
class IWordStage {
public:
    virtual ~IWordStage() = default;
    virtual void Run(CProcessText& sentence) = 0;
};

// The lexicon as the handle's exports reach it.
class ILexiconStage {
public:
    virtual ~ILexiconStage() = default;
    virtual void ReloadUserDictionary(const std::wstring& userPath, bool addFormsWithoutJoiner) = 0;
};

// The resource files shared by the stages.
class IResourceSet {
public:
    virtual ~IResourceSet() = default;
    // Frees what is needed only while the handle is built.
    virtual void ReleaseDocuments() = 0;
};

// What the prosody stage writes into the words.
namespace ProsodyMode {
constexpr int32_t kMbrolaPredicted = 1; // MBROLA lines, predicted durations and pitch
constexpr int32_t kMbrolaTable = 4;     // MBROLA lines, the phone table's durations and a flat pitch
constexpr int32_t kEspeakPlain = 5;     // eSpeak's phoneme form
constexpr int32_t kEspeakPredicted = 6; // eSpeak's phoneme form with predicted lengths
} // namespace ProsodyMode

// Durations, pitch and the output phoneme text.
class IProsodyStage {
public:
    virtual ~IProsodyStage() = default;
    // mode: one of ProsodyMode.
    virtual void Process(CProcessText& sentence, int32_t mode) = 0;
    virtual int32_t GetVoiceIndex() const = 0;
    virtual void Reload(int32_t voiceIndex, bool predicted) = 0;
};
