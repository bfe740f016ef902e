// The lexicon file: any file loads or is refused with a thrown text, the
// loaded lexicon answers look-ups, and the same engine loads the test
// lexicon afterwards and answers as a fresh one does.
#include "dravik/shared/error/error.h"
#include "dravik/shared/lexicon/lexicon_engine.h"
#include "fuzz/targets/fuzz_support.h"
#include "fuzz/targets/lexicon_probe.h"

namespace {

struct Files {
    std::wstring lexicon, adjacency, precedence;
};

Files g_shipped, g_fixture;
std::wstring g_noUser;
std::string g_expected;
CLexiconEngine* g_engine = nullptr;

void LoadFixture(CLexiconEngine& engine) {
    engine.Load(g_fixture.lexicon, g_noUser, g_fixture.adjacency, g_fixture.precedence, 3, false);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_shipped = {L"", fuzz::Wide(fuzz::Shipped("adjacency.mat")), fuzz::Wide(fuzz::Shipped("precedence.mat"))};
    g_fixture = {fuzz::Wide(fuzz::Fixture("lexicon.dat")), fuzz::Wide(fuzz::Fixture("adjacency.mat")),
                 fuzz::Wide(fuzz::Fixture("precedence.mat"))};
    g_noUser = fuzz::Wide(fuzz::Scratch() / "no-such-user.dict");
    CLexiconEngine fresh;
    LoadFixture(fresh);
    g_expected = fuzz::Probe(fresh);
    g_engine = new CLexiconEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring path = fuzz::Wide(fuzz::WriteInput("lexicon.dat", data, size));
    try {
        // Both word lists and the joiner-less forms with odd sizes; the main list alone otherwise.
        g_engine->Load(path, g_noUser, g_shipped.adjacency, g_shipped.precedence, (size & 1) ? 3u : 0u, size & 1);
        fuzz::Probe(*g_engine);
    } catch (const Dravik::CError&) {
        LoadFixture(*g_engine);
        fuzz::Expect(fuzz::Probe(*g_engine) == g_expected, "the test lexicon reads differently after another file");
    }
    return 0;
}
