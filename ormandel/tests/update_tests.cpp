// The update check: the appcast feed read and its versions compared, the
// outcome of a check against a local HTTP server (a newer version, the same
// version, a malformed feed, a missing feed, a server that never answers),
// and the automatic check: once at start unless the last check is less than
// an hour old, then once an hour.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ormandel/tests/fakes.h"
#include "ormandel/tests/loopback_http_server.h"
#include "ormandel/updates/appcast.h"
#include "ormandel/updates/update_checker.h"

namespace ormandel::fakes {
namespace {

std::string Feed(const std::string& items) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">\n"
           "<channel><title>Kelmoro</title>\n" +
           items + "</channel></rss>\n";
}

std::string Item(const std::string& version, const std::string& extra = "") {
    return "<item><title>Kelmoro " + version +
           "</title><sparkle:releaseNotesLink>https://kelmoro.example.invalid/notes/" + version +
           ".html</sparkle:releaseNotesLink><enclosure url=\"https://kelmoro.example.invalid/kelmoro-" + version +
           ".tar.gz\" sparkle:version=\"" + version + "\" length=\"1\" type=\"application/octet-stream\"" + extra +
           "/></item>\n";
}

TEST(AppcastTest, VersionsCompareAsTheFeedsReadersCompareThem) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"3.1", "3.0", 1},     {"3.0", "3.0", 0},    {"3.0.1", "3.0", 1},   {"3.10", "3.9", 1},    {"3.0b1", "3.0", -1},
        {"3.0b2", "3.0b1", 1}, {"3.0", "3.0.0", -1}, {"10", "9", 1},        {"3.0", "3.0-rc1", 1}, {"03.1", "3.01", 0},
        {"2.99", "3", -1},     {"1.0a", "1.0b", -1}, {"3.0.0.1", "3.0", 1}, {"", "3.0", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareVersions(c.a, c.b), c.order) << c.a << " against " << c.b;
        EXPECT_EQ(CompareVersions(c.b, c.a), -c.order) << c.b << " against " << c.a;
    }
}

TEST(AppcastTest, TheNewestItemForThisSystemIsOffered) {
    const AppcastRead read = ReadAppcast(
        Feed(Item("2.9") + Item("3.1") + Item("3.0.1") + Item("9.0", " sparkle:os=\"windows\"") +
             "<item><title>no version</title><enclosure url=\"https://x.invalid/y\"/></item>\n" +
             "<item><sparkle:version>3.0.2</sparkle:version><sparkle:shortVersionString>3.0 update 2"
             "</sparkle:shortVersionString><sparkle:releaseNotesLink>javascript:alert(1)</sparkle:releaseNotesLink>"
             "<enclosure url=\"file:///etc/passwd\"/></item>\n"));
    ASSERT_TRUE(read.valid) << read.error;
    ASSERT_TRUE(read.newest);
    EXPECT_EQ(read.newest->version, "3.1");
    EXPECT_EQ(read.newest->shownVersion, "3.1");
    EXPECT_EQ(read.newest->title, "Kelmoro 3.1");
    EXPECT_EQ(read.newest->notesUrl, "https://kelmoro.example.invalid/notes/3.1.html");
    EXPECT_EQ(read.newest->downloadUrl, "https://kelmoro.example.invalid/kelmoro-3.1.tar.gz");

    // The version as an element; addresses that are no web addresses are
    // left out.
    const AppcastRead element = ReadAppcast(
        Feed("<item><sparkle:version>3.0.2</sparkle:version><sparkle:shortVersionString>3.0 update 2"
             "</sparkle:shortVersionString><sparkle:releaseNotesLink>javascript:alert(1)</sparkle:releaseNotesLink>"
             "<enclosure url=\"file:///etc/passwd\" sparkle:os=\"linux\"/></item>\n"));
    ASSERT_TRUE(element.newest);
    EXPECT_EQ(element.newest->version, "3.0.2");
    EXPECT_EQ(element.newest->shownVersion, "3.0 update 2");
    EXPECT_EQ(element.newest->notesUrl, "");
    EXPECT_EQ(element.newest->downloadUrl, "");

    const AppcastRead empty = ReadAppcast(Feed(""));
    EXPECT_TRUE(empty.valid);
    EXPECT_FALSE(empty.newest);
    for (const char* bad : {"", "not xml at all", "<rss><item/></rss>", "<feed><channel/></feed>", "<rss><channel>"}) {
        const AppcastRead read = ReadAppcast(bad);
        EXPECT_FALSE(read.valid) << bad;
        EXPECT_FALSE(read.error.empty()) << bad;
    }
}

class UpdateCheckerTest : public ::testing::Test {
protected:
    HeadlessGui gui;
    LoopbackHttpServer server;
    QueuedPoster poster;
    MemoryCheckTimes times;
    std::time_t now = 1710914400;
    std::vector<UpdateOutcome> outcomes;

