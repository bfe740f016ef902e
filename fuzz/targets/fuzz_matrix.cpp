// The two matrix files (adjacency and precedence, one format): any file in
// either place loads with the test lexicon or is refused with a thrown text,
// the loaded rules answer look-ups, and the same engine loads the test
// lexicon's own matrices afterwards and answers as a fresh one does.
#include "dravik/shared/error/error.h"
#include "dravik/shared/lexicon/lexicon_engine.h"
#include "fuzz/targets/fuzz_support.h"
#include "fuzz/targets/lexicon_probe.h"

namespace {

std::wstring g_lexicon, g_adjacency, g_precedence, g_noUser;
std::string g_expected;
CLexiconEngine* g_engine = nullptr;

void Probe(CLexiconEngine& engine) {
    fuzz::Probe(engine);
    const CConnectionRules& rules = engine.Rules();
    const int64_t n = std::min<int64_t>(rules.AdjacencySize(), 128);
    for (int32_t previous = -1; previous <= n; ++previous)
        for (int32_t candidate = -1; candidate <= n; candidate += 3) {
            try {
                rules.Allows(candidate, previous, nullptr);
            } catch (const Dravik::CError&) {}
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_lexicon = fuzz::Wide(fuzz::Fixture("lexicon.dat"));
    g_adjacency = fuzz::Wide(fuzz::Fixture("adjacency.mat"));
    g_precedence = fuzz::Wide(fuzz::Fixture("precedence.mat"));
    g_noUser = fuzz::Wide(fuzz::Scratch() / "no-such-user.dict");
    CLexiconEngine fresh;
    fresh.Load(g_lexicon, g_noUser, g_adjacency, g_precedence, 0, false);
    g_expected = fuzz::Probe(fresh);
    g_engine = new CLexiconEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring path = fuzz::Wide(fuzz::WriteInput("matrix.mat", data, size));
    bool refused = false;
    for (int place = 0; place < 2; ++place) {
        try {
            g_engine->Load(g_lexicon, g_noUser, place == 0 ? path : g_adjacency, place == 1 ? path : g_precedence, 0,
                           false);
            Probe(*g_engine);
        } catch (const Dravik::CError&) {
            refused = true;
        }
    }
    if (refused) {
        g_engine->Load(g_lexicon, g_noUser, g_adjacency, g_precedence, 0, false);
        fuzz::Expect(fuzz::Probe(*g_engine) == g_expected, "the test matrices read differently after another file");
    }
    return 0;
}
