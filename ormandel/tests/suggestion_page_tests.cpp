// The suggestion page: Send with its messages over a fake transport, the
// network start, one Enter one send, the explanation's address and the text
// cleared by OK.
#include "ormandel/app/program_parts.h"
#include "ormandel/dialog/string_table.h"
#include "ormandel/mail/mail_config.h"
#include "ormandel/tests/pages_fixture.h"

namespace ormandel::fakes {
namespace {

using Texts = std::vector<std::wstring>;

struct SendCase {
    const char* what;
    std::wstring text;
    int result = 1;
    std::optional<std::wstring> description;
    std::optional<std::string> throwText;
    bool hostFails = false;
    Texts english, persian; // the boxes shown
};

TEST_F(PagesTest, SendShowsWhatHappened) {
    const std::wstring hostFailure = L"The network could not be started: the host name cannot be read (no name).";
    // "Error: ", "unknown error..." and the host failure in Persian.
    const std::wstring kError = L"\u062E\u0637\u0627: ";
    const std::wstring kUnknown = L"\u062E\u0637\u0627\u06CC \u0646\u0627\u0634\u0646\u0627\u062E\u062A\u0647...";
    const std::wstring hostFailurePersian =
        L"\u0634\u0628\u06A9\u0647 \u0622\u063A\u0627\u0632 \u0646\u0634\u062F: \u0646\u0627\u0645 "
        L"\u0645\u06CC\u0632\u0628\u0627\u0646 \u062E\u0648\u0627\u0646\u062F\u0647 \u0646\u0634\u062F (no name).";
    const SendCase cases[] = {
        {"empty", L"", 1, {}, {}, false, {LoadString(217)}, {LoadString(216)}},
        {"line breaks only", L"\r\n", 1, {}, {}, false, {LoadString(224)}, {LoadString(223)}},
        {"sent", L"\u0633\u0644\u0627\u0645", 1, {}, {}, false, {LoadString(224)}, {LoadString(223)}},
        {"failed", L"hello", 0, L"x", {}, false, {L"Error: x"}, {kError + L"x"}},
        {"failed without a description", L"hello", 0, {}, {}, false, {L"Error: "}, {kError}},
        {"the transport throws",
         L"hello",
         0,
         L"x",
         "boom",
         false,
         {L"Error: boom", L"Error: x"},
         {kError + L"boom", kError + L"x"}},
        // The transport's description of an earlier send is not this failure's.
        {"no network",
         L"hello",
         0,
         L"stale",
         {},
         true,
         {L"unknown error...", L"Error: " + hostFailure},
         {kUnknown, kError + hostFailurePersian}},
    };
    for (bool persian : {false, true}) {
        for (const SendCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (persian ? " (Persian)" : ""));
            mailer.result = c.result;
            mailer.description = c.description;
            mailer.throwText = c.throwText;
            mailer.texts.clear();
            if (c.hostFails) parts.suggestion.hostName = [](std::string&) { return false; };
            StartIn(persian);
            Control& send = Item(Suggestion(), ids::kSend);
            bool enabledDuringSend = true;
            mailer.during = [&] { enabledDuringSend = send.IsWindowEnabled(); };
            Item(Suggestion(), ids::kSuggestionText).SetTextFromUser(c.text);
            send.Click();
            EXPECT_EQ(Boxes(), persian ? c.persian : c.english);
            const bool reached = !c.text.empty() && !c.hostFails;
            if (reached) {
                EXPECT_EQ(mailer.texts, Texts {c.text + L"\r\n---\r\n"});
                EXPECT_FALSE(enabledDuringSend);
            } else {
                EXPECT_TRUE(mailer.texts.empty());
            }
            EXPECT_TRUE(send.IsWindowEnabled());
            // The box keeps the text after sending.
            EXPECT_EQ(Item(Suggestion(), ids::kSuggestionText).GetWindowText(), c.text);
            TearDown();
            parts.suggestion.hostName = [](std::string& name) {
                name = "host";
                return true;
            };
        }
    }
}

TEST_F(PagesTest, OneEnterOnSendSendsOnce) {
    StartIn(false);
    Item(Suggestion(), ids::kSuggestionText).SetTextFromUser(L"hello");
    Control& send = Item(Suggestion(), ids::kSend);
    GuiThread::Current().SetFocusWindow(&send);
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
        Message key {&send, message, VK_RETURN, 0};
        EXPECT_TRUE(GuiThread::Current().DispatchInput(key));
    }
    EXPECT_EQ(mailer.texts.size(), 1u);
    EXPECT_EQ(Boxes(), Texts {L"Suggestion was send successfully"});
    EXPECT_FALSE(dialog->Ended());

