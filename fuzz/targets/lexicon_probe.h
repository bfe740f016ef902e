#pragma once
// Look-ups through a loaded lexicon engine, summed up as text, so that a
// target can tell that an engine reloaded with good files answers as a fresh
// one does. A look-up may throw the library's text (the search stage catches
// it); anything else escapes to libFuzzer as a fault. And the engine over
// the fixture files that the dictionary targets load their inputs into.
#include <string>

#include "dravik/shared/error/error.h"
#include "dravik/shared/lexicon/lexicon_engine.h"
#include "dravik/shared/lexicon/segmentation_list.h"
#include "fuzz/targets/fuzz_support.h"
#include "platform/text/utf.h"

namespace fuzz {

inline const wchar_t* const kProbeWords[] = {
    L"کتاب", L"کتاب‌ها", L"کتابها", L"خانه‌ها", L"می‌روم",
    L"ها",   L"\u200c",          L"سلام",   L"کتابخانه",        L"a",
    L"",
};

inline std::string Summary(const CSegmentationList& list) {
    std::string out;
    for (int s = 0; s < list.Count(); ++s) {
        out += "[";
        const CSegmentation& segmentation = *list.At(s);
        for (int p = 0; p < segmentation.Count(); ++p) {
            const CLexiconEntry& e = *segmentation.At(p);
            out += kel::text::WideToUtf8(e.word) + "/" + e.phones + "/" + e.tag + "/" + std::to_string(e.code) + " ";
        }
        out += "]";
    }
    return out;
}

// An engine over the fixture lexicon and matrices with userPath as the
// user's dictionary.
inline CLexiconEngine* NewFixtureEngine(const std::wstring& userPath) {
    auto* engine = new CLexiconEngine();
    engine->Load(Wide(Fixture("lexicon.dat")), userPath, Wide(Fixture("adjacency.mat")),
                 Wide(Fixture("precedence.mat")), 0, false);
    return engine;
}

inline std::string Probe(CLexiconEngine& engine) {
    std::string out;
    for (const wchar_t* word : kProbeWords) {
        for (int tree = 0; tree < 2; ++tree) {
            CSegmentationList list;
            try {
                if (tree == 0)
                    engine.SearchLexicon(word, list);
                else
                    engine.SearchUserTree(word, list);
                out += Summary(list) + "\n";
            } catch (const Dravik::CError& e) {
                out += std::string("! ") + e.what() + "\n";
            }
        }
    }
    for (int32_t code = -1; code < 200; code += 7) {
        try {
            out += kel::text::WideToUtf8(engine.GetCodeName(code)) + ",";
        } catch (const Dravik::CError&) {
            out += "-,";
        }
    }
    return out;
}

} // namespace fuzz
