// The user's dictionary as a user's editor may leave it: blank lines, CR
// line ends, UTF-8 or UTF-16BE, lines that are not text, entries with phones
// no voice has. What can be read is taken; what cannot is named on stderr
// with its line, never dropped in silence nor spoken as pauses.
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

TEST(UserDictionary, EveryReadableLineIsTakenAndEveryOtherNamedWithItsLine) {
    const std::wstring first = Line(kFirst, kFirstPhones), second = Line(kSecond, kSecondPhones);
    const std::string both = "m a: h | r u z";
    const struct {
        const char* what;
        std::string bytes;
        std::string spoken;  // of kFirst and kSecond
        std::string message; // on stderr; empty: nothing said
    } rows[] = {
        {"as the settings program writes it", Utf16(first + L"\r\n" + second + L"\r\n", false, true), both, ""},
        {"a blank line between", Utf16(first + L"\r\n\r\n  \r\n" + second + L"\r\n", false, true), both, ""},
        {"CR alone ends lines", Utf16(first + L"\r" + second + L"\r", false, true), both, ""},
        {"LF alone, no mark", Utf16(first + L"\n" + second, false, false), both, ""},
        {"UTF-8", kel::text::WideToUtf8(first + L"\n" + second + L"\n"), both, ""},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + kel::text::WideToUtf8(first + L"\r\n" + second), both, ""},
        {"UTF-16BE with its mark", Utf16(first + L"\r\n" + second + L"\r\n", true, true), both, ""},
        {"UTF-16BE without a mark", Utf16(first + L"\n" + second + L"\n", true, false), both, ""},
        {"phones no voice has", Utf16(Line(kFirst, "maXh") + L"\r\n" + second + L"\r\n", false, true), "",
         "1 line is left out: line 1: its pronunciation \"maXh\" holds phones no voice has: X"},
        {"a line without a mark", Utf16(first + L"\r\njust words\r\n" + second, false, true), both,
         "1 line is left out: line 2: it has no \"#\""},
        {"a UTF-16 line broken off",
         Utf16(first + L"\r\n", false, true) + std::string("\x00\xD8\r\x00\n\x00", 6) +
             Utf16(second + L"\r\n", false, false),
         both, "1 line is left out: line 2: it is not UTF-16LE text"},
        {"a UTF-8 line in another encoding",
         kel::text::WideToUtf8(first + L"\n") + "caf\xE9#kafe#N\n" + kel::text::WideToUtf8(second + L"\n"), both,
         "1 line is left out: line 2: it is not UTF-8 text"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        dravik_test::DravikFolder folder("user-dictionary");
        folder.dir.Write("user/UserDictionary.dict", r.bytes);
        ::testing::internal::CaptureStderr();
        CTextAnalyzer* handle = Load(folder.settingsPath.c_str(), 0, 0, 1, 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_NE(handle, nullptr) << said;
        const std::string spoken = Spoken(handle, kFirst + L" " + kSecond);
        Unload(handle);
        if (r.spoken.empty()) {
            // The refused entry's word is read as any unknown word, never
            // with its written phones; the next line still counts.
            EXPECT_EQ(spoken.find("m a: h"), std::string::npos) << spoken;
            EXPECT_NE(spoken.find(" | r u z"), std::string::npos) << spoken;
        } else {
            EXPECT_EQ(spoken, r.spoken);
        }
        if (r.message.empty()) {
            EXPECT_EQ(said, "");
        } else {
            const std::string file = (folder.dir.Path() / "user/UserDictionary.dict").string();
            EXPECT_NE(said.find("dravik: the dictionary " + file + ": " + r.message), std::string::npos) << said;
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