    // Enter in the text box is a new line there, not a send.
    Control& text = Item(Suggestion(), ids::kSuggestionText);
    GuiThread::Current().SetFocusWindow(&text);
    Message key {&text, WM_KEYDOWN, VK_RETURN, 0};
    GuiThread::Current().DispatchInput(key);
    EXPECT_EQ(mailer.texts.size(), 1u);
}

TEST_F(PagesTest, TheExplanationNamesTheAddressAndOkClearsTheText) {
    parts.suggestion.address = L"ideas@example.invalid";
    StartIn(false);
    EXPECT_EQ(Item(Suggestion(), ids::kSuggestionExplanation).GetWindowText(),
              L"In this section you can send the bugs, suggestions to us using the internet or you can email us to "
              L"ideas@example.invalid");
    Item(Suggestion(), ids::kSuggestionText).SetTextFromUser(L"hello");
    Ok();
    EXPECT_EQ(Item(Suggestion(), ids::kSuggestionText).GetWindowText(), L"");
    TearDown();

    StartIn(true);
    EXPECT_EQ(Suggestion().TemplateId(), ids::kSuggestionPagePersian);
    EXPECT_EQ(Item(Suggestion(), ids::kSuggestionExplanation).GetWindowText(),
              LoadString(214) +
                  L" ideas@example.invalid \u0627\u064A\u0645\u064A\u0644 \u0646\u0645\u0627\u064A\u064A\u062F");
    Item(Suggestion(), ids::kSuggestionText).SetTextFromUser(L"hello");
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(ids::kCancel, BN_CLICKED), 0);
    EXPECT_EQ(Item(Suggestion(), ids::kSuggestionText).GetWindowText(), L"");
}

// The program's own parts hand the pages the chooser, the transport and the
// address of the user's mail configuration.
TEST_F(PagesTest, TheProgramsPartsReachTheChooserTheTransportAndTheConfiguredAddress) {
    dir.Write("suggestions.conf", "server = smtps://mail.example.invalid:465\nfrom = me@example.invalid\n"
                                  "to = ideas@example.invalid\n");
    std::filesystem::permissions(dir.Path() / "suggestions.conf",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ProgramParts program {
        PartServices {.files = &pickers, .mailer = &mailer, .mailConfig = (dir.Path() / "suggestions.conf").string()}};
    partsInUse = &program;
    StartIn(false);
    EXPECT_NE(Item(Suggestion(), ids::kSuggestionExplanation).GetWindowText().find(L"ideas@example.invalid"),
              std::wstring::npos);
    Item(Suggestion(), ids::kSuggestionText).SetTextFromUser(L"hello");
    Item(Suggestion(), ids::kSend).Click();
    EXPECT_EQ(mailer.texts, Texts {L"hello\r\n---\r\n"});
    Insert(L"mine", std::nullopt);
    EXPECT_EQ(pickers.fileRequests.size(), 1u);
    TearDown();

    // Without a usable configuration: the placeholder, and a Send that fails.
    program = ProgramParts {PartServices {}};
    gui.boxes.shown.clear();
    StartIn(false);
    EXPECT_NE(Item(Suggestion(), ids::kSuggestionExplanation).GetWindowText().find(kPlaceholderAddress),
              std::wstring::npos);
    Item(Suggestion(), ids::kSuggestionText).SetTextFromUser(L"hello");
    Item(Suggestion(), ids::kSend).Click();
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().front().rfind(L"Error: ", 0), 0u);
    EXPECT_EQ(mailer.texts.size(), 1u);
}

} // namespace
} // namespace ormandel::fakes
