// The library loaded with the shipped data, given a sentence and unloaded 200
// times in one process, as a host does that starts and stops a voice again
// and again: every cycle analyses, and after the 200th cycle the process
// holds no more than 1 MB of allocated memory, no more mapped files and no
// more threads than after the 20th. Under AddressSanitizer the leak check
// at exit covers whatever the cycles left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dravik/dravik.h"
#include "dravik/tests/dravik_fixture.h"
#include "platform/text/utf.h"
#include "testing/memory_cycles.h"

namespace {

using kel::testing::HeldMemory;
using kel::testing::kCycles;
using kel::testing::KeptWithinAllowance;
constexpr int kSettled = kel::testing::kSettledCycle;

// The words of a sentence that got phones.
int Analyse(CTextAnalyzer* handle) {
    const std::wstring text = L"امروز ۲۵ آذر است و کتاب‌ها را آوردم. Hello!";
    FragmentState speak {DRAVIK_ACTION_SPEAK};
    TextFragment fragment {nullptr, nullptr, nullptr, &speak, text.c_str(), static_cast<int32_t>(text.size()), 0};
    TextFragment* first = &fragment;
    VeskWords(handle, &first);
    int words = 0;
    for (const WordNode* w = fragment.words; w; w = w->next) words += w->phones != nullptr;
    ClearWords(handle, &first);
    return words;
}

TEST(LoadCycles, LoadAnalyseUnloadTwoHundredTimesKeepsTheMemory) {
    dravik_test::DravikFolder folder("dravik-cycles"); // the user and temporary folders
    const std::wstring settings = kel::text::Utf8ToWide(
        (std::filesystem::path(KELMORO_RUNTIME_DIR) / "settings.xml").string());
    HeldMemory settled;
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        CTextAnalyzer* handle = Load(settings.c_str(), DRAVIK_LEXICON_COLLOQUIAL | DRAVIK_LEXICON_ARABIC, cycle % 2,
                                     DRAVIK_PIPELINE_LTS | DRAVIK_PIPELINE_PROSODY | DRAVIK_PIPELINE_GENITIVE, 0);
        ASSERT_TRUE(handle) << "cycle " << cycle;
        SetOptions(handle, DRAVIK_OPTION_VOICE_INDEX, cycle % 3 == 0 ? DRAVIK_VOICE_ESPEAK : 0);
        ReloadUserDictionary(handle);
        ASSERT_GT(Analyse(handle), 0) << "cycle " << cycle;
        Unload(handle);
        if (cycle == kSettled) settled = HeldMemory::Now();
    }
    EXPECT_TRUE(KeptWithinAllowance(settled, HeldMemory::Now()));
}

} // namespace
