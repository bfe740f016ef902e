// Every data file the library reads at Load, as the build installs it, gone
// bad in each of the ways testing/file_corruptions.h makes: Load either
// refuses it, with the file named in the log, or reads past it and the
// library still analyses. A file the library must have that is empty or
// cannot be read at all is always refused; a voice's prosody file may stop it
// or not, but the log names one that cannot be read; the user's dictionaries,
// their list and Global.dat never stop it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "dravik/dravik.h"
#include "dravik/tests/dravik_fixture.h"
#include "platform/text/utf.h"
#include "testing/file_corruptions.h"

namespace {

using kel::testing::Corruption;
using kel::testing::Encoding;

enum class Need {
    Required, // Load fails without it
    Prosody,  // a voice's model: one that cannot be opened is named in the log
    Optional, // Load goes on without it, whatever happened to it
};

struct DataFile {
    const char* name; // under the install folder, or "user/..." in the per-user folder
    Encoding encoding;
    Need need;
};

const DataFile kFiles[] = {
    {"settings.xml", Encoding::Utf8, Need::Required},
    {"charmap.bin", Encoding::Binary, Need::Required},
    {"letters.xml", Encoding::Utf8, Need::Required},
    {"lexicon.dat", Encoding::Binary, Need::Required},
    {"precedence.mat", Encoding::Binary, Need::Required},
    {"adjacency.mat", Encoding::Binary, Need::Required},
    {"tokens.xml", Encoding::Utf8, Need::Required},
    {"pos.model", Encoding::Utf8, Need::Required},
    {"lts.model", Encoding::Binary, Need::Required},
    {"ezafe.mdl", Encoding::Utf8, Need::Required},
    {"voices/dalo/Duration.dat", Encoding::Utf8, Need::Prosody},
    {"voices/dalo/Duration1.mdl", Encoding::Utf8, Need::Prosody},
    {"voices/dalo/Duration2.mdl", Encoding::Utf8, Need::Prosody},
    {"voices/dalo/F04.mdl", Encoding::Utf8, Need::Prosody}, // the pitch tree whose features all share
    {"voices/dalo/F07.mdl", Encoding::Utf8, Need::Prosody},
    {"voices/dalo/Global.dat", Encoding::Utf8, Need::Optional},
    {"user/UserDictionary.dict", Encoding::Utf16, Need::Optional},
    {"user/ExpertDictionaryList.xml", Encoding::Utf8, Need::Optional},
    {"user/medical.dict", Encoding::Utf16, Need::Optional},
};

void PrintTo(const DataFile& f, std::ostream* out) { *out << f.name; }

// What the installation holds of the library, linked from the build's runtime folder.
const char* const kInstalled[] = {"settings.xml",   "charmap.bin",   "letters.xml", "lexicon.dat",
                                  "precedence.mat", "adjacency.mat", "tokens.xml",  "pos.model",
                                  "lts.model",      "ezafe.mdl",     "voices"};

// A copy of the installation in a folder of its own, with the user's files.
class InstalledFiles : public testing::Test {
protected:
    InstalledFiles() {
        const std::filesystem::path runtime = KELMORO_RUNTIME_DIR;
        for (const char* name : kInstalled) kel::testing::LinkedCopy(runtime / name, install_ / name);
        for (const auto& [name, bytes] : UserFiles()) dir_.Write(name, bytes);
    }

    // The user's dictionaries and their list: one word each, so that a loaded library finds them.
    static std::map<std::string, std::string> UserFiles() {
        return {{"user/UserDictionary.dict", kel::text::WideToUtf16LeBytes(L"\uFEFFدماوند#damA:vand#Np\r\n")},
                {"user/medical.dict", kel::text::WideToUtf16LeBytes(L"سرم#serom#Nc-s\r\nقرص#qors#Nc-s\r\n")},
                {"user/ExpertDictionaryList.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<root>\r\n\t<Dictionary FilePath=\"medical.dict\" "
                 "IsActive=\"true\" >پزشکی</Dictionary>\r\n</root>"}};
    }

    // Puts the file back as installed (or as the user wrote it).
    void Restore(const DataFile& f) const {
        const std::filesystem::path path = PathOf(f);
        std::filesystem::remove_all(path);
        std::filesystem::remove(path.string() + ".loop");
        const auto user = UserFiles();
        if (user.count(f.name))
            dir_.Write(f.name, user.at(f.name));
        else
            std::filesystem::create_hard_link(std::filesystem::path(KELMORO_RUNTIME_DIR) / f.name, path);
    }

    std::filesystem::path PathOf(const DataFile& f) const {
        const std::string name = f.name;
        return name.rfind("user/", 0) == 0 ? dir_.Path() / name : install_ / name;
    }
    std::wstring Log() const { return kel::text::Utf16LeBytesToWide(dir_.Read("temp/_DravikLogger.txt")); }

