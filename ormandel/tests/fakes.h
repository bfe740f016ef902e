#pragma once
// Scripted fakes of the services the dialog model asks for, and fake pages,
// each writing what happens to one journal so tests can compare sequences.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ormandel/app/program_parts.h"
#include "ormandel/dialog/dialog.h"
#include "ormandel/dialog/services.h"
#include "ormandel/main_dialog/pages.h"
#include "ormandel/tests/tray_fakes.h"
#include "ormandel/updates/check_times.h"
#include "platform/sapi/token_store.h"

namespace ormandel::fakes {

struct Journal {
    std::vector<std::wstring> lines;
    void Add(std::wstring line) { lines.push_back(std::move(line)); }
    void Clear() { lines.clear(); }
};

// Shows nothing. The modal loop dispatches what is posted, runs the test's
// script and ends the dialog with IDCANCEL if the script left it running.
class HeadlessHost : public DialogHost {
public:
    std::vector<int> attached;
    std::function<void(Dialog&)> duringModal;
    void Attach(Dialog& dialog) override { attached.push_back(dialog.TemplateId()); }
    void RunModalLoop(Dialog& dialog) override;
    void Detach(Dialog&) override {}
};

class ScriptedMessageBoxes : public MessageBoxes {
public:
    explicit ScriptedMessageBoxes(Journal& journal) : journal_(journal) {}
    struct Shown {
        std::wstring text, caption;
        UINT type;
    };
    std::vector<Shown> shown;
    // The next answers; without one a box answers with its first button.
    std::deque<int> answers;
    int Show(Window* owner, const std::wstring& text, const std::wstring& caption, UINT type) override;

private:
    Journal& journal_;
};

class ManualTimers : public Timers {
public:
    void Start(const void* owner, UINT_PTR id, UINT milliseconds, std::function<void()> fire) override;
    void Stop(const void* owner, UINT_PTR id) override;
    // Moves the clock on, firing every timer that falls due on the way.
    void Advance(UINT milliseconds);
    bool Running(const void* owner, UINT_PTR id) const { return timers_.count({owner, id}) > 0; }

private:
    struct Timer {
        UINT interval;
        uint64_t due;
        std::function<void()> fire;
    };
    std::map<std::pair<const void*, UINT_PTR>, Timer> timers_;
    uint64_t now_ = 0;
};

class ScriptedPickers : public FilePicker, public FolderPicker {
public:
    std::deque<std::optional<std::wstring>> files, folders;
    std::vector<OpenFileRequest> fileRequests;
    std::vector<std::pair<std::wstring, std::wstring>> folderRequests; // title, preselection
    std::optional<std::wstring> OpenFile(Window* owner, const OpenFileRequest& request) override;
    std::optional<std::wstring> ChooseFolder(Window* owner, const std::wstring& title,
                                             const std::wstring& preselect) override;
};

class RecordingUpdater : public Updater {
public:
    explicit RecordingUpdater(Journal& journal) : journal_(journal) {}
    void SetAppcastUrl(const std::string& url) override;
    void SetAutomaticCheckForUpdates(bool on) override;
    void SetUpdateCheckInterval(int seconds) override;
    void Init() override;
    void CheckUpdateWithoutUi() override;
    void SetOutcomeHandler(std::function<void(const UpdateOutcome&)> handler) override;
    void Cleanup() override;
    // Hands an outcome to the program as a finished check would.
    void Report(const UpdateOutcome& outcome) {
        if (handler_) handler_(outcome);
    }

private:
    Journal& journal_;
    std::function<void(const UpdateOutcome&)> handler_;
};

// Work posted from other threads waits here until the test, as the GUI
// thread, runs it.
class QueuedPoster : public GuiPoster {
public:
    void Post(std::function<void()> work) override;
    // Runs posted work on the calling thread until done() holds or the time
    // is up; done() when it held.
    bool RunUntil(const std::function<bool()>& done, int milliseconds = 10000);

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> work_;
};

// The time of the last update check, kept in memory.
class MemoryCheckTimes : public CheckTimes {
public:
    std::optional<std::time_t> last;
    std::optional<std::time_t> Last() override { return last; }
    void Store(std::time_t when) override { last = when; }
};

class FakeWatcher : public ReadableWatcher {
public:
    std::map<int, std::function<void()>> watched;
    void Watch(int fd, std::function<void()> readable) override { watched[fd] = std::move(readable); }
    void Unwatch(int fd) override { watched.erase(fd); }
    void Fire(int fd) {
        if (watched.count(fd)) watched[fd]();
    }
};

// A token store that journals each key opened, value written and key closed,
// and fails the write (an open or a value) numbered failAt, counting from 0.
class FakeTokenStore : public kel::sapi::TokenStore {
public:
    explicit FakeTokenStore(Journal& journal) : journal_(journal) {}
    int failAt = -1;
    int writes = 0;
    HKEY OpenOrCreateHklmKey(const std::wstring& path) override;
    bool SetRegistryString(HKEY key, const std::wstring& name, const std::wstring& value) override;
    void CloseKey(HKEY key) override;

private:
    bool Fails() { return writes++ == failAt; }
    Journal& journal_;
    uintptr_t nextKey_ = 1;
};

class FakeUrlOpener : public UrlOpener {
public:
    explicit FakeUrlOpener(Journal& journal) : journal_(journal) {}
    bool succeed = true;
    bool Open(const std::wstring& url) override {
        journal_.Add(L"open " + url);
        return succeed;
    }

private:
    Journal& journal_;
};

class RecordingSounds : public Sounds {
public:
    explicit RecordingSounds(Journal& journal) : journal_(journal) {}
    void MessageBeep(UINT type) override { journal_.Add(L"beep " + std::to_wstring(type)); }

private:
    Journal& journal_;
};

// Pages that journal what the main dialog asks of them; their results are
// the parts' settings.
class FakeParts : public MainDialogParts {
public:
    explicit FakeParts(Journal& journal) : journal_(journal) {}
    bool tickWarning = false;
    bool dictionariesSaved = true;
    bool throwOnApply = false;
    bool failPageCreation = false;

    std::unique_ptr<SettingsPage> MakeSettingsPage(int templateId, Window& frame, ProgramSettings& settings) override;
    std::unique_ptr<AdvancedPage> MakeAdvancedPage(int templateId, Window& frame, ProgramSettings& settings) override;
    std::unique_ptr<SuggestionPage> MakeSuggestionPage(int templateId, Window& frame,
                                                       ProgramSettings& settings) override;
    bool RunRestartWarning(int templateId) override;
    void RunAbout(int templateId, int languageId) override;
    void RunUpdateOffer(int templateId, const UpdateOutcome& offer) override;

private:
    Journal& journal_;
};

// The services of one test, installed in the GUI thread for its lifetime.
struct HeadlessGui {
    Journal journal;
    HeadlessHost host;
    ScriptedMessageBoxes boxes {journal};
    ManualTimers timers;
    RecordingUpdater updater {journal};
    FakeParts parts {journal};
    FakeWatcher watcher;
    ScriptedPickers pickers;
    FakeTokenStore tokens {journal};
    FakeUrlOpener urls {journal};
    RecordingSounds sounds {journal};
    FakeTray tray;
    FakeHotkeys hotkeys;
    // The program's own pages and dialogs over the fakes above.
    ProgramParts programParts {
        PartServices {.folders = &pickers, .files = &pickers, .tokens = &tokens, .urls = &urls, .sounds = &sounds}};
    HeadlessGui();
    ~HeadlessGui();
};

} // namespace ormandel::fakes
