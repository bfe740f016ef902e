#pragma once
// Small helpers shared by the lexicon tests: matrix files written on the fly,
// the compiled test lexicon, and search results as short texts.
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "dravik/shared/lexicon/connection_rules.h"
#include "dravik/shared/lexicon/segmentation_list.h"
#include "platform/text/utf.h"
#include "testing/scratch_dir.h"
#include "tools/lexicon-compiler/matrix_writer.h"

namespace lexicon_test {

inline std::wstring Fixture(const char* name) { return kel::text::Utf8ToWide(std::string(LEXICON_FIXTURE_DIR) + name); }

// Rules over size codes in which every junction is allowed, except the pairs
// (earlier, candidate) listed in refused.
inline CConnectionRules Rules(kel::testing::ScratchDir& dir, int32_t size,
                              const std::vector<std::pair<int32_t, int32_t>>& refused = {}) {
    CMatrixFileWriter m(size);
    for (int32_t r = 0; r < size; ++r)
        for (int32_t c = 0; c < size; ++c) {
            bool no = false;
            for (auto& p : refused) no = no || (p.first == r && p.second == c);
            m.AddCell(r, c, no ? 0 : 1);
        }
    std::wstring path = dir.Write("rules.mat", m.Build());
    CConnectionRules rules;
    rules.Load(path, path);
    return rules;
}

// "a+bc|ab+c": segmentations in order, parts joined by "+".
inline std::string Describe(const CSegmentationList& list) {
    std::string out;
    for (int s = 0; s < list.Count(); ++s) {
        if (s) out += "|";
        for (int p = 0; p < list.At(s)->Count(); ++p) {
            if (p) out += "+";
            out += kel::text::WideToUtf8(list.At(s)->At(p)->word);
        }
    }
    return out;
}

// The same with each part's tag: "a/N+bc/!x".
inline std::string DescribeTags(const CSegmentationList& list) {
    std::string out;
    for (int s = 0; s < list.Count(); ++s) {
        if (s) out += "|";
        for (int p = 0; p < list.At(s)->Count(); ++p) {
            if (p) out += "+";
            out += kel::text::WideToUtf8(list.At(s)->At(p)->word) + "/" + list.At(s)->At(p)->tag;
        }
    }
    return out;
}

// "ok" when f ran through, else the text it threw (a text, or an exception's message).
template <typename F>
std::string Thrown(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "ok";
}

} // namespace lexicon_test