    std::unique_ptr<UpdateChecker> Checker(const std::string& version = "3.0") {
        auto checker = std::make_unique<UpdateChecker>(version, poster, times, [this] { return now; });
        checker->SetAppcastUrl(server.Url());
        checker->SetUpdateCheckInterval(3600);
        checker->SetOutcomeHandler([this](const UpdateOutcome& outcome) { outcomes.push_back(outcome); });
        return checker;
    }
    bool OutcomeArrives(size_t count) {
        return poster.RunUntil([&] { return outcomes.size() >= count; });
    }
    // Moves the GUI thread's clock and the wall clock on together.
    void Wait(std::time_t seconds) {
        now += seconds;
        gui.timers.Advance(static_cast<UINT>(seconds * 1000));
    }
};

TEST_F(UpdateCheckerTest, EachAnswerOfTheServerIsAnOutcome) {
    const struct {
        const char* what;
        int status;
        std::string body;
        UpdateOutcome::Kind kind;
        UpdateOutcome::Failure failure;
    } cases[] = {
        {"a newer version", 200, Feed(Item("3.0") + Item("3.1")), UpdateOutcome::Kind::NewVersion,
         UpdateOutcome::Failure::None},
        {"the same version", 200, Feed(Item("2.0") + Item("3.0")), UpdateOutcome::Kind::UpToDate,
         UpdateOutcome::Failure::None},
        {"a malformed feed", 200, "<rss><channel><item>", UpdateOutcome::Kind::Failed,
         UpdateOutcome::Failure::Malformed},
        {"no feed", 404, "gone", UpdateOutcome::Kind::Failed, UpdateOutcome::Failure::Http},
        {"no answer", 0, "", UpdateOutcome::Kind::Failed, UpdateOutcome::Failure::Timeout},
    };
    auto checker = Checker();
    checker->SetTimes({500, 700});
    checker->Init(); // automatic checks are off
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        outcomes.clear();
        server.Answer(c.status, c.body);
        const auto start = std::chrono::steady_clock::now();
        checker->CheckUpdateWithoutUi();
        EXPECT_TRUE(checker->Checking());
        ASSERT_TRUE(OutcomeArrives(1));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_FALSE(checker->Checking());
        const UpdateOutcome& outcome = outcomes.front();
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_TRUE(outcome.asked);
        if (c.kind == UpdateOutcome::Kind::NewVersion) {
            EXPECT_EQ(outcome.version, "3.1");
            EXPECT_EQ(outcome.notesUrl, "https://kelmoro.example.invalid/notes/3.1.html");
            EXPECT_EQ(outcome.downloadUrl, "https://kelmoro.example.invalid/kelmoro-3.1.tar.gz");
        }
        if (c.failure == UpdateOutcome::Failure::Http) {
            EXPECT_EQ(outcome.status, 404);
        }
        if (c.failure == UpdateOutcome::Failure::Malformed) {
            EXPECT_FALSE(outcome.detail.empty());
        }
    }
    EXPECT_EQ(server.Requests(), 5);
}

TEST_F(UpdateCheckerTest, TheAutomaticCheckRunsAtStartAndThenOnceAnHour) {
    server.Answer(200, Feed(Item("3.1")));
    {
        auto checker = Checker();
        checker->SetAutomaticCheckForUpdates(true);
        checker->Init();
        ASSERT_TRUE(OutcomeArrives(1));
        EXPECT_EQ(server.Requests(), 1);
        EXPECT_FALSE(outcomes.back().asked);
        EXPECT_EQ(times.last, now);
        Wait(3599);
        EXPECT_EQ(server.Requests(), 1);
        Wait(1);
        ASSERT_TRUE(OutcomeArrives(2));
        EXPECT_EQ(server.Requests(), 2);
        checker->Cleanup();
    }
    // A start within the hour of the last check waits for the rest of it.
    Wait(600);
    auto again = Checker();
    again->SetAutomaticCheckForUpdates(true);
    again->Init();
    Wait(2999);
    EXPECT_EQ(server.Requests(), 2);
    Wait(1);
    ASSERT_TRUE(OutcomeArrives(3));
    EXPECT_EQ(server.Requests(), 3);
}

TEST_F(UpdateCheckerTest, CleanupEndsACheckOnItsWayAndDropsWhatItFound) {
    server.Answer(0, "");
    auto checker = Checker();
    checker->SetAutomaticCheckForUpdates(true);
    checker->Init();
    for (int i = 0; i < 200 && server.Requests() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto start = std::chrono::steady_clock::now();
    checker->Cleanup(); // the default time-outs would keep it 30 s
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(poster.RunUntil([this] { return !outcomes.empty(); }, 200));
    EXPECT_FALSE(times.last);
}

} // namespace
} // namespace ormandel::fakes