    // Its user and temporary folders; the shipped files are linked beside its own.
    dravik_test::DravikFolder folder_ {"dravik-corrupted"};
    const kel::testing::ScratchDir& dir_ = folder_.dir;
    std::filesystem::path install_ = dir_.Path() / "shipped";
};

class CorruptedFile : public InstalledFiles, public testing::WithParamInterface<DataFile> {};

// The words of a short sentence that got phones.
int WordsWithPhones(CTextAnalyzer* handle) {
    const std::wstring text = L"کتاب خوب دماوند است.";
    FragmentState speak {DRAVIK_ACTION_SPEAK};
    TextFragment fragment {nullptr, nullptr, nullptr, &speak, text.c_str(), static_cast<int32_t>(text.size()), 0};
    TextFragment* first = &fragment;
    RegisterCallback(handle, nullptr, nullptr);
    VeskWords(handle, &first);
    int words = 0;
    for (const WordNode* w = fragment.words; w; w = w->next)
        if (w->phones && *w->phones) ++words;
    ClearWords(handle, &first);
    return words;
}

TEST_P(CorruptedFile, LoadRefusesItNamingTheFileOrReadsPastIt) {
    const DataFile& file = GetParam();
    const std::filesystem::path path = PathOf(file);
    const std::wstring settings = kel::text::Utf8ToWide((install_ / "settings.xml").string());
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << "the build installs " << file.name;

    for (Corruption c : kel::testing::AllCorruptions()) {
        SCOPED_TRACE(kel::testing::CorruptionName(c));
        Restore(file);
        kel::testing::Corrupt(path, c, file.encoding);
        std::filesystem::remove(dir_.Path() / "temp" / "_DravikLogger.txt");

        CTextAnalyzer* handle = Load(settings.c_str(), DRAVIK_LEXICON_COLLOQUIAL | DRAVIK_LEXICON_ARABIC, 0,
                                     DRAVIK_PIPELINE_LTS | DRAVIK_PIPELINE_PROSODY, 0);
        const bool unreadable = kel::testing::Unreadable(c);
        if (file.need == Need::Optional) {
            EXPECT_TRUE(handle) << "the library goes on without " << file.name;
        } else if (c == Corruption::Empty || (unreadable && file.need == Need::Required)) {
            EXPECT_FALSE(handle) << "the library cannot go on without " << file.name;
        }
        if (handle) {
            EXPECT_GT(WordsWithPhones(handle), 0) << "a library that loaded analyses";
            Unload(handle); // the log is whole once the handle is gone
        }
        // The log names the file it refused or passed over (for the settings
        // document, the file it named that could not be had may be the one).
        const std::wstring log = Log();
        const std::wstring named = kel::text::Utf8ToWide(
            file.name == std::string("settings.xml") ? install_.string() : path.filename().string());
        if (!handle || (unreadable && file.need == Need::Prosody)) {
            EXPECT_NE(log.find(named), std::wstring::npos) << "the log names the file: " << kel::text::WideToUtf8(log);
        }
    }
}

// Two files refused at once, each read on its own thread or in turn: the
// failure that leaves Load is that of the file read first when the files
// are read one after another.
TEST_F(InstalledFiles, OfTwoBadFilesLoadReportsTheOneThatComesFirst) {
    const struct {
        const char* first;
        const char* second;
    } cases[] = {
        {"charmap.bin", "lexicon.dat"}, {"lexicon.dat", "tokens.xml"}, {"lexicon.dat", "ezafe.mdl"},
        {"tokens.xml", "pos.model"},    {"letters.xml", "pos.model"},
    };
    const std::wstring settings = kel::text::Utf8ToWide((install_ / "settings.xml").string());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " and " + c.second);
        for (const char* name : {c.first, c.second})
            kel::testing::Corrupt(install_ / name, Corruption::Empty, Encoding::Binary);
        std::filesystem::remove(dir_.Path() / "temp" / "_DravikLogger.txt");
        EXPECT_FALSE(Load(settings.c_str(), 0, 0, DRAVIK_PIPELINE_LTS | DRAVIK_PIPELINE_PROSODY, 0));
        const std::wstring log = Log();
        const size_t at = log.find(L"Load: ");
        ASSERT_NE(at, std::wstring::npos) << kel::text::WideToUtf8(log);
        const std::wstring reported = log.substr(at, log.find(L'\n', at) - at);
        EXPECT_NE(reported.find(kel::text::Utf8ToWide(c.first)), std::wstring::npos) << kel::text::WideToUtf8(reported);
        EXPECT_EQ(reported.find(kel::text::Utf8ToWide(c.second)), std::wstring::npos)
            << kel::text::WideToUtf8(reported);
        for (const char* name : {c.first, c.second}) Restore({name, Encoding::Binary, Need::Required});
    }
}

std::string FileName(const testing::TestParamInfo<DataFile>& info) { return kel::testing::TestNameOf(info.param.name); }

INSTANTIATE_TEST_SUITE_P(EveryDataFile, CorruptedFile, testing::ValuesIn(kFiles), FileName);

} // namespace
