#include "dravik/shared/lexicon/lexicon_tree.h"

#include <algorithm>

#include "dravik/shared/error/error.h"
#include "dravik/shared/lexicon/lexicon_format.h"
#include "dravik/shared/lexicon/tree_builder.h"
#include "dravik/shared/script/persian_letters.h"
#include "platform/text/numbers.h"

namespace {

void CopyWithoutZwnj(const std::wstring& text, std::wstring& out) {
    out.clear();
    for (wchar_t c : text)
        if (c != Dravik::kZwnj) out += c;
}

} // namespace

CLexiconTree BuildLexiconTree(const CLexiconFileReader& file, uint32_t lexiconFlags, bool variants) {
    using namespace LexiconFormat;
    CLexiconTree built;
    built.tree = std::make_unique<Tst::CTSTDictionary>();
    Tst::CTreeBuilder builder(*built.tree);
    std::vector<bool> bound;
    int32_t& highest = built.highestCode;

    CLexiconEntry variant; // reused, so a record costs no allocation of its own
    auto take = [&](CLexiconEntry&& entry) {
        if (entry.code < 0)
            throw Dravik::CError("Error(CLexiconEngine::Load):a lexicon record has the negative class code " +
                                 kel::text::FormatInteger(entry.code));
        highest = std::max(highest, entry.code);
        const uint32_t stored = builder.Add(entry.word, entry);
        if (IsBoundEntry(entry)) {
            if (bound.size() <= stored) bound.resize(stored + 1);
            bound[stored] = true;
        }
        if (variants && entry.word.find(Dravik::kZwnj) != std::wstring::npos && !entry.tag.empty() &&
            entry.tag[0] != '!' && entry.tag[0] != '@') {
            variant.code = entry.code;
            variant.probability = entry.probability;
            variant.phones = entry.phones;
            variant.secondText = entry.secondText;
            CopyWithoutZwnj(entry.word, variant.word);
            variant.tag.assign(1, '^');
            variant.tag += entry.tag;
            builder.Add(variant.word, variant);
        }
    };
    builder.Add(std::wstring(1, Dravik::kZwnj), ZwnjEntry());
    file.ReadRecords(kMainSection, take);
    if (lexiconFlags & kColloquialFlag) file.ReadRecords(kColloquialSection, take);
    if (lexiconFlags & kArabicFlag) file.ReadRecords(kArabicSection, take);
    builder.Build();
    built.boundTree = std::make_unique<Tst::CTSTDictionary>();
    built.boundTree->CopySelected(*built.tree, bound);
    return built;
}
