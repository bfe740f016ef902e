// The library loaded with the shipped data, given a sentence and unloaded 200
// times in one process, as a host does that starts and stops a voice again
// and again: every cycle analyses, and the resident memory after the 200th
// cycle is within 5 MB of that after the 20th. Under AddressSanitizer the leak
// check at exit covers whatever the cycles left behind.
#include <gtest/gtest.h>

#include <malloc.h>

#include <filesystem>
#include <string>

#include "dravik/dravik.h"
#include "dravik/tests/dravik_fixture.h"
#include "platform/text/utf.h"
#include "testing/memory_cycles.h"

#if defined(__SANITIZE_ADDRESS__)
// Freed memory goes back to the allocator at once, so that the resident size
// measures what the cycles keep, not the sanitizer's quarantine.
// Visible to the sanitizer's runtime, which looks it up in the program (hidden by default here).
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "quarantine_size_mb=0";
}
#endif

namespace {

using kel::testing::kAllowedGrowth;
using kel::testing::kCycles;
using kel::testing::ResidentBytes;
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
    // glibc raises its mmap threshold to the size of the largest block freed so
    // far (the data files are read whole), and then keeps later blocks of that
    // size in the heap: a one-time step of the resident size that says nothing
    // about what the cycles keep. A fixed threshold leaves that out.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    const std::wstring settings = kel::text::Utf8ToWide(
        (std::filesystem::path(KELMORO_RUNTIME_DIR) / "settings.xml").string());
    long settled = 0;
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        CTextAnalyzer* handle = Load(settings.c_str(), DRAVIK_LEXICON_COLLOQUIAL | DRAVIK_LEXICON_ARABIC, cycle % 2,
                                     DRAVIK_PIPELINE_LTS | DRAVIK_PIPELINE_PROSODY | DRAVIK_PIPELINE_GENITIVE, 0);
        ASSERT_TRUE(handle) << "cycle " << cycle;
        SetOptions(handle, DRAVIK_OPTION_VOICE_INDEX, cycle % 3 == 0 ? DRAVIK_VOICE_ESPEAK : 0);
        ReloadUserDictionary(handle);
        ASSERT_GT(Analyse(handle), 0) << "cycle " << cycle;
        Unload(handle);
        if (cycle == kSettled) settled = ResidentBytes();
    }
    ASSERT_GT(settled, 0) << "no resident size in /proc/self/status";
    const long last = ResidentBytes();
    // In the XML report (--gtest_output=xml) for the figures of a run.
    RecordProperty("resident_settled", std::to_string(settled));
    RecordProperty("resident_last", std::to_string(last));
    EXPECT_LE(last - settled, kAllowedGrowth)
        << "resident after cycle " << kSettled << ": " << settled << " bytes, after cycle " << kCycles << ": " << last;
}

} // namespace
