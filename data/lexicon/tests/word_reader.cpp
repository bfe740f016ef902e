#include "data/lexicon/tests/word_reader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/text/utf.h"

namespace LexiconTests {

namespace {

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

} // namespace

WordReader::WordReader() {
    std::wstring settings = kel::text::Utf8ToWide(std::string(KELMORO_RUNTIME_DIR) + "/settings.xml");
    handle_ = Load(settings.c_str(), 0, 0, 1, 0);
    if (handle_) RegisterCallback(handle_, &CollectPhones, &phones_);
}

WordReader::~WordReader() {
    if (handle_) Unload(handle_);
}

std::string WordReader::Read(const std::string& utf8) {
    std::wstring text = kel::text::Utf8ToWide(utf8);
    FragmentState speak {DRAVIK_ACTION_SPEAK};
    TextFragment fragment {};
    fragment.state = &speak;
    fragment.text = text.c_str();
    fragment.length = static_cast<int32_t>(text.size());
    TextFragment* first = &fragment;
    phones_.clear();
    VeskWords(handle_, &first);
    return phones_;
}

std::vector<std::pair<std::string, std::string>> ReadWordList(const std::string& name) {
    std::ifstream in(std::string(KELMORO_SOURCE_DIR) + "/data/lexicon/" + name);
    if (!in) throw std::runtime_error("cannot read " + name);
    std::vector<std::pair<std::string, std::string>> list;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        if (tab == std::string::npos) throw std::runtime_error(name + ": no tab in \"" + line + "\"");
        std::string phones = line.substr(tab + 1);
        std::erase(phones, '^');
        list.emplace_back(line.substr(0, tab), phones);
    }
    return list;
}

} // namespace LexiconTests
