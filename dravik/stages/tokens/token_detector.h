#pragma once
// Token detection, the first stage of every sentence: each character goes
// through the character map, neighbouring characters of one class form a
// token (punctuation excepted: each mark is a token of its own, but a run of
// sentence marks is one, blanks between them or not; a dot between Latin
// letters belongs to the English word around it, and dots between single
// Persian letters to the abbreviation they make), a few Arabic-script
// letters and ligatures are rewritten inside Persian words, and each token
// becomes a word with its place in the caller's text and its language.
// Detection also finds where a sentence ends: a sentence that ends among
// marks that pause (sentence marks, commas, colons, semicolons), with
// nothing spoken between them (blanks, or marks not read out, such as
// quotes and brackets), ends after the last of them, so that they make one
// pause.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/shared/charmap/char_mapper_wrapper.h"
#include "dravik/shared/pipeline/stage_interfaces.h"
#include "dravik/shared/resources/punctuation_table.h"
#include "dravik/shared/words/language.h"
#include "dravik/stages/tokens/digit_groups.h"
#include "dravik/stages/tokens/sentence_cut.h"

class CLogger;

namespace Dravik {

class CResourceSet;
class CSettings;

class CTokenDetector : public ITokenStage {
public:
    explicit CTokenDetector(std::unique_ptr<CCharMapperWrapper> charMapper);
    // Takes over the loaded resource set's character map.
    static std::unique_ptr<CTokenDetector> Make(CResourceSet& resources, CLogger* logger, CSettings* settings);

    // Once per sentence: sentences end inside a text only when someone is
    // called back per sentence; the running language starts Persian.
    void Begin(bool callbackRegistered) override;
    void ResumeAfterCut(int32_t contextLength, int16_t runningLanguage) override;
    TokenDetectionResult Detect(CProcessText& sentence, const wchar_t* text, int32_t length, int32_t fragmentIndex,
                                int32_t sourceOffset) override;
    // Numbers at the start of a sentence take the language of the first word
    // after them; English words split at an apostrophe are joined again.
    void Finish(CProcessText& sentence) override;

    // The chunk is read in place, never copied, and only as far as the
    // sentence runs; it must stay alive until TokensDetection returns.
    void SetText(std::wstring_view chunk) { text = chunk; }
    void SetFragmentIndex(int32_t index) { fragmentIndex = index; }
    void SetSourceOffset(int32_t offset) { sourceOffset = offset; }
    // Tokenises text into the sentence's words.
    TokenDetectionResult TokensDetection(CProcessText& sentence);

    CLogger* logger = nullptr;
    CSettings* settings = nullptr;

private:
    struct Token {
        std::wstring text;
        std::vector<int32_t> sources; // per character of text: its input character's index in the chunk
        uint16_t charClass = 0;
    };

    // What the chunk holds from a place on, past blanks.
    enum class Following { kNothing, kBlankThenLetter, kDigit, kOther };

    void Append(Token& token, uint32_t mapped, int32_t at) const;
    // Makes the token a word; true when it ended the sentence (never unless
    // mayEnd). next is where the chunk goes on after it.
    bool Emit(const Token& token, CProcessText& sentence, size_t next, bool mayEnd);
    // Makes token a new, empty one of charClass, which starts at at.
    void StartToken(Token& token, uint16_t charClass, size_t at, CDigitGroups& digits) const;
    // The characters of charClass from at on, up to most, dropped ones passed over.
    size_t RunAhead(size_t at, uint16_t charClass, size_t most) const;
    // first is where the token starts in the chunk, next where it goes on after it.
    bool EndsSentence(const std::wstring& token, const CProcessText& sentence, size_t first, size_t next) const;
    Following WhatFollows(size_t at) const;
    // The class of the chunk's character at, a separator past its end.
    uint16_t ClassAt(size_t at) const;
    // What the chunk's character at is mapped to, 0 past its end.
    uint32_t MappedAt(size_t at) const;
    bool IsLetterAt(size_t at) const;
    // A token of sentence marks that has room for more.
    static bool HoldsMoreMarks(const Token& token);
    // Whether the character at, of class charClass and mapped to mapped, goes
    // on the token rather than starting a new one; digits tells where a long
    // digit run's pieces end.
    bool GoesOn(const Token& token, uint32_t mapped, uint16_t charClass, size_t at,
                const CDigitGroups& digits) const;
    // Where a sentence mark stands after blanks from at on, within the line;
    // the chunk's size when none does.
    size_t MarkAfterBlanks(size_t at) const;
    // Whether a mark that says nothing of its own (one that pauses, or one
    // not read out) stands after blanks from at on, within the line.
    bool MarkAfterBlanksSaysNothing(size_t at) const;
    // A mark that is not read out now (a sign before a digit is read with it).
    bool IsSilentMark(uint32_t mapped, size_t at) const;
    // Blanks holding two line ends with nothing but blanks between them.
    static bool EndsWithBlankLine(const Token& separator);
    int16_t LanguageOf(uint16_t charClass) const;
    void LogFailure(std::exception_ptr failure) const;

    int32_t sentenceBreaks = 1;
    std::wstring_view text;
    int32_t fragmentIndex = 0;
    int32_t sourceOffset = 0;
    int16_t language = kPersian;
    int32_t contextBefore_ = 0;  // of the next chunk, after a cut
    bool resumed_ = false;       // the sentence goes on from a cut
    bool endAfterMarks_ = false; // the sentence ends after the marks that follow
    std::unique_ptr<CCharMapperWrapper> charMapper;
    // Which marks are read out, as the settings choose; without it only the
    // marks that pause are known to say nothing.
    std::optional<PunctuationTable> punctuation_;
};

} // namespace Dravik
