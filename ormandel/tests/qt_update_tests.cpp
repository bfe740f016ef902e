// The update check from the tray menu under Qt's event loop: with the feed's
// server answering or not, the window goes on answering events while the
// check runs, and what it found is told within the time-out; a newer
// version's dialog is drawn (build/artifacts/ormandel-update-*.png, for
// people to look at).
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "ormandel/dialogs/update_dlg.h"
#include "ormandel/resources/update_ids.h"
#include "ormandel/tests/loopback_http_server.h"
#include "ormandel/tests/main_dialog_fixture.h"
#include "ormandel/tests/qt_fixture.h"
#include "ormandel/updates/update_checker.h"
#include "ormandel/view/qt_services.h"

namespace ormandel::fakes {
namespace {

class QtUpdateTest : public QtTestOf<MainDialogTest> {
protected:
    LoopbackHttpServer server;
    QtGuiPoster poster;
    MemoryCheckTimes times;
    std::unique_ptr<UpdateChecker> checker;

    void StartWithChecker() {
        times.last = std::time(nullptr); // no check at start
        checker = std::make_unique<UpdateChecker>("3.0", poster, times);
        checker->SetTimes({1000, 1500});
        ScopedEnv feed("KELMORO_UPDATE_FEED", server.Url());
        dir.Write("voices.ini", VoicesIni());
        MainDialogServices services = Services();
        services.updater = checker.get();
        dialog = std::make_unique<COrmandelDlg>(ids::kMainEnglish, services);
        GuiThread::Current().SetMainWindow(dialog.get());
        ASSERT_TRUE(dialog->Create());
        dialog->ShowWindow(SW_SHOWNORMAL);
        Settle();
        gui.journal.Clear();
        gui.boxes.shown.clear();
    }
    void TearDown() override {
        dialog.reset();
        checker.reset();
        QtTestOf<MainDialogTest>::TearDown();
    }
};

TEST_F(QtUpdateTest, TheWindowAnswersWhileTheFeedIsFetched) {
    const std::string newer = "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/"
                              "sparkle\"><channel><item><enclosure url=\"https://kelmoro.example.invalid/k-3.1.tgz\" "
                              "sparkle:version=\"3.1\"/></item></channel></rss>";
    const struct {
        const char* what;
        int status;
        std::string body;
        std::wstring told;
    } cases[] = {
        {"a newer version", 200, newer, L"update offer 240 3.1  https://kelmoro.example.invalid/k-3.1.tgz"},
        {"the same version", 200, "<rss><channel><item><enclosure sparkle:version=\"3.0\"/></item></channel></rss>",
         L"box ormandel: Kelmoro is up to date (version 3.0)."},
        {"a malformed feed", 200, "<rss>",
         L"box ormandel: Could not check for updates: the update feed is not valid (not XML (Start-end tags "
         L"mismatch))."},
        {"no feed", 404, "", L"box ormandel: Could not check for updates: the server answered 404."},
        {"no answer", 0, "", L"box ormandel: Could not check for updates: the server did not answer in time."},
    };
    StartWithChecker();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.Answer(c.status, c.body);
        gui.journal.Clear();
        // A tick every 10 ms: the longest gap between two is how long the
        // window did not answer.
        QElapsedTimer clock;
        qint64 lastTick = 0, longestGap = 0;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, clock.elapsed() - lastTick);
            lastTick = clock.elapsed();
        });
        clock.start();
        ticks.start(10);
        dialog->PostMessage(WM_COMMAND, ids::kTrayUpdate, 0);
        while (Journal().empty() && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ticks.stop();
        ASSERT_EQ(Journal(), std::vector<std::wstring> {c.told});
        EXPECT_LT(clock.elapsed(), 2500); // the time-out is 1.5 s
        EXPECT_LT(longestGap, 250);
    }
}

TEST_F(QtUpdateTest, TheNewVersionsDialogIsDrawnInBothLanguages) {
    UpdateOutcome offer;
    offer.kind = UpdateOutcome::Kind::NewVersion;
    offer.version = "3.1";
    offer.notesUrl = "https://kelmoro.example.invalid/notes/3.1.html";
    offer.downloadUrl = "https://kelmoro.example.invalid/kelmoro-3.1.tar.gz";
    for (int id : {ids::kUpdateEnglish, ids::kUpdatePersian}) {
        CUpdateDlg dialog(id, nullptr, offer, "3.0", &gui.urls, &gui.sounds);
        bool drawn = false;
        gui.journal.Clear();
        QTimer::singleShot(0, [&] {
            Settle();
            QWidget* window = host.ViewOf(dialog)->Widget();
            drawn = SaveScreenshot(window, QStringLiteral("ormandel-update-%1.png").arg(id));
            dialog.GetDlgItem(ids::kUpdateDownload)->Click();
            dialog.GetDlgItem(IDOK)->Click();
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(drawn);
        EXPECT_EQ(Journal(), std::vector<std::wstring> {L"open https://kelmoro.example.invalid/kelmoro-3.1.tar.gz"});
    }
}

} // namespace
} // namespace ormandel::fakes
