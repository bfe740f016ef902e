// The user's dictionary as a user's editor may leave it: blank lines, CR
// line ends, UTF-8 or UTF-16BE, a stray byte, lines of two encodings, lines
// that are not text, entries without phones or with phones no voice has.
// What can be read is taken; what cannot is named on stderr with its line
// (and at most a short piece of it), never dropped in silence nor spoken as
// pauses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravik/dravik.h"
#include "dravik/tests/dravik_fixture.h"
#include "platform/text/utf.h"

namespace {

// Two words the fixture lexicon lacks, each given a reading no letter rule makes.
const std::wstring kFirst = L"\u0632\u06CC\u0628\u0627";        // زیبا
const std::wstring kSecond = L"\u0628\u0627\u0631\u0627\u0646"; // باران
const std::string kFirstPhones = "ma:h";
const std::string kSecondPhones = "ruz";

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The phone names of the MBROLA lines of the words of text, a blank between
// them, a bar between words.
std::string Spoken(CTextAnalyzer* handle, const std::wstring& text) {
    TextFragment fragment {};
    fragment.text = text.c_str();
    fragment.length = static_cast<int32_t>(text.size());
    TextFragment* first = &fragment;
    VeskWords(handle, &first);
    std::string out;
    for (const WordNode* node = fragment.words; node; node = node->next) {
        if (!out.empty()) out += " | ";
        const std::string lines = node->phones ? node->phones : "";
        std::string names;
        for (size_t at = 0; at < lines.size();) {
            size_t end = lines.find('\n', at);
            if (end == std::string::npos) end = lines.size();
            const std::string name = lines.substr(at, lines.find(' ', at) - at);
            if (!name.empty() && name != "_" && name.find('\r') == std::string::npos)
                names += (names.empty() ? "" : " ") + name;
            at = end + 1;
        }
        out += names;
    }
    ClearWords(handle, &first);
    return out;
}

std::string Utf16(const std::wstring& text, bool big, bool mark) {
    std::string bytes = kel::text::WideToUtf16LeBytes((mark ? L"\uFEFF" : L"") + text);
    if (big)
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

std::wstring Line(const std::wstring& word, const std::string& phones) {
    return word + L"#" + kel::text::Utf8ToWide(phones) + L"#N";
}

std::string Utf8(const std::wstring& text) { return kel::text::WideToUtf8(text); }

TEST(UserDictionary, EveryReadableLineIsTakenAndEveryOtherNamedWithItsLine) {
    const std::wstring first = Line(kFirst, kFirstPhones), second = Line(kSecond, kSecondPhones);
    const std::string nul(1, '\0');
    const std::wstring longPhones(10000, L'X');
    enum Kept { kBoth, kFirstOnly, kSecondOnly };
    const struct {
        const char* what;
        std::string bytes;
        Kept kept;           // which of kFirst and kSecond are read with their phones
        std::string message; // on stderr; empty: nothing said
    } rows[] = {
        {"as the settings program writes it", Utf16(first + L"\r\n" + second + L"\r\n", false, true), kBoth, ""},
        {"a blank line between", Utf16(first + L"\r\n\r\n  \r\n" + second + L"\r\n", false, true), kBoth, ""},
        {"CR alone ends lines", Utf16(first + L"\r" + second + L"\r", false, true), kBoth, ""},
        {"LF alone, no mark", Utf16(first + L"\n" + second, false, false), kBoth, ""},
        {"UTF-8", Utf8(first + L"\n" + second + L"\n"), kBoth, ""},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + Utf8(first + L"\r\n" + second), kBoth, ""},
        {"UTF-16BE with its mark", Utf16(first + L"\r\n" + second + L"\r\n", true, true), kBoth, ""},
        {"UTF-16BE without a mark", Utf16(first + L"\n" + second + L"\n", true, false), kBoth, ""},
        {"a comment first, UTF-16LE without a mark", Utf16(L"; only ASCII\n" + first + L"\n" + second, false, false),
         kBoth, ""},
        {"two files joined, each with its mark",
         Utf16(first + L"\r\n", false, true) + Utf16(second + L"\r\n", false, true), kBoth, ""},
        {"phones no voice has", Utf16(Line(kFirst, "maXh") + L"\r\n" + second + L"\r\n", false, true), kSecondOnly,
         "1 line is left out: line 1: its pronunciation \"maXh\" holds phones no voice has: X"},
        {"a line without a mark", Utf16(first + L"\r\njust words\r\n" + second, false, true), kBoth,
         "1 line is left out: line 2: it has no \"#\""},
        {"a UTF-16 line broken off",
         Utf16(first + L"\r\n", false, true) + std::string("\x00\xD8\r\x00\n\x00", 6) +
             Utf16(second + L"\r\n", false, false),
         kBoth, "1 line is left out: line 2: it is not UTF-16LE text"},
        {"a UTF-8 line in another encoding", Utf8(first + L"\n") + "caf\xE9#kafe#N\n" + Utf8(second + L"\n"), kBoth,
         "1 line is left out: line 2: it is not UTF-8 text"},
        // One stray byte spoils its line, never the file's encoding.
        {"a NUL byte in UTF-8", Utf8(first) + nul + Utf8(L"\n" + second + L"\n"), kSecondOnly,
         "1 line is left out: line 1: it holds a NUL byte"},
        {"a NUL byte and a byte that is no UTF-8",
         Utf8(first) + nul + Utf8(L"\n" + second + L"\n") + "caf\xE9#kafe#N\n", kSecondOnly,
         "2 lines are left out: line 1: it holds a NUL byte; line 3: it is not UTF-8 text"},
        {"a stray byte in UTF-16LE without a mark",
         Utf16(first, false, false) + "x" + Utf16(L"\r\n" + second + L"\r\n", false, false), kSecondOnly,
         "1 line is left out: line 1: it is not UTF-16LE text: a byte is missing or left over"},
        // Lines of two encodings: the other encoding's lines are named, the rest read.
        {"a UTF-8 line, then a UTF-16LE one", Utf8(first + L"\n") + Utf16(second + L"\r\n", false, false), kSecondOnly,
         "1 line is left out: line 1: it is UTF-8 text, not UTF-16LE as the rest of the file"},
        {"a UTF-8 line of odd length, then a UTF-16LE one", Utf8(first + L"x\n") + Utf16(second + L"\n", false, false),
         kSecondOnly, "1 line is left out: line 1: it is UTF-8 text, not UTF-16LE as the rest of the file"},
        {"a UTF-8 line added to the settings program's file",
         Utf16(first + L"\r\n", false, true) + Utf8(second + L"\n"), kFirstOnly,
         "1 line is left out: line 2: it is UTF-8 text, not UTF-16LE as the rest of the file"},
        // A mark its lines contradict is said to be wrong once, and the lines read.
        {"a UTF-16LE mark before UTF-8 lines", "\xFF\xFE" + Utf8(first + L"\n" + second + L"\n"), kBoth,
         "its byte-order mark says UTF-16LE, but its lines are UTF-8 text; they are read as such.\n"},
        {"a UTF-8 mark before UTF-16LE lines", "\xEF\xBB\xBF" + Utf16(first + L"\r\n" + second + L"\r\n", false, false),
         kBoth, "its byte-order mark says UTF-8, but its lines are UTF-16LE text; they are read as such.\n"},
        {"a UTF-16BE mark before UTF-8 lines and one UTF-16BE line",
         "\xFE\xFF" + Utf8(L"; mine\n" + first + L"\n") + Utf16(L"; theirs\n", true, false) + Utf8(second + L"\n"),
         kBoth, "its byte-order mark says UTF-16BE, but its lines are UTF-8 text; they are read as such.\n"},
        // As many lines of the mark's encoding as of another: the mark holds.
        {"a UTF-16LE mark before a UTF-8 line and a UTF-16LE one",
         "\xFF\xFE" + Utf8(first + L"\n") + Utf16(second + L"\r\n", false, false), kSecondOnly,
         "1 line is left out: line 1: it is UTF-8 text, not UTF-16LE as the rest of the file"},
        {"a UTF-16LE line among UTF-8 ones",
         Utf8(L"; mine\n" + first + L"\n") + Utf16(second + L"\r\n", false, false) + Utf8(L"; end\n"), kFirstOnly,
         "1 line is left out: line 3: it is UTF-16LE text, not UTF-8 as the rest of the file"},
        {"an empty pronunciation", Utf16(kFirst + L"##N\r\n" + second + L"\r\n", false, true), kSecondOnly,
         "1 line is left out: line 1: its pronunciation is empty"},
        {"a blank pronunciation", Utf8(kFirst + L"# #N\n" + second + L"\n"), kSecondOnly,
         "1 line is left out: line 1: its pronunciation is empty"},
        // A line of 10,000 characters is quoted by its start and its length.
        {"a long pronunciation", Utf8(kFirst + L"#" + longPhones + L"#N\n" + second + L"\n"), kSecondOnly,
         "1 line is left out: line 1: its pronunciation \"" + std::string(40, 'X') +
             "...\" (10000 characters) holds phones no voice has: X\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        dravik_test::DravikFolder folder("user-dictionary");
        folder.dir.Write("user/UserDictionary.dict", r.bytes);
        ::testing::internal::CaptureStderr();
        CTextAnalyzer* handle = Load(folder.settingsPath.c_str(), 0, 0, 1, 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_NE(handle, nullptr) << said;
        // A refused entry's word is read as any unknown word, never with its
        // written phones; the other line still counts.
        const std::string spoken = Spoken(handle, kFirst + L" " + kSecond);
        Unload(handle);
        const size_t bar = spoken.find(" | ");
        ASSERT_NE(bar, std::string::npos) << spoken;
        EXPECT_EQ(spoken.substr(0, bar) == "m a: h", r.kept != kSecondOnly) << spoken;
        EXPECT_EQ(spoken.substr(bar + 3) == "r u z", r.kept != kFirstOnly) << spoken;
        if (r.message.empty()) {
            EXPECT_EQ(said, "");
        } else {
            const std::string file = (folder.dir.Path() / "user/UserDictionary.dict").string();
            EXPECT_NE(said.find("dravik: the dictionary " + file + ": " + r.message), std::string::npos) << said;
            // The file's path is said with each line; the rest stays short.
            EXPECT_LT(said.size() - file.size() * Occurrences(said, file), 300u) << "a refused line is quoted short";
            EXPECT_EQ(said.find("byte-order mark"), said.rfind("byte-order mark")) << "said once";
        }
    }
}

// A reload reads the file as the first load did, and says again what it left out.
TEST(UserDictionary, AReloadTakesAndRefusesAsTheLoad) {
    dravik_test::DravikFolder folder("user-dictionary-reload");
    folder.dir.Write("user/UserDictionary.dict", Utf16(Line(kFirst, kFirstPhones) + L"\r\n", false, true));
    CTextAnalyzer* handle = Load(folder.settingsPath.c_str(), 0, 0, 1, 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(Spoken(handle, kFirst), "m a: h");
    folder.dir.Write("user/UserDictionary.dict",
                     kel::text::WideToUtf8(Line(kFirst, "m?ah!") + L"\n\n" + Line(kSecond, kSecondPhones)));
    ::testing::internal::CaptureStderr();
    ReloadUserDictionary(handle);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(Spoken(handle, kFirst), "m a: h");
    EXPECT_EQ(Spoken(handle, kSecond), "r u z");
    Unload(handle);
    EXPECT_NE(said.find("line 1: its pronunciation \"m?ah!\" holds phones no voice has: !"), std::string::npos) << said;
}

} // namespace
