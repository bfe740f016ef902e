#include "ormandel/tests/fakes.h"

#include <chrono>
#include <stdexcept>

#include "ormandel/dialog/data_exchange.h"
#include "ormandel/dialog/gui_thread.h"
#include "platform/text/utf.h"

namespace ormandel::fakes {

void HeadlessHost::RunModalLoop(Dialog& dialog) {
    GuiThread& thread = GuiThread::Current();
    thread.DispatchPending();
    if (duringModal && !dialog.Ended()) duringModal(dialog);
    thread.DispatchPending();
    if (!dialog.Ended()) dialog.EndDialog(IDCANCEL);
}

int ScriptedMessageBoxes::Show(Window*, const std::wstring& text, const std::wstring& caption, UINT type) {
    shown.push_back({text, caption, type});
    journal_.Add(L"box " + caption + L": " + text);
    if (!answers.empty()) {
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    switch (type & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
    }
}

void ManualTimers::Start(const void* owner, UINT_PTR id, UINT milliseconds, std::function<void()> fire) {
    timers_[{owner, id}] = {milliseconds, now_ + milliseconds, std::move(fire)};
}

void ManualTimers::Stop(const void* owner, UINT_PTR id) { timers_.erase({owner, id}); }

void ManualTimers::Advance(UINT milliseconds) {
    uint64_t end = now_ + milliseconds;
    for (;;) {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due)) next = it;
        if (next == timers_.end()) break;
        now_ = next->second.due;
        next->second.due += std::max<UINT>(next->second.interval, 1);
        auto fire = next->second.fire;
        fire();
    }
    now_ = end;
}

std::optional<std::wstring> ScriptedPickers::OpenFile(Window*, const OpenFileRequest& request) {
    fileRequests.push_back(request);
    if (files.empty()) return std::nullopt;
    auto answer = files.front();
    files.pop_front();
    return answer;
}

std::optional<std::wstring> ScriptedPickers::ChooseFolder(Window*, const std::wstring& title,
                                                          const std::wstring& preselect) {
    folderRequests.emplace_back(title, preselect);
    if (folders.empty()) return std::nullopt;
    auto answer = folders.front();
    folders.pop_front();
    return answer;
}

void RecordingUpdater::SetAppcastUrl(const std::string& url) {
    journal_.Add(L"updater url " + kel::text::Utf8ToWide(url));
}
void RecordingUpdater::SetAutomaticCheckForUpdates(bool on) {
    journal_.Add(on ? L"updater automatic on" : L"updater automatic off");
}
void RecordingUpdater::SetUpdateCheckInterval(int seconds) {
    journal_.Add(L"updater interval " + std::to_wstring(seconds));
}
void RecordingUpdater::Init() { journal_.Add(L"updater init"); }
void RecordingUpdater::CheckUpdateWithoutUi() { journal_.Add(L"updater check"); }
void RecordingUpdater::SetOutcomeHandler(std::function<void(const UpdateOutcome&)> handler) {
    handler_ = std::move(handler);
}
void RecordingUpdater::Cleanup() { journal_.Add(L"updater cleanup"); }

void QueuedPoster::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
    posted_.notify_all();
}

bool QueuedPoster::RunUntil(const std::function<bool()>& done, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        std::function<void()> next;
        {
            std::unique_lock lock(mutex_);
            if (!posted_.wait_until(lock, end, [this] { return !work_.empty(); })) return done();
            next = std::move(work_.front());
            work_.pop_front();
        }
        next();
    }
    return true;
}

HKEY FakeTokenStore::OpenOrCreateHklmKey(const std::wstring& path) {
    if (Fails()) {
        journal_.Add(L"token open failed " + path);
        return nullptr;
    }
    journal_.Add(L"token open " + path);
    return reinterpret_cast<HKEY>(nextKey_++);
}

bool FakeTokenStore::SetRegistryString(HKEY, const std::wstring& name, const std::wstring& value) {
    if (Fails()) {
        journal_.Add(L"token set failed " + name);
        journal_.Add(L"token close");
        return false;
    }
    journal_.Add(L"token set " + name + L"=" + value);
    return true;
}

