#pragma once
// The Qt implementations of the model's message boxes, timers, file and
// folder choosers, descriptor watching, web addresses and sounds.
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <map>
#include <memory>

#include "ormandel/dialog/services.h"

namespace ormandel {

class QtDialogHost;

class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(const QtDialogHost& host) : host_(host) {}
    int Show(Window* owner, const std::wstring& text, const std::wstring& caption, UINT type) override;

private:
    const QtDialogHost& host_;
};

class QtTimers : public Timers {
public:
    ~QtTimers() override;
    void Start(const void* owner, UINT_PTR id, UINT milliseconds, std::function<void()> fire) override;
    void Stop(const void* owner, UINT_PTR id) override;

private:
    std::map<std::pair<const void*, UINT_PTR>, std::unique_ptr<QTimer>> timers_;
};

class QtPickers : public FilePicker, public FolderPicker {
public:
    explicit QtPickers(const QtDialogHost& host) : host_(host) {}
    std::optional<std::wstring> OpenFile(Window* owner, const OpenFileRequest& request) override;
    std::optional<std::wstring> ChooseFolder(Window* owner, const std::wstring& title,
                                             const std::wstring& preselect) override;

private:
    const QtDialogHost& host_;
};

// Opens an address through the desktop's handler (xdg-open on Linux), which
// gets the address as one argument of its own.
class QtUrlOpener : public UrlOpener {
public:
    bool Open(const std::wstring& url) override;
};

class QtSounds : public Sounds {
public:
    void MessageBeep(UINT type) override;
};

// Runs work from other threads on the GUI thread, through Qt's event queue.
class QtGuiPoster : public GuiPoster {
public:
    void Post(std::function<void()> work) override;

private:
    QObject context_;
};

class QtReadableWatcher : public ReadableWatcher {
public:
    ~QtReadableWatcher() override;
    void Watch(int fd, std::function<void()> readable) override;
    void Unwatch(int fd) override;

private:
    std::map<int, std::unique_ptr<QSocketNotifier>> notifiers_;
};

} // namespace ormandel
