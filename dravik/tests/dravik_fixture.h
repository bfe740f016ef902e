#pragma once
// A settings folder for the library, written per test, with the user and
// temporary folders pointed into it so nothing outside is touched.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dravik/shared/charmap/char_map_format.h"
#include "dravik/stages/correction/pronunciation/lts_model_format.h"
#include "testing/scratch_dir.h"

namespace dravik_test {

// Builds with sanitizers or without optimisation run many times slower:
// tests of long texts take shorter ones there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(NDEBUG)
inline constexpr bool kSlowBuild = true;
#else
inline constexpr bool kSlowBuild = false;
#endif

// unit written times times over.
inline std::wstring Repeat(const std::wstring& unit, size_t times) {
    std::wstring out;
    out.reserve(unit.size() * times);
    while (times-- > 0) out += unit;
    return out;
}

// The phone of each MBROLA line ("a 80 50 120\n_ 60\n" gives a, _).
inline std::vector<std::string> PhoneNames(const char* lines) {
    std::vector<std::string> names;
    if (!lines) return names;
    const std::string text(lines);
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        names.push_back(line.substr(0, line.find(' ')));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return names;
}

inline const char* const kItems[] = {"charmap.bin",    "letters.xml",   "lexicon.dat", "UserDictionary.dict",
                                     "precedence.mat", "adjacency.mat", "tokens.xml",  "ezafe.mdl",
                                     "pos.model",      "lts.model",     "voices/v1",   "voices/v2"};

// Twelve items in a document indented as people write it, plus a comment.
inline std::string SettingsXml(size_t count = 12) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<settings>\n  <!-- resource paths -->\n  <paths>\n";
    for (size_t i = 0; i < count; ++i)
        xml += "    <item" + std::to_string(i) + ">" + (i < 12 ? kItems[i] : "extra.bin") + "</item" +
               std::to_string(i) + ">\n";
    return xml + "  </paths>\n</settings>\n";
}

// A small character map of the shape the shipped one has: Arabic-script
// letters "!", Persian digits "+" (as ASCII digits), ASCII digits "#", Latin
// letters "@", punctuation "$", blanks "-", and the marks of direction dropped.
inline std::string FixtureCharMap() {
    std::string bytes;
    auto add = [&](uint32_t first, uint32_t last, int32_t mapped, char cls) {
        for (uint32_t c = first; c <= last; ++c) {
            uint16_t to = static_cast<uint16_t>(mapped < 0 ? c : static_cast<uint32_t>(mapped) + (c - first));
            auto r = Dravik::CharMap::Encode({static_cast<uint16_t>(c), to, static_cast<uint16_t>(cls)});
            bytes.append(reinterpret_cast<const char*>(r.data()), r.size());
        }
    };
    add(0x0621, 0x064A, -1, '!');
    add(0x064B, 0x0652, -1, '!');
    add(0x067E, 0x067E, -1, '!');
    add(0x0686, 0x0686, -1, '!');
    add(0x0698, 0x0698, -1, '!');
    add(0x06A9, 0x06A9, -1, '!');
    add(0x06AF, 0x06AF, -1, '!');
    add(0x06C0, 0x06C0, -1, '!');
    add(0x06C3, 0x06C3, -1, '!');
    add(0x06CC, 0x06CC, -1, '!');
    add(0x200C, 0x200C, -1, '!');
    add(0x00AC, 0x00AC, -1, '!');
    add(0xFDF2, 0xFDF2, -1, '!');
    add(0xFEFB, 0xFEFB, -1, '!');
    add(0x0643, 0x0643, 0x06A9, '!');
    add(0x064A, 0x064A, 0x06CC, '!');
    add(0x0629, 0x0629, 0x062A, '!');
    add(0x0623, 0x0623, 0x0627, '!');
    add(0x0625, 0x0625, 0x0627, '!');
    add(0x06F0, 0x06F9, '0', '+');
    add(0x0660, 0x0669, '0', '+');
    add('0', '9', -1, '#');
    add('a', 'z', -1, '@');
    add('A', 'Z', -1, '@');
    for (char c : std::string("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~")) add(c, c, -1, '$');
    for (uint32_t c : {0x060C, 0x061B, 0x061F, 0x00AB, 0x00BB, 0x066C, 0x2026}) add(c, c, -1, '$');
    add(0x066B, 0x066B, '.', '$');
    for (uint32_t c : {0x20, 0x09, 0x0A, 0x0D, 0xA0}) add(c, c, -1, '-');
    for (uint32_t c : {0x200D, 0x200E, 0x200F, 0xFEFF}) add(c, c, 0, '-');
    return bytes;
}

// Two letters and four marks: the period and question mark in group 0, the
// two guillemets in group 1.
inline std::string FixtureLettersXml() {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n <letters>\n"
           "  <letter c=\"ب\"><p d=\"60\">b</p><p d=\"110\">e</p></letter>\n"
           "  <letter c=\"ش\"><p d=\"90\">s:</p><p d=\"120\">i</p><p d=\"80\">n</p></letter>\n"
           " </letters>\n <marks>\n"
           "  <mark name=\"نقطه\" id=\"period\" en=\"period\" fa=\"noqte\" def=\"false\" bit=\"1\" grp=\"0\">.</mark>\n"
           "  <mark name=\"علامت سؤال\" id=\"question\" en=\"question\" fa=\"?ala:mate_so?a:l\" def=\"FALSE\" "
           "bit=\"2\" grp=\"0\">؟</mark>\n"
           "  <mark name=\"گیومه باز\" id=\"open-quote\" en=\"open quote\" fa=\"g:iyume_ba:z\" def=\"true\" bit=\"1\" "
           "grp=\"1\">«</mark>\n"
           "  <mark name=\"گیومه بسته\" id=\"close-quote\" en=\"close quote\" fa=\"g:iyume_baste\" def=\"TRUE\" "
           "bit=\"1A\" grp=\"1\">»</mark>\n"
           " </marks>\n</resources>\n";
}