void FakeTokenStore::CloseKey(HKEY) { journal_.Add(L"token close"); }

namespace {

template <typename Base>
class JournalPage : public Base {
public:
    JournalPage(const wchar_t* name, Journal& journal, int templateId, Window& frame, ProgramSettings& settings)
        : Base(templateId, frame, settings), name_(name), journal_(journal) {}
    BOOL PreTranslateMessage(Message& message) override {
        return message.wParam == VK_ESCAPE || Base::PreTranslateMessage(message);
    }

protected:
    void DoDataExchange(DataExchange& dx) override {
        journal_.Add(std::wstring(name_) + (dx.SaveAndValidate() ? L" collect" : L" show"));
    }
    void Note(const wchar_t* what) { journal_.Add(std::wstring(name_) + L" " + what); }

private:
    const wchar_t* name_;
    Journal& journal_;
};

class SettingsFake : public JournalPage<SettingsPage> {
public:
    using JournalPage::JournalPage;
    bool RegisterESpeakVoiceToken() override {
        Note(L"register voice");
        return true;
    }
    void ToggleProcessMode() override { Note(L"toggle process mode"); }
};

class AdvancedFake : public JournalPage<AdvancedPage> {
public:
    AdvancedFake(FakeParts& parts, Journal& journal, int templateId, Window& frame, ProgramSettings& settings)
        : JournalPage(L"advanced", journal, templateId, frame, settings), parts_(parts) {}
    void ApplyPunctuation() override {
        Note(L"apply punctuation");
        if (parts_.throwOnApply) throw std::runtime_error("broken page");
    }
    bool SaveExpertDictionaries() override {
        Note(L"save dictionaries");
        return parts_.dictionariesSaved;
    }
    void ToggleColloquialList() override { Note(L"toggle colloquial"); }
    void ToggleArabicList() override { Note(L"toggle arabic"); }
    void CyclePunctuationMode() override { Note(L"cycle punctuation"); }

private:
    FakeParts& parts_;
};

class SuggestionFake : public JournalPage<SuggestionPage> {
public:
    using JournalPage::JournalPage;
    void ClearText() override { Note(L"clear text"); }
};

} // namespace

std::unique_ptr<SettingsPage> FakeParts::MakeSettingsPage(int templateId, Window& frame, ProgramSettings& settings) {
    return std::make_unique<SettingsFake>(L"settings", journal_, templateId, frame, settings);
}

std::unique_ptr<AdvancedPage> FakeParts::MakeAdvancedPage(int templateId, Window& frame, ProgramSettings& settings) {
    // A template no table lists cannot be created.
    return std::make_unique<AdvancedFake>(*this, journal_, failPageCreation ? -1 : templateId, frame, settings);
}

std::unique_ptr<SuggestionPage> FakeParts::MakeSuggestionPage(int templateId, Window& frame,
                                                              ProgramSettings& settings) {
    return std::make_unique<SuggestionFake>(L"suggestion", journal_, templateId, frame, settings);
}

bool FakeParts::RunRestartWarning(int templateId) {
    journal_.Add(L"warning " + std::to_wstring(templateId));
    return tickWarning;
}

void FakeParts::RunAbout(int templateId, int languageId) {
    journal_.Add(L"about " + std::to_wstring(templateId) + L" " + std::to_wstring(languageId));
}

void FakeParts::RunUpdateOffer(int templateId, const UpdateOutcome& offer) {
    journal_.Add(L"update offer " + std::to_wstring(templateId) + L" " + kel::text::Utf8ToWide(offer.version) + L" " +
                 kel::text::Utf8ToWide(offer.notesUrl) + L" " + kel::text::Utf8ToWide(offer.downloadUrl));
}

HeadlessGui::HeadlessGui() {
    GuiThread& thread = GuiThread::Current();
    thread.Reset();
    thread.SetHost(&host);
    thread.SetMessageBoxes(&boxes);
    thread.SetTimers(&timers);
}

HeadlessGui::~HeadlessGui() { GuiThread::Current().Reset(); }

} // namespace ormandel::fakes
