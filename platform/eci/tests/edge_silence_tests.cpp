// A run passes without the quiet at its edges beyond the margins, whatever
// the blocks it comes in, and keeps the quiet between its sounds whole.
#include <gtest/gtest.h>

#include <vector>

#include "platform/eci/edge_silence.h"

namespace kel::eci {
namespace {

// At 1,000 Hz the margins are 10 samples before the first sound, 40 after the last.
constexpr int kRate = 1000;

std::vector<float> Quiet(size_t n, float level = 0.004f) {
    std::vector<float> q(n);
    for (size_t i = 0; i < n; ++i) q[i] = (i % 2 ? level : -level) * static_cast<float>(i % 5) / 4;
    return q;
}

std::vector<float> Sound(size_t n) {
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = (i % 2 ? 0.3f : -0.25f);
    return s;
}

std::vector<float> Join(std::initializer_list<std::vector<float>> parts) {
    std::vector<float> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<float> Tail(const std::vector<float>& v, size_t n) { return {v.end() - static_cast<long>(n), v.end()}; }
std::vector<float> Head(const std::vector<float>& v, size_t n) { return {v.begin(), v.begin() + static_cast<long>(n)}; }

std::vector<float> Pass(EdgeSilence& edges, const std::vector<float>& run, size_t block) {
    std::vector<float> out;
    edges.StartRun();
    for (size_t at = 0; at < run.size(); at += block)
        edges.Take(run.data() + at, std::min(block, run.size() - at), out);
    edges.EndRun(out);
    return out;
}

TEST(EdgeSilence, ARunLosesItsLongEdgesInAnyBlocksAndKeepsItsInnerPauses) {
    const std::vector<float> lead = Quiet(100), inner = Quiet(300), trail = Quiet(200);
    const std::vector<float> first = Sound(50), second = Sound(70);
    const std::vector<float> run = Join({lead, first, inner, second, trail});
    const std::vector<float> heard = Join({Tail(lead, 10), first, inner, second, Head(trail, 40)});

    struct Case {
        const char* what;
        std::vector<float> run;
        std::vector<float> heard;
    };
    const Case cases[] = {
        {"long edges", run, heard},
        {"edges within the margins", Join({Quiet(6), first, Quiet(30)}), Join({Quiet(6), first, Quiet(30)})},
        {"no quiet at all", Join({first, second}), Join({first, second})},
        // Nothing to hear is a short quiet: the margins together.
        {"quiet alone", Quiet(5000), Tail(Quiet(5000), 50)},
        {"nothing", {}, {}},
    };
    EdgeSilence edges(kRate);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t block : {size_t {1}, size_t {7}, size_t {64}, size_t {100000}}) {
            SCOPED_TRACE(block);
            EXPECT_EQ(Pass(edges, c.run, block), c.heard);
        }
    }
}

} // namespace
} // namespace kel::eci
