// The mail transport: its configuration file (only the user's own, unread by
// others), the message it builds, and a real send to an SMTP responder on
// the loopback address; without a usable configuration nothing leaves and
// the suggestion page shows why.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ormandel/dialog/string_table.h"

#include "ormandel/mail/mail_config.h"
#include "ormandel/mail/smtp_mailer.h"
#include "ormandel/mail/smtp_message.h"
#include "ormandel/tests/loopback_smtp_server.h"
#include "ormandel/tests/pages_fixture.h"
#include "platform/text/format.h"

namespace ormandel::fakes {
namespace {

class MailTest : public PagesTest {
protected:
    std::string Config(const std::string& text, mode_t mode = 0600) {
        std::filesystem::create_directories(dir.Path() / "config" / "Kelmoro");
        std::string path = (dir.Path() / "config" / "Kelmoro" / "suggestions.conf").string();
        dir.Write("config/Kelmoro/suggestions.conf", text);
        chmod(path.c_str(), mode);
        return path;
    }
    std::string Good(const std::string& server) {
        return "# where suggestions go\nserver = " + server +
               "\nfrom = user@example.invalid\n"
               "to = ideas@example.invalid\n";
    }
    ScopedEnv configHome {"XDG_CONFIG_HOME", dir.Path().string() + "/config"};

