#pragma once
// A desktop with an English and a Persian target window, the braille program's
// window and shared block, and one Tavu library over virtual time, so a test
// types chords and reads back the text and the notices.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/hook/desktop.h"
#include "platform/hook/shared_block.h"
#include "tavu/access_string.h"
#include "tavu/key_sender.h"
#include "tavu/tavu_library.h"
#include "testing/sim_window.h"
#include "testing/virtual_time.h"

namespace tavu::testing {

using Notices = std::vector<std::pair<uint32_t, uint32_t>>;

inline constexpr const char* kTestAccess = "braille-test-access";

inline std::string UniqueBlockName() {
    static int counter = 0;
    return "TavuTest-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

class BrailleSession : public ::testing::Test {
protected:
    explicit BrailleSession(size_t blockSize = BrailleSharedState::kSize, bool createBlock = true) {
        ::setenv(kAccessVariable, kTestAccess, 1);
        if (createBlock) {
            owner_ = std::make_unique<kel::hook::SharedBlockOwner>(name_, blockSize);
        }
        desktop.SetFocus(englishId);
        Restart();
    }
    ~BrailleSession() override {
        EXPECT_TRUE(time.RunUntilIdle());
        library.reset();
    }

    // A freshly loaded library (all chord modes cleared), installed.
    void Restart() {
        ASSERT_TRUE(time.RunUntilIdle());
        library.reset();
        library = std::make_unique<TavuLibrary>(TavuPlatform {desktop.Hooks(), desktop, time, time, name_});
        ASSERT_EQ(library->Install(kTestAccess), 1);
        english.Clear();
        persian.Clear();
        braille.Clear();
    }

    bool BlockCreated() const { return owner_ && owner_->Created(); }
    const std::string& BlockName() const { return name_; }
    void SetField(size_t offset, uint32_t value) {
        ASSERT_TRUE(kel::hook::SharedBlock(name_).Write(offset, &value, 4));
    }
    uint32_t Field(size_t offset) {
        uint32_t value = 0xDEADBEEF;
        EXPECT_TRUE(kel::hook::SharedBlock(name_).Read(offset, &value, 4));
        return value;
    }
    // Braille mode on, the braille program's window in the block, and the
    // language set with the focus on the window of that language.
    void Start(uint32_t language) {
        SetField(BrailleSharedState::kNotifyWindowOffset, brailleId);
        SetField(BrailleSharedState::kModeOffset, 1);
        SetLanguage(language);
    }
    void SetLanguage(uint32_t language) {
        SetField(BrailleSharedState::kLanguageOffset, language);
        desktop.SetFocus(language == 2 ? persianId : englishId);
    }

    kel::hook::HookVerdict Down(uint32_t vk) { return desktop.KeyFromDevice(vk, true); }
    kel::hook::HookVerdict Up(uint32_t vk) { return desktop.KeyFromDevice(vk, false); }
    // A key pressed and released, then every thread let finish.
    void Press(uint32_t vk) {
        Down(vk);
        Up(vk);
        ASSERT_TRUE(time.RunUntilIdle());
    }
    static uint32_t KeyOfDot(char dot) {
        static const char kKeys[] = "FDSJKL";
        return static_cast<uint32_t>(kKeys[dot - '1']);
    }
    // The dot keys of a chord pressed together, without waiting for the chord.
    void PressDots(const std::string& dots) {
        for (char dot : dots) {
            EXPECT_EQ(Down(KeyOfDot(dot)), kel::hook::HookVerdict::Swallow) << dots;
        }
        for (char dot : dots) {
            EXPECT_EQ(Up(KeyOfDot(dot)), kel::hook::HookVerdict::Swallow) << dots;
        }
    }
    // A chord typed; " " stands for the space bar.
    void Chord(const std::string& dots) {
        if (dots == " ") {
            Press(kel::hook::VK_SPACE);
            return;
        }
        PressDots(dots);
        ASSERT_TRUE(time.RunUntilIdle());
    }
    void Chords(const std::vector<std::string>& chords) {
        for (const auto& chord : chords) {
            Chord(chord);
        }
    }
    Notices BrailleNotices() const { return braille.MessagesOf(kNoticeMessage); }
    std::wstring Typed() const { return english.Text() + persian.Text(); }

    kel::hook::Desktop desktop;
    kel::testing::VirtualTime time {1000};
    kel::testing::SimWindow english {desktop.Keys(), kel::hook::LAYOUT_US_ENGLISH};
    kel::testing::SimWindow persian {desktop.Keys(), kel::hook::LAYOUT_PERSIAN};
    kel::testing::SimWindow braille {desktop.Keys(), kel::hook::LAYOUT_US_ENGLISH};
    kel::hook::WindowId englishId = desktop.AddWindow(english);
    kel::hook::WindowId persianId = desktop.AddWindow(persian);
    kel::hook::WindowId brailleId = desktop.AddWindow(braille);
    std::unique_ptr<TavuLibrary> library;

private:
    std::string name_ = UniqueBlockName();
    std::unique_ptr<kel::hook::SharedBlockOwner> owner_;
};

} // namespace tavu::testing
