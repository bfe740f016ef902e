#include <gtest/gtest.h>

#include <sys/stat.h>

#include <stdexcept>
#include <string>

#include "dravik/shared/error/error.h"
#include "dravik/shared/logger/log_failure.h"
#include "dravik/shared/logger/logger.h"
#include "platform/text/utf.h"
#include "testing/not_a_file.h"
#include "testing/scratch_dir.h"

namespace {

std::time_t FixedTime() {
    std::tm t {};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 3;
    t.tm_isdst = -1;
    return std::mktime(&t); // local time, as the logger prints it
}

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override { CLogger::SetClock(&FixedTime); }
    void TearDown() override { CLogger::SetClock(nullptr); }
    kel::testing::ScratchDir dir {"logger"};
};

TEST_F(LoggerTest, WritesUtf16LinesAfterOneByteOrderMark) {
    const std::wstring path = dir.File("_DravikLogger.txt");
    {
        CLogger log(path);
        EXPECT_EQ(log.Log(L"early"), -1); // not open yet
        ASSERT_TRUE(log.InitLogger());
        EXPECT_EQ(log.Log(L"واژه ناشناخته"), 37);
        log.Close();
        EXPECT_EQ(log.Log(L"late"), -1);
    }
    {
        CLogger again(path); // a second run appends without a second mark
        ASSERT_TRUE(again.InitLogger());
        again.Log(L"second");
    }
    const std::string line1 = kel::text::WideToUtf16LeBytes(L"[2024/03/05 09:07:03] واژه ناشناخته\r\n");
    const std::string line2 = kel::text::WideToUtf16LeBytes(L"[2024/03/05 09:07:03] second\r\n");
    EXPECT_EQ(dir.Read("_DravikLogger.txt"), std::string("\xFF\xFE") + line1 + line2);
}

TEST_F(LoggerTest, LongMessagesAreCut) {
    CLogger log(dir.File("long.txt"));
    ASSERT_TRUE(log.InitLogger());
    EXPECT_EQ(log.Log(std::wstring(5000, L'x')), 22 + 999 + 2);
}

TEST_F(LoggerTest, RefusesWhatItCannotCreateAndNeverFollowsLinks) {
    CLogger nowhere(dir.File("no/such/folder/log.txt"));
    try {
        nowhere.InitLogger();
        ADD_FAILURE() << "opened a log in a missing folder";
    } catch (const Dravik::CError& error) {
        const std::string text = error.what();
        // The text, then the file and the reason.
        EXPECT_EQ(text, "(CLogger::InitLogger): can not create log file. " +
                            (dir.Path() / "no/such/folder/log.txt").string() + ": No such file or directory");
    }
    // A link planted at the log's name must not redirect the writes.
    dir.Write("target.txt", "keep");
    ASSERT_EQ(symlink((dir.Path() / "target.txt").c_str(), (dir.Path() / "link.txt").c_str()), 0);
    CLogger linked(dir.File("link.txt"));
    EXPECT_THROW(linked.InitLogger(), Dravik::CError);
    EXPECT_EQ(linked.Log(L"x"), -1);
    EXPECT_EQ(dir.Read("target.txt"), "keep");
    // No path: no log, and nothing is thrown.
    CLogger none(L"");
    EXPECT_FALSE(none.InitLogger());
    // A FIFO at the log's name is no log, and never waits for a reader.
    ASSERT_TRUE(kel::testing::MakeNotAFile(dir.Path() / "fifo.txt", kel::testing::NotAFile::Fifo));
    const kel::testing::BlockingGuard guard;
    CLogger fifo(dir.File("fifo.txt"));
    EXPECT_FALSE(fifo.InitLogger());
    EXPECT_EQ(fifo.Log(L"x"), -1);
}

// A caught failure's text is what() of the CError (or standard exception);
// anything else thrown has none, and the catch site's line stands for it.
TEST_F(LoggerTest, CaughtFailuresAreLoggedWithTheirTextAndTheSitesLine) {
    using Dravik::FailureLine;
    const auto caught = [](auto thrown) {
        try {
            throw thrown;
        } catch (...) {
            return std::current_exception();
        }
    };
    struct Case {
        const char* what;
        std::exception_ptr failure;
        FailureLine where;
        std::wstring expected; // the messages, one per line
    } cases[] = {
        {"a CError, line after", caught(Dravik::CError("Error(X::Y):z")), FailureLine::kAfterText,
         L"Error(X::Y):z|site."},
        {"a CError, line instead", caught(Dravik::CError("Error(X::Y):z")), FailureLine::kInsteadOfText,
         L"Error(X::Y):z"},
        {"a standard exception", caught(std::out_of_range("no such group")), FailureLine::kInsteadOfText,
         L"no such group"},
        {"an int, line after", caught(7), FailureLine::kAfterText, L"site."},
        {"an int, line instead", caught(7), FailureLine::kInsteadOfText, L"site."},
        {"nothing caught", nullptr, FailureLine::kAfterText, L"site."},
    };
    int number = 0;
    for (const Case& c : cases) {
        const std::string name = "failures" + std::to_string(++number) + ".txt";
        {
            CLogger log(dir.File(name));
            ASSERT_TRUE(log.InitLogger());
            Dravik::LogFailure(&log, c.failure, L"site.", c.where);
        }
        std::wstring expected;
        size_t start = 0;
        while (start <= c.expected.size()) {
            size_t bar = c.expected.find(L'|', start);
            if (bar == std::wstring::npos) bar = c.expected.size();
            expected += L"[2024/03/05 09:07:03] " + c.expected.substr(start, bar - start) + L"\r\n";
            start = bar + 1;
        }
        EXPECT_EQ(dir.Read(name), std::string("\xFF\xFE") + kel::text::WideToUtf16LeBytes(expected)) << c.what;
    }
    // No logger: nothing to write and nothing thrown.
    Dravik::LogFailure(nullptr, caught(Dravik::CError("x")), L"site.", FailureLine::kAfterText);
}

} // namespace
