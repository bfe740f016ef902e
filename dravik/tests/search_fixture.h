#pragma once
// Small lexicons for the lexicon-search tests, written into a test settings
// folder through the lexicon compiler's writers, and words and results as
// short texts ("~" stands for U+200C).
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "dravik/shared/lexicon/lexicon_entry.h"
#include "dravik/shared/pipeline/process_text.h"
#include "dravik/shared/script/persian_letters.h"
#include "dravik/tests/dravik_fixture.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"
#include "tools/lexicon-compiler/lexicon_writer.h"
#include "tools/lexicon-compiler/matrix_writer.h"

namespace search_test {

// "~" in test texts is the joiner.
inline std::wstring W(const std::string& utf8) {
    std::wstring text = kel::text::Utf8ToWide(utf8);
    for (wchar_t& c : text)
        if (c == L'~') c = Dravik::kZwnj;
    return text;
}
inline std::string U(std::wstring text) {
    for (wchar_t& c : text)
        if (c == Dravik::kZwnj) c = L'~';
    return kel::text::WideToUtf8(text);
}

struct Record {
    std::string word;
    std::string phones;
    std::string tag;
    int32_t code;
    std::string secondText = {}; // the word when empty
};

// Fourteen particles, then "بی", "نا" (tested by its place, third from last)
// and the verb prefixes "می" and "نمی".
inline const char* const kConversions[][3] = {
    {"ب", "به", "be"},     {"به", "به", "be"},     {"ک", "که", "ke"},         {"چ", "چه", "c:e"},
    {"ز", "از", "?az"},    {"در", "در", "dar"},    {"با", "با", "ba:"},       {"بر", "بر", "bar"},
    {"تا", "تا", "ta:"},   {"هم", "هم", "ham"},    {"همین", "همین", "hamin"}, {"همان", "همان", "hama:n"},
    {"این", "این", "?in"}, {"آن", "آن", "?a:n"},   {"بی", "بی", "bi"},        {"نا", "نا", "na:"},
    {"می", "می", "mi"},    {"نمی", "نمی", "nemi"},
};

struct Lexicon {
    std::vector<Record> records;
    std::vector<std::pair<std::string, uint32_t>> codes;           // word, compound bits
    std::vector<std::array<std::string, 3>> analyses;              // key, previous tag letter, result tag
    std::vector<std::pair<std::string, std::string>> replacements; // word, replacement
    size_t conversions = std::size(kConversions);                  // how many of kConversions
    bool emptyConversion = false;                                  // one record without text
    std::vector<std::pair<int32_t, int32_t>> refused;              // junctions (earlier, later) refused
    std::vector<int32_t> closedClasses;                            // classes nothing may follow

    std::string Xml() const {
        std::string xml = "<lexicon><codes>";
        for (const auto& [word, bits] : codes)
            xml += "<w code=\"" + kel::text::FormatInteger(bits) + "\">" + word + "</w>";
        xml += "</codes><conversions>";
        for (size_t j = 0; j < conversions; ++j)
            xml += std::string("<c convert=\"") + kConversions[j][1] + "\" pronunciation=\"" + kConversions[j][2] +
                   "\" ana=\"x\">" + (emptyConversion && j == 3 ? "" : kConversions[j][0]) + "</c>";
        xml += "</conversions><analyses>";
        for (const auto& a : analyses) xml += "<a PrvAna=\"" + a[1] + "\" ResultAna=\"" + a[2] + "\">" + a[0] + "</a>";
        return xml + "</analyses></lexicon>";
    }

