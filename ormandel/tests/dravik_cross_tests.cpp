// The settings program and the library meet in the per-user folder: a
// dictionary the program inserts, once OK writes the list, is one the
// library loads and reads a word from.
#include "dravik/dravik.h"
#include "dravik/driver/one_text.h"
#include "dravik/tests/dravik_fixture.h"
#include "ormandel/tests/pages_fixture.h"

namespace ormandel::fakes {
namespace {

std::string Dict(const std::wstring& lines) { return kel::text::WideToUtf16LeBytes(lines); }

// The phone names of every word node of the request, run together without pauses.
int32_t CollectPhones(CTextAnalyzer*, TextFragment* first, TextFragment*, void* context) {
    auto* phones = static_cast<std::string*>(context);
    for (WordNode* node = first ? first->words : nullptr; node; node = node->next) {
        std::string lines = node->phones ? node->phones : "";
        for (size_t start = 0; start < lines.size();) {
            size_t end = lines.find('\n', start);
            std::string line = lines.substr(start, end - start);
            std::string phone = line.substr(0, line.find(' '));
            if (!phone.empty() && phone != "_") *phones += phone;
            start = end == std::string::npos ? lines.size() : end + 1;
        }
    }
    return 0;
}

class DravikCrossTest : public PagesTest {
protected:
    // The library's settings folder; it points the per-user folder at
    // ".../user/" of its own scratch folder.
    dravik_test::DravikFolder library {"ormandel-dravik"};

    std::string Read(const std::wstring& word) {
        CTextAnalyzer* handle = Load(library.settingsPath.c_str(), 0, 0, 0, 0);
        if (!handle) return "no handle";
        std::string phones;
        RegisterCallback(handle, &CollectPhones, &phones);
        std::wstring text = word;
        AnalyseOneText(handle, text);
        Unload(handle);
        return phones;
    }
};

TEST_F(DravikCrossTest, ADictionaryInsertedAndSavedIsOneTheLibraryReads) {
    const std::wstring word = L"\u06A9\u0644\u0645\u0648\u0631\u0648"; // "Kelmoro"
    std::filesystem::path user = library.dir.Path() / "user";
    std::filesystem::create_directories(user);
    library.dir.Write("user/x.dict", Dict(word + L"#kelmoro#N\r\n"));
    const std::string before = Read(word);
    ASSERT_NE(before, "no handle");
    EXPECT_NE(before, "kelmoro");

    parts.advanced.settingsDocument = library.settingsPath;
    library.dir.Write("user/voices.ini", VoicesIni());
    Start("");
    EXPECT_EQ(Advanced().Marks().size(), 4u); // the library's own letters document
    Insert(L"Kelmoro words", library.dir.File("user/x.dict"));
    Ok();
    ASSERT_TRUE(gui.boxes.shown.empty());
    EXPECT_EQ(Read(word), "kelmoro");
}

} // namespace
} // namespace ormandel::fakes