    LoopbackSmtpServer server;
    // The page over the transport, each send on a thread of its own that
    // reports through the poster, with a text typed.
    QueuedPoster poster;
    void StartSending(SmtpMailer& transport, bool persian) {
        ASSERT_GT(server.Port(), 0);
        parts.suggestion.mailer = &transport;
        parts.suggestion.poster = &poster;
        StartIn(persian);
        Item(Suggestion(), ids::kSuggestionText).SetTextFromUser(L"\u0633\u0644\u0627\u0645");
    }
};

TEST_F(MailTest, OnlyTheUsersOwnUnreadableFileIsUsed) {
    EXPECT_EQ(MailConfigPath(), dir.Path().string() + "/config/Kelmoro/suggestions.conf");
    EXPECT_EQ(ReadMailConfig(MailConfigPath()).status, MailConfigStatus::Missing);
    EXPECT_EQ(SuggestionAddress(MailConfigPath()), L"suggestions@example.invalid");

    const struct {
        const char* what;
        std::string text;
        mode_t mode;
        MailConfigStatus status;
    } cases[] = {
        {"good", Good("smtps://mail.example.invalid:465") + "user = me\npassword = secret\n", 0600,
         MailConfigStatus::Ok},
        {"readable by the group", Good("smtps://mail.example.invalid"), 0640, MailConfigStatus::Unsafe},
        {"readable by others", Good("smtps://mail.example.invalid"), 0604, MailConfigStatus::Unsafe},
        {"another scheme", Good("http://mail.example.invalid"), 0600, MailConfigStatus::Malformed},
        {"an account in the address", Good("smtps://me:secret@mail.example.invalid"), 0600,
         MailConfigStatus::Malformed},
        {"a user without a password", Good("smtps://mail.example.invalid") + "user = me\n", 0600,
         MailConfigStatus::Malformed},
        {"a header in the address", "server = smtps://m.example.invalid\nfrom = a@b.c\r\nto = a@b.c>x\n", 0600,
         MailConfigStatus::Malformed},
        {"no recipient", "server = smtps://m.example.invalid\nfrom = a@b.c\n", 0600, MailConfigStatus::Malformed},
        {"a line without a key", Good("smtps://m.example.invalid") + "secret\n", 0600, MailConfigStatus::Malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MailConfigRead read = ReadMailConfig(Config(c.text, c.mode));
        EXPECT_EQ(read.status, c.status);
        // What the user is told names the file, never the account.
        EXPECT_EQ(read.problem.find(L"secret"), std::wstring::npos);
        EXPECT_EQ(SuggestionAddress(MailConfigPath()),
                  c.status == MailConfigStatus::Ok ? L"ideas@example.invalid" : L"suggestions@example.invalid");
    }

    // A link to a good file is not the file itself.
    std::string real = Config(Good("smtps://m.example.invalid"));
    std::string link = (dir.Path() / "link.conf").string();
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    EXPECT_EQ(ReadMailConfig(link).status, MailConfigStatus::Unsafe);
    // A file someone else owns (the tests run as root in CI, where this can be set up).
    if (geteuid() == 0) {
        ASSERT_EQ(chown(real.c_str(), 1, 1), 0);
        EXPECT_EQ(ReadMailConfig(real).status, MailConfigStatus::Unsafe);
    }
}

TEST_F(MailTest, PlainSmtpOnlyToLoopback) {
    for (const char* server : {"smtp://127.0.0.1:2525", "smtp://127.8.9.10", "smtp://localhost:25", "smtp://[::1]:25"})
        EXPECT_TRUE(IsLoopbackServer(server)) << server;
    for (const char* server : {"smtp://128.0.0.1", "smtp://10.0.0.1", "smtp://mail.example.invalid",
                               "smtp://localhost.example.invalid", "smtp://[::2]"})
        EXPECT_FALSE(IsLoopbackServer(server)) << server;
}

TEST_F(MailTest, TheBodyIsUtf8WithCrlfAndAtMost64Kilobytes) {
    EXPECT_EQ(SuggestionBody(L"a\nb\rc\r\nd\u0633"), std::optional<std::string>("a\r\nb\r\nc\r\nd\xD8\xB3"));
    EXPECT_TRUE(SuggestionBody(std::wstring(kMaxSuggestionBytes, L'a')));
    EXPECT_FALSE(SuggestionBody(std::wstring(kMaxSuggestionBytes + 1, L'a')));
    EXPECT_TRUE(SuggestionBody(std::wstring(kMaxSuggestionBytes / 2, L'\n')));
    EXPECT_FALSE(SuggestionBody(std::wstring(kMaxSuggestionBytes / 2 + 1, L'\n'))); // each becomes two bytes
    EXPECT_EQ(SuggestionMessage("a@b.c", "d@e.f", "x\r\n", 0),
              "Date: Thu, 01 Jan 1970 00:00:00 +0000\r\nFrom: <a@b.c>\r\nTo: <d@e.f>\r\n"
              "Subject: Kelmoro suggestion\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
              "Content-Transfer-Encoding: 8bit\r\n\r\nx\r\n");
}

TEST_F(MailTest, ASuggestionReachesTheServerWholeAndDotStuffed) {
    ASSERT_GT(server.Port(), 0);
    SmtpMailer transport(Config(Good(server.Url())));
    // "Hello" in Persian, a line of one dot, a line starting with a dot.
    const std::wstring text = L"\u0633\u0644\u0627\u0645\r\n.\r\n.hidden\nend";
    ASSERT_EQ(transport.SendMail(text), 1) << kel::text::WideToUtf8(transport.GetLastErrDesc().value_or(L""));
    EXPECT_EQ(transport.GetLastErrDesc(), std::nullopt);
    auto sessions = server.Sessions();
    ASSERT_EQ(sessions.size(), 1u);
    const auto& session = sessions[0];
    EXPECT_NE(std::find(session.commands.begin(), session.commands.end(), "MAIL FROM:<user@example.invalid>"),
              session.commands.end());
    EXPECT_NE(std::find(session.commands.begin(), session.commands.end(), "RCPT TO:<ideas@example.invalid>"),
              session.commands.end());
    const std::string headers = session.data.substr(0, session.data.find("\r\n\r\n") + 4);
    EXPECT_EQ(
        headers.substr(headers.find("\r\n") + 2),
        "From: <user@example.invalid>\r\nTo: <ideas@example.invalid>\r\nSubject: Kelmoro suggestion\r\n"
        "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n");
    EXPECT_EQ(headers.rfind("Date: ", 0), 0u);
    EXPECT_EQ(session.data.substr(headers.size()), "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85\r\n..\r\n..hidden\r\nend\r\n");
}

TEST_F(MailTest, WithoutAUsableConfigurationNothingIsSentAndThePageSaysWhy) {
    ASSERT_GT(server.Port(), 0);
    SmtpMailer transport(MailConfigPath());
    parts.suggestion.mailer = &transport;
    const std::wstring path = kel::text::Utf8ToWide(MailConfigPath());
    const struct {
        const char* what;
        mode_t mode; // 0: no file
        std::wstring shown, shownPersian;
    } cases[] = {
        {"no file", 0, L"Error: Sending suggestions is not set up: " + path + L" does not exist.",
         kel::text::Format(
             L"\u062E\u0637\u0627: \u0627\u0631\u0633\u0627\u0644 \u067E\u06CC\u0634\u0646\u0647\u0627\u062F "
             L"\u062A\u0646\u0638\u06CC\u0645 \u0646\u0634\u062F\u0647 \u0627\u0633\u062A: \u0641\u0627\u06CC\u0644 {} "
             L"\u0648\u062C\u0648\u062F \u0646\u062F\u0627\u0631\u062F.",
             path)},
        {"readable by others", 0644,
         L"Error: " + path +
             L" must be a file of your own that no other user can read (mode 0600); nothing is sent until it is.",
         kel::text::Format(
             L"\u062E\u0637\u0627: \u0641\u0627\u06CC\u0644 {} \u0628\u0627\u06CC\u062F \u0641\u0627\u06CC\u0644 "
             L"\u062E\u0648\u062F \u0634\u0645\u0627 \u0628\u0627\u0634\u062F \u06A9\u0647 \u0647\u06CC\u0686 "
             L"\u06A9\u0627\u0631\u0628\u0631 \u062F\u06CC\u06AF\u0631\u06CC \u0646\u062A\u0648\u0627\u0646\u062F "
             L"\u0622\u0646 \u0631\u0627 \u0628\u062E\u0648\u0627\u0646\u062F (\u062D\u0627\u0644\u062A 0600)\u061B "
             L"\u062A\u0627 \u0622\u0646 \u0632\u0645\u0627\u0646 \u0686\u06CC\u0632\u06CC "
             L"\u0641\u0631\u0633\u062A\u0627\u062F\u0647 \u0646\u0645\u06CC\u200C\u0634\u0648\u062F.",
             path)},
    };
    for (const auto& c : cases) {
        for (bool persian : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (persian ? " (Persian)" : ""));
            if (c.mode) Config(Good(server.Url()), c.mode);
            StartIn(persian);
            Item(Suggestion(), ids::kSuggestionText).SetTextFromUser(L"hello");
            Item(Suggestion(), ids::kSend).Click();
            EXPECT_EQ(Boxes(), std::vector<std::wstring> {persian ? c.shownPersian : c.shown});
            EXPECT_EQ(transport.GetLastErr(), c.mode ? SmtpMailer::kUnsafeSetUp : SmtpMailer::kNotSetUp);
            TearDown();
        }
    }
    EXPECT_EQ(server.Connections(), 0);

    // Once the file is the user's alone, the same transport sends.
    chmod(MailConfigPath().c_str(), 0600);
    StartIn(false);
    Item(Suggestion(), ids::kSuggestionText).SetTextFromUser(L"hello");
    Item(Suggestion(), ids::kSend).Click();
    EXPECT_EQ(Boxes(), std::vector<std::wstring> {L"Suggestion was send successfully"});
    EXPECT_EQ(server.Connections(), 1);
}

// The send runs on a thread of its own: with a server that accepts and then
// stays silent the window answers, and the result comes back to it.
TEST_F(MailTest, AServerThatStaysSilentLeavesTheWindowAnswering) {
    server.StallGreeting(std::chrono::milliseconds(800));
    SmtpMailer transport(Config(Good(server.Url())));
    StartSending(transport, true);
    Control& send = Item(Suggestion(), ids::kSend);
    const auto start = std::chrono::steady_clock::now();
    send.Click();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_TRUE(Suggestion().Sending());
    EXPECT_FALSE(send.IsWindowEnabled());

    // Meanwhile the window is hidden and opened again from the tray menu.
    dialog->ShowWindow(SW_HIDE);
    dialog->PostMessage(WM_COMMAND, ids::kTrayOpen, 0);
    GuiThread::Current().DispatchPending();
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_TRUE(Suggestion().Sending());
    EXPECT_TRUE(Boxes().empty());

    ASSERT_TRUE(poster.RunUntil([this] { return !Suggestion().Sending(); }));
    EXPECT_EQ(Boxes(), std::vector<std::wstring> {LoadString(ids::kStrSentPersian)});
    EXPECT_TRUE(send.IsWindowEnabled());
    EXPECT_EQ(server.Sessions().size(), 1u);
}

// A send on its way when the program ends is given up at once.
TEST_F(MailTest, ASendOnItsWayEndsWithTheWindow) {
    server.StallGreeting(std::chrono::seconds(15));
    SmtpMailer transport(Config(Good(server.Url())));
    StartSending(transport, false);
    Item(Suggestion(), ids::kSend).Click();
    while (server.Connections() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto start = std::chrono::steady_clock::now();
    dialog.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(poster.RunUntil([] { return false; }, 100));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MailTest, ATransportFailureIsDescribedWithoutTheAccount) {
    // Nothing listens on this port once the responder is gone.
    int port = 0;
    {
        LoopbackSmtpServer probe;
        port = probe.Port();
    }
    SmtpMailer transport(
        Config(Good("smtp://127.0.0.1:" + std::to_string(port)) + "user = someone\npassword = hunter2\n"));
    EXPECT_NE(transport.SendMail(L"hello"), 1);
    EXPECT_EQ(transport.GetLastErr(), SmtpMailer::kTransport);
    std::wstring description = transport.GetLastErrDesc().value_or(L"");
    EXPECT_EQ(description.rfind(L"The suggestion could not be mailed: ", 0), 0u) << kel::text::WideToUtf8(description);
    EXPECT_EQ(description.find(L"hunter2"), std::wstring::npos);
    EXPECT_EQ(description.find(L"someone"), std::wstring::npos);
    EXPECT_EQ(transport.SendMail(std::wstring(kMaxSuggestionBytes + 1, L'a')), 0);
    EXPECT_EQ(transport.GetLastErr(), SmtpMailer::kTooLong);
}

// Why a send failed is said in the interface's language; libcurl's own
// (English) words go to standard error only.
TEST_F(MailTest, AFailedSendsReasonIsInTheInterfacesLanguage) {
    int closedPort = 0;
    {
        LoopbackSmtpServer probe;
        closedPort = probe.Port();
    }
    server.RefuseRecipients();
    const struct {
        const char* what;
        std::string server;
        std::wstring english, persian;
        const char* logged; // libcurl's words
    } cases[] = {
        {"nothing listens", "smtp://127.0.0.1:" + std::to_string(closedPort),
         L"The suggestion could not be mailed: no connection to the mail server could be made.",
         L"\u067E\u06CC\u0634\u0646\u0647\u0627\u062F \u0641\u0631\u0633\u062A\u0627\u062F\u0647 \u0646\u0634\u062F: "
         L"\u0627\u062A\u0635\u0627\u0644 \u0628\u0647 \u0633\u0631\u0648\u0631 \u0646\u0627\u0645\u0647 "
         L"\u0628\u0631\u0642\u0631\u0627\u0631 \u0646\u0634\u062F.",
         "Couldn't connect to server"},
        {"the recipient is refused", server.Url(),
         L"The suggestion could not be mailed: the mail server refused the message (the server answered 550).",
         L"\u067E\u06CC\u0634\u0646\u0647\u0627\u062F \u0641\u0631\u0633\u062A\u0627\u062F\u0647 \u0646\u0634\u062F: "
         L"\u0633\u0631\u0648\u0631 \u0646\u0627\u0645\u0647 \u067E\u06CC\u0627\u0645 \u0631\u0627 "
         L"\u0646\u067E\u0630\u06CC\u0631\u0641\u062A (\u0633\u0631\u0648\u0631 \u0628\u0627 \u06A9\u062F 550 "
         L"\u067E\u0627\u0633\u062E \u062F\u0627\u062F).",
         "(reply 550)"},
    };
    for (const auto& c : cases) {
        SmtpMailer transport(Config(Good(c.server)));
        for (bool persian : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (persian ? " (Persian)" : ""));
            transport.SetLanguage(persian ? kel::win::kLanguagePersian : kel::win::kLanguageEnglish);
            testing::internal::CaptureStderr();
            EXPECT_EQ(transport.SendMail(L"hello"), 0);
            const std::string logged = testing::internal::GetCapturedStderr();
            EXPECT_EQ(transport.GetLastErr(), SmtpMailer::kTransport);
            EXPECT_EQ(transport.GetLastErrDesc().value_or(L""), persian ? c.persian : c.english);
            EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
        }
    }
}

} // namespace
} // namespace ormandel::fakes