inline const char* const kTokensXml = "<tokens><list/><list/><list/></tokens>";

// A part-of-speech model with every tag equally likely and no context.
inline std::string FixturePosModel() {
    std::string model = "35 0 0\n";
    for (int tag = 0; tag < 35; ++tag) model += std::to_string(tag) + " -1.5 0\n";
    return model;
}

// An ezafe tree over the 37 integer features that gives the ezafe when the
// next word is a noun, an adjective or a pronoun (feature 6 holds its tag code).
inline std::string FixtureEzafeTree() {
    std::string tree = "38\nr\ni";
    for (int i = 1; i <= 37; ++i) tree += " " + std::to_string(i);
    return tree + "\n6 4 10 0\n1 0\n6 4 12 0\n1 0\n6 4 13 0\n1 0\n0 0";
}

// A letter-to-sound model in which each letter most likely stands for its
// bare consonant or its long vowel, with every unit a written mark may ask
// for; stored scrambled as the library reads it.
inline std::string FixtureLtsModel() {
    const char* const codes[32] = {"627", "628", "62a", "62b", "62c", "62d", "62e", "62f", "630", "631", "632",
                                   "633", "634", "635", "636", "637", "638", "639", "63a", "641", "642", "6a9",
                                   "644", "645", "646", "647", "648", "6cc", "67e", "686", "698", "6af"};
    const char* const consonants[32] = {"",  "b", "t", "s", "j", "h", "x", "d", "z", "r", "z", "s", "S", "s", "z", "t",
                                        "z", "?", "q", "f", "q", "k", "l", "m", "n", "h", "",  "",  "p", "c", "Z", "g"};
    std::string groups = "32\n";
    std::string unigrams;
    size_t count = 0;
    for (int g = 0; g < 32; ++g) {
        std::vector<std::string> phones;
        if (g == 0)
            phones = {"A", "?a", "?e", "?o", "?", "-"};
        else if (g == 26)
            phones = {"u", "v", "va", "ve", "vo", "o", "ow", "-"};
        else if (g == 27)
            phones = {"i", "y", "ya", "ye", "yo", "ey"};
        else
            for (const char* v : {"", "a", "e", "o"}) phones.push_back(consonants[g] + std::string(v));
        groups += std::to_string(phones.size());
        for (size_t i = 0; i < phones.size(); ++i) {
            const std::string unit = phones[i] + "(" + codes[g] + ")";
            groups += " " + unit + " 1";
            unigrams += unit + (i == 0 ? " -0.5 0\n" : " -1.5 0\n");
            ++count;
        }
        groups += "\n";
    }
    for (const char* unit : {"A(622)", ".(200c)", "SW", "EW"}) {
        unigrams += std::string(unit) + " -1 0\n";
        ++count;
    }
    std::string model = groups + std::to_string(count) + " 0 0\n" + unigrams;
    for (char& c : model) c = static_cast<char>(LtsModelFormat::Scramble(static_cast<unsigned char>(c)));
    return model;
}

// The lexicon and its two matrices, compiled by the build from
// dravik/tests/fixture/lexicon into a folder beside the test programs.
inline const char* const kLexiconFiles[] = {"lexicon.dat", "precedence.mat", "adjacency.mat"};

inline std::filesystem::path FixtureLexiconFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path() / "dravik-fixture";
}

class DravikFolder {
public:
    explicit DravikFolder(const char* name = "dravik", size_t items = 12) : dir(name) {
        settingsPath = dir.Write("install/settings.xml", SettingsXml(items));
        dir.Write("install/charmap.bin", FixtureCharMap());
        dir.Write("install/letters.xml", FixtureLettersXml());
        dir.Write("install/tokens.xml", kTokensXml);
        dir.Write("install/pos.model", FixturePosModel());
        dir.Write("install/lts.model", FixtureLtsModel());
        dir.Write("install/ezafe.mdl", FixtureEzafeTree());
        // A missing file shows as a failed Load that names it.
        for (const char* file : kLexiconFiles)
            std::filesystem::copy_file(FixtureLexiconFolder() / file, dir.Path() / "install" / file, copyError_);
        std::string user = dir.Path().string() + "/user";
        std::string temp = dir.Path().string() + "/temp";
        std::filesystem::create_directories(temp);
        Keep("KELMORO_USER_DIR");
        Keep("TMPDIR");
        setenv("KELMORO_USER_DIR", user.c_str(), 1);
        setenv("TMPDIR", temp.c_str(), 1);
    }
    ~DravikFolder() {
        // Later tests in the same process must not write into a removed folder.
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    DravikFolder(const DravikFolder&) = delete;
    DravikFolder& operator=(const DravikFolder&) = delete;

    std::wstring InstallFolder() const { return dir.Folder() + L"install/"; }
    std::string LogBytes() const { return dir.Read("temp/_DravikLogger.txt"); }

    kel::testing::ScratchDir dir;
    std::wstring settingsPath;

private:
    void Keep(const char* name) {
        const char* value = std::getenv(name);
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    std::error_code copyError_;
};

} // namespace dravik_test
