// A long run of digits costs the analysis the memory an ordinary text of the
// same length costs: it is read in words of bounded length, sentence by
// sentence, as the text is. Measured as the peak resident memory of the
// analysis tool on each text, as a ratio to the ordinary text's, in one run.
// Only the optimised build measures: the sanitizers' own memory is no
// measure of the program's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "testing/scratch_dir.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(NDEBUG)
constexpr bool kMeasured = false;
#else
constexpr bool kMeasured = true;
#endif

constexpr size_t kCharacters = 200000;

// The peak resident kilobytes of the analysis tool reading the file; -1
// when it did not end well.
long PeakKilobytes(const std::string& input) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execl(DRAVIK_ANALYZE, DRAVIK_ANALYZE, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
    return out;
}

// kCharacters characters made of unit again and again.
std::string Text(const std::u32string& unit) {
    std::string out;
    for (size_t i = 0; i < kCharacters; ++i) out += Utf8(unit[i % unit.size()]);
    return out;
}

TEST(LongRunMemory, ADigitRunTakesTheMemoryOfOrdinaryTextOfItsLength) {
    if (!kMeasured) GTEST_SKIP() << "measured in the optimised build only";
    kel::testing::ScratchDir dir {"long-run-memory"};
    // "A good book is, he said: so be it; come." with its blanks and marks.
    dir.Write("ordinary.txt",
              Text(U"\u06A9\u062A\u0627\u0628 \u062E\u0648\u0628\u06CC \u0627\u0633\u062A\u060C "
                   U"\u0627\u0648 \u06AF\u0641\u062A: \u0628\u0627\u0634\u062F\u061B \u0628\u06CC\u0627. "));
    const std::string ordinary = (dir.Path() / "ordinary.txt").string();
    const struct {
        const char* what;
        std::string text;
    } runs[] = {
        {"digits", Text(U"3141592653589793238462643383279502884197")},
        {"a number with a point", "3." + Text(U"1415926535897932384626433832795028841971").substr(2)},
        {"Persian digits", Text(U"\u06F3\u06F1\u06F4\u06F1\u06F5\u06F9\u06F2\u06F6\u06F5")},
    };
    const long ordinaryPeak = PeakKilobytes(ordinary);
    ASSERT_GT(ordinaryPeak, 0) << "the analysis of the ordinary text ends well";
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        dir.Write("run.txt", run.text);
        const long peak = PeakKilobytes((dir.Path() / "run.txt").string());
        ASSERT_GT(peak, 0) << "the analysis of the run ends well";
        EXPECT_LE(peak, ordinaryPeak * 3 / 2) << "a run of " << kCharacters << " characters: " << peak
                                              << " KB at the peak, ordinary text " << ordinaryPeak << " KB";
    }
}

} // namespace
