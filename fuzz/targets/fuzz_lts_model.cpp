// The scrambled letter-to-sound model: any file loads or is refused with a
// thrown text, a loaded model predicts words of every kind (or refuses one
// with a thrown text, as the correction pass expects), and a model that
// refused a file loads the tests' model afterwards and predicts as a fresh
// one does.
#include <memory>

#include "dravik/shared/error/error.h"
#include "dravik/stages/correction/pronunciation/probability_lts.h"
#include "dravik/tests/dravik_fixture.h"
#include "fuzz/targets/fuzz_support.h"

namespace {

const wchar_t* const kWords[] = {L"کتاب", L"سلام", L"آب",        L"بی‌نام",       L"مُحَمَّد",        L"ءئؤ", L"xyz",
                                 L"",     L"ا",    L"خوشبختانه", L"تهرانی‌ها", L"\u0629\u064B"};

std::string Predictions(Dravik::CProbabilityLTS& lts) {
    std::string out;
    for (const wchar_t* word : kWords) {
        try {
            out += lts.Predict(word) + "\n";
        } catch (const Dravik::CError& e) {
            out += std::string("! ") + e.what() + "\n";
        }
    }
    return out;
}

std::string g_good;
std::string g_expected;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_good = fuzz::WriteBytes(fuzz::Scratch() / "good" / "lts.model", dravik_test::FixtureLtsModel()).string();
    Dravik::CProbabilityLTS fresh;
    fresh.LoadModel(g_good);
    g_expected = Predictions(fresh);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("lts.model", data, size).string();
    auto lts = std::make_unique<Dravik::CProbabilityLTS>();
    try {
        lts->LoadModel(path);
        Predictions(*lts);
    } catch (const Dravik::CError&) {
        fuzz::Expect(!lts->IsLoaded(), "a refused model counts as loaded");
        lts->LoadModel(g_good);
        fuzz::Expect(Predictions(*lts) == g_expected, "the tests' model predicts differently after another file");
    }
    return 0;
}
