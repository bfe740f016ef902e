// Hooks on a window: newest first, a hook that stops a message, removing the
// older and then the last hook, and unhooking when the window goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ormandel/dialog/subclass_wnd.h"
#include "ormandel/dialog/window.h"

namespace ormandel {
namespace {

using Lines = std::vector<std::string>;

constexpr UINT kPing = WM_USER + 7;

class PlainWindow : public Window {
public:
    explicit PlainWindow(Lines& lines) : Window(nullptr, 0), lines_(lines) { CreateWindowState(WS_POPUP, 0, L""); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
        if (message == kPing) lines_.push_back("window " + std::to_string(wParam));
        if (message == WM_NCDESTROY) lines_.push_back("window ncdestroy");
        return 7;
    }

private:
    Lines& lines_;
};

class NamedHook : public CSubclassWnd {
public:
    NamedHook(std::string name, Lines& lines) : name_(std::move(name)), lines_(lines) {}
    bool stops = false;
    bool viaDefault = false;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kPing) lines_.push_back(name_ + " " + std::to_string(wParam));
        if (message == WM_NCDESTROY) lines_.push_back(name_ + " ncdestroy");
        if (stops) return 1;
        return viaDefault ? CallDefault() : CSubclassWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::string name_;
    Lines& lines_;
};

struct ChainCase {
    const char* what;
    std::vector<std::string> steps; // "hook A", "unhook A", "stop A", "default A", "ping", "destroy", "delete B"
    Lines expected;
    bool ownProcedureAtEnd;
};

TEST(SubclassWndTest, HookChains) {
    const ChainCase cases[] = {
        {"newest first", {"hook A", "hook B", "ping"}, {"B 1", "A 1", "window 1"}, false},
        {"a hook that stops the message", {"hook A", "hook B", "stop B", "ping"}, {"B 1"}, false},
        {"the older hook removed", {"hook A", "hook B", "unhook A", "ping"}, {"B 1", "window 1"}, false},
        {"the newer, then the older removed", {"hook A", "hook B", "unhook A", "unhook B", "ping"}, {"window 1"}, true},
        {"the newest removed keeps the older at the head",
         {"hook A", "hook B", "hook C", "unhook C", "ping"},
         {"B 1", "A 1", "window 1"},
         false},
        {"a hook from the middle removed",
         {"hook A", "hook B", "hook C", "unhook B", "ping"},
         {"C 1", "A 1", "window 1"},
         false},
        {"CallDefault passes the message as it came",
         {"hook A", "hook B", "default B", "ping"},
         {"B 1", "A 1", "window 1"},
         false},
        {"a hook deleted while installed", {"hook A", "hook B", "delete B", "ping"}, {"A 1", "window 1"}, false},
        {"the window destroyed: hooks gone before its procedure sees WM_NCDESTROY",
         {"hook A", "hook B", "destroy"},
         {"window ncdestroy"},
         true},
        {"a removed hook installed again is the newest",
         {"hook A", "hook B", "unhook A", "hook A", "ping"},
         {"A 1", "B 1", "window 1"},
         false},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.what);
        Lines lines;
        PlainWindow window(lines);
        const WindowProcedure own = window.GetWindowProc();
        std::map<std::string, std::unique_ptr<NamedHook>> hooks;
        for (const char* name : {"A", "B", "C"}) hooks[name] = std::make_unique<NamedHook>(name, lines);
        for (const std::string& step : c.steps) {
            const std::string verb = step.substr(0, step.find(' '));
            const std::string name = step.find(' ') == std::string::npos ? "" : step.substr(step.find(' ') + 1);
            if (verb == "hook") hooks[name]->Hook(&window);
            if (verb == "unhook") hooks[name]->Hook(nullptr);
            if (verb == "stop") hooks[name]->stops = true;
            if (verb == "default") hooks[name]->viaDefault = true;
            if (verb == "delete") hooks[name].reset();
            if (verb == "ping") {
                LRESULT result = window.SendMessage(kPing, 1, 0);
                EXPECT_EQ(result, c.expected.back() == "window 1" ? 7 : 1);
            }
            if (verb == "destroy") window.DestroyWindow();
        }
        EXPECT_EQ(lines, c.expected);
        EXPECT_EQ(window.GetWindowProc() == own, c.ownProcedureAtEnd);
        EXPECT_EQ(CSubclassWndMap::Instance().FindFirstHook(&window) == nullptr, c.ownProcedureAtEnd);
        if (std::string(c.what).starts_with("the window destroyed")) {
            for (const auto& [name, hook] : hooks)
                if (hook) {
                    EXPECT_FALSE(hook->IsHooked()) << name;
                }
        }
    }
}

// A hook that sends a message to another hooked window sees its own message
// in the thread's record again afterwards.
TEST(SubclassWndTest, NestedMessagesKeepTheirOwnRecord) {
    Lines lines;
    PlainWindow first(lines), second(lines);
    NamedHook onSecond("second", lines);
    onSecond.Hook(&second);
    class Forwarder : public CSubclassWnd {
    public:
        Window* other = nullptr;
        WPARAM seenAfter = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == kPing && wParam == 1) {
                other->SendMessage(kPing, 2, 0);
                seenAfter = GuiThread::Current().CurrentMessage().wParam;
            }
            return CSubclassWnd::WindowProc(message, wParam, lParam);
        }
    } forwarder;
    forwarder.other = &second;
    forwarder.Hook(&first);
    first.SendMessage(kPing, 1, 0);
    EXPECT_EQ(forwarder.seenAfter, 1u);
    EXPECT_EQ(lines, (Lines {"second 2", "window 2", "window 1"}));
}

} // namespace
} // namespace ormandel
