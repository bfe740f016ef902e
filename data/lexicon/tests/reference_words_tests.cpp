// The reference list: common words and inflected forms with hand-checked
// pronunciations, read one by one through VeskWords with the shipped data.
// At least 97 % must come out exactly; the first failures are printed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dravik/dravik.h"
#include "platform/text/utf.h"

namespace {

const std::string kSources = std::string(KELMORO_SOURCE_DIR) + "/data/lexicon/";
const std::string kRuntime = std::string(KELMORO_RUNTIME_DIR) + "/";

// The phone names of the word nodes' phoneme lines, pauses left out.
int32_t CollectPhones(CTextAnalyzer* handle, TextFragment* first, TextFragment* last, void* context) {
    auto* phones = static_cast<std::string*>(context);
    for (TextFragment* f = first; f; f = f->next) {
        for (WordNode* w = f->words; w; w = w->next) {
            std::istringstream lines(w->phones ? w->phones : "");
            std::string line;
            while (std::getline(lines, line)) {
                std::string name = line.substr(0, line.find(' '));
                if (!name.empty() && name != "_" && name != "\r") *phones += name;
            }
        }
        if (f == last) break;
    }
    TextFragment* head = first;
    ClearWords(handle, &head);
    return 0;
}

std::string WithoutStress(std::string phones) {
    std::erase(phones, '^');
    return phones;
}

TEST(ReferenceWords, AreReadAsWrittenThroughVeskWords) {
    std::ifstream in(kSources + "reference-words.tsv");
    ASSERT_TRUE(in);
    std::vector<std::pair<std::string, std::string>> list;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        list.emplace_back(line.substr(0, tab), WithoutStress(line.substr(tab + 1)));
    }
    ASSERT_GE(list.size(), 300u);

    std::wstring settings = kel::text::Utf8ToWide(kRuntime + "settings.xml");
    CTextAnalyzer* handle = Load(settings.c_str(), 0, 0, 1, 0);
    ASSERT_NE(handle, nullptr) << "the shipped settings do not load";
    std::string phones;
    RegisterCallback(handle, &CollectPhones, &phones);

    size_t right = 0;
    std::string failures;
    int shown = 0;
    for (auto& [word, expected] : list) {
        std::wstring text = kel::text::Utf8ToWide(word);
        FragmentState speak {DRAVIK_ACTION_SPEAK};
        TextFragment fragment {};
        fragment.state = &speak;
        fragment.text = text.c_str();
        fragment.length = static_cast<int32_t>(text.size());
        TextFragment* first = &fragment;
        phones.clear();
        VeskWords(handle, &first);
        if (phones == expected) {
            ++right;
        } else if (shown++ < 30) {
            failures += "  " + word + "\texpected " + expected + "\tgot " + phones + "\n";
        }
    }
    Unload(handle);
    double share = 100.0 * static_cast<double>(right) / static_cast<double>(list.size());
    std::printf("reference words: %zu of %zu right (%.1f %%)\n%s", right, list.size(), share, failures.c_str());
    EXPECT_GE(share, 97.0) << "first failures:\n" << failures;
}

} // namespace