    // Writes lexicon.dat and both matrices into the folder's install/.
    void WriteTo(const dravik_test::DravikFolder& folder) const {
        CLexiconFileWriter lexicon;
        for (const Record& r : records) {
            CLexiconEntry e;
            e.word = W(r.word);
            e.secondText = r.secondText.empty() ? e.word : W(r.secondText);
            e.phones = r.phones;
            e.tag = r.tag;
            e.code = r.code;
            lexicon.AddRecord(LexiconFormat::kMainSection, e);
        }
        lexicon.SetXmlPart(Xml());
        for (const auto& [word, replacement] : replacements) lexicon.AddReplacement(W(word), W(replacement));
        folder.dir.Write("install/lexicon.dat", lexicon.Build());

        // Every junction is allowed unless refused; the classes the tests use
        // are labelled.
        constexpr int32_t size = kZwnjCode + 1;
        CMatrixFileWriter matrix(size);
        for (int32_t r = 0; r < size; ++r)
            for (int32_t c = 0; c < size; ++c) {
                bool no = std::find(closedClasses.begin(), closedClasses.end(), r) != closedClasses.end();
                for (const auto& p : refused) no = no || (p.first == r && p.second == c);
                matrix.AddCell(r, c, no ? 0 : 1);
            }
        const std::pair<int32_t, const wchar_t*> labels[] = {{1, L"PL"},    {82, L"V"},    {83, L"N"},   {84, L"ADJ"},
                                                             {92, L"PREP"}, {93, L"CONJ"}, {96, L"ZWNJ"}};
        for (const auto& [code, label] : labels) matrix.AddLabel(code, label);
        const std::string bytes = matrix.Build();
        folder.dir.Write("install/adjacency.mat", bytes);
        folder.dir.Write("install/precedence.mat", bytes);
    }
};

// A user dictionary's lines, as the settings program writes them (UTF-16LE,
// CR LF), into the folder's user dictionary.
inline void WriteUserDictionary(const dravik_test::DravikFolder& folder, const std::vector<std::string>& lines) {
    std::wstring text;
    for (const std::string& line : lines) text += W(line) + L"\r\n";
    folder.dir.Write("user/UserDictionary.dict", kel::text::WideToUtf16LeBytes(text));
}

// A word as the tokeniser makes it: its text, tag ("!" for Persian letters),
// code -1 and no phones.
inline std::unique_ptr<Dravik::CWordResult> Word(const std::string& text, int32_t offset,
                                                 const std::string& tag = "!") {
    Dravik::CAnalysisValue v;
    v.text = W(text);
    v.tag = W(tag);
    auto word = std::make_unique<Dravik::CWordResult>(v);
    word->SetPosition(0, offset);
    word->SetLanguage(1065);
    return word;
}

// Words separated by single blanks; a word written "#12" gets the tag "#".
inline CProcessText::WordList Sentence(const std::string& text) {
    CProcessText::WordList words;
    std::wstring all = W(text);
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find(L' ', at);
        if (end == std::wstring::npos) end = all.size();
        std::string word = U(all.substr(at, end - at));
        std::string tag = "!";
        if (!word.empty() && (word[0] == '#' || word[0] == '$')) tag = std::string(1, word[0]);
        words.push_back(Word(word, static_cast<int32_t>(at), tag));
        at = end + 1;
    }
    return words;
}

// "text@offset", then "!" for a word still unread or "=" and the phones of
// each group's readings ("+" between readings, "|" between groups).
inline std::string Brief(const Dravik::CWordResult& w) {
    std::string out = U(w.GetText()) + "@" + kel::text::FormatInteger(w.GetSourceOffset());
    if (w.HasFirstAnalysis() && w.GetCode(0, 0) == -1) return out + (w.GetTag(0, 0) == L"!" ? "!" : "");
    out += "=";
    for (size_t g = 0; g < w.GetGroupCount(); ++g) {
        if (g) out += "|";
        for (size_t i = 0; i < w.GetAnalysisCount(g); ++i) out += (i ? "+" : "") + w.GetPhones(g, i);
    }
    return out;
}
inline std::string Brief(const CProcessText::WordList& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : " ") + Brief(*w);
    return out;
}

// Every reading in full: "text/tag/code/phones/markedTag".
inline std::string Readings(const Dravik::CWordResult& w) {
    std::string out;
    for (size_t g = 0; g < w.GetGroupCount(); ++g) {
        if (g) out += " | ";
        for (size_t i = 0; i < w.GetAnalysisCount(g); ++i)
            out += (i ? " + " : "") + U(w.GetAnalysisText(g, i)) + "/" + U(w.GetTag(g, i)) + "/" +
                   kel::text::FormatInteger(w.GetCode(g, i)) + "/" + w.GetPhones(g, i) + "/" + w.GetMarkedTag(g, i);
    }
    return out;
}

} // namespace search_test
