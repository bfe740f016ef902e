// A text passes without its first opening pause and its last closing pause
// beyond the margins, whatever the blocks flite streams it in, and keeps the
// pauses inside it whole.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "platform/eci/pause_edges.h"

namespace kel::eci {
namespace {

// At 1,000 Hz the margins are 40 samples before the speech and 50 after it.
constexpr int kRate = 1000;

struct Utterance {
    size_t openingEnd;
    size_t closingStart;
    std::vector<short> samples; // each its own value, so that any sample out of place shows
};

Utterance Make(short base, size_t openingEnd, size_t closingStart, size_t length) {
    Utterance u {openingEnd, closingStart, std::vector<short>(length)};
    std::iota(u.samples.begin(), u.samples.end(), base);
    return u;
}

std::vector<short> Part(const Utterance& u, size_t from, size_t to) {
    return {u.samples.begin() + static_cast<long>(from), u.samples.begin() + static_cast<long>(to)};
}

std::vector<short> Join(std::initializer_list<std::vector<short>> parts) {
    std::vector<short> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<short> Speak(const std::vector<Utterance>& text, bool opens, bool closes, size_t block) {
    std::vector<short> heard;
    PauseEdges edges(kRate, opens, closes, [&heard](const short* s, int n) {
        heard.insert(heard.end(), s, s + n);
        return true;
    });
    for (const Utterance& u : text) {
        EXPECT_TRUE(edges.StartUtterance(u.openingEnd, u.closingStart));
        for (size_t at = 0; at < u.samples.size(); at += block)
            EXPECT_TRUE(edges.Take(u.samples.data() + at, at, std::min(block, u.samples.size() - at)));
    }
    EXPECT_TRUE(edges.End());
    return heard;
}

TEST(PauseEdges, ATextLosesItsOuterPausesInAnyBlocksAndKeepsItsInnerOnes) {
    const Utterance one = Make(0, 200, 300, 500);
    const Utterance two = Make(1000, 150, 230, 350);
    const Utterance bare = Make(2000, 0, PauseEdges::kNone, 120);
    const Utterance pauseOnly = Make(3000, 200, 200, 400);
    const Utterance shortPauses = Make(4000, 30, 160, 180);
    struct Case {
        const char* what;
        std::vector<Utterance> text;
        bool opens, closes;
        std::vector<short> heard;
    };
    const Case cases[] = {
        {"one utterance", {one}, true, true, Part(one, 160, 350)},
        {"two: the pauses between them stay", {one, two}, true, true, Join({Part(one, 160, 500), Part(two, 0, 280)})},
        {"a piece inside a run keeps its edges", {one}, false, false, one.samples},
        {"a first piece", {one}, true, false, Part(one, 160, 500)},
        {"a last piece", {one}, false, true, Part(one, 0, 350)},
        {"no pauses", {bare}, true, true, bare.samples},
        {"pauses shorter than the margins", {shortPauses}, true, true, shortPauses.samples},
        // Nothing but a pause is a short quiet, not nothing.
        {"a pause alone", {pauseOnly}, true, true, Part(pauseOnly, 160, 250)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t block : {size_t {1}, size_t {7}, size_t {64}, size_t {100000}}) {
            SCOPED_TRACE(block);
            EXPECT_EQ(Speak(c.text, c.opens, c.closes, block), c.heard);
        }
    }
}

TEST(PauseEdges, ASinkThatStopsStopsTheText) {
    const Utterance one = Make(0, 200, 300, 500);
    int calls = 0;
    PauseEdges edges(kRate, true, true, [&calls](const short*, int) { return ++calls < 2; });
    ASSERT_TRUE(edges.StartUtterance(one.openingEnd, one.closingStart));
    EXPECT_TRUE(edges.Take(one.samples.data(), 0, 180));
    EXPECT_FALSE(edges.Take(one.samples.data() + 180, 180, 100));
}

} // namespace
} // namespace kel::eci
