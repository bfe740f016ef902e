#include "tavu/chord_translator.h"

#include "tavu/chord_tables.h"

namespace tavu {

using namespace kel::hook;

ChordTranslator::ChordTranslator(TavuPlatform& platform, HookState& state, const BrailleSharedState& shared,
                                 KeySender& sender)
    : platform_(platform), state_(state), shared_(shared), sender_(sender) {}

void ChordTranslator::StartIfIdle() {
    int32_t idle = 0;
    if (state_.chordRunning.compare_exchange_strong(idle, 1)) {
        if (!platform_.workers.Start([this] { Run(); })) {
            state_.chordRunning.store(0);
        }
    }
}

uint32_t ChordTranslator::ChordLanguage() const {
    uint32_t language = shared_.Language();
    if (language != 0) {
        return language;
    }
    switch (platform_.desktop.ForegroundLayout() & 0xFFFF) {
    case 0x0409: return 1;
    case 0x0429: return 2;
    default: return 0;
    }
}

uint32_t ChordTranslator::WaitForChord() {
    for (;;) {
        platform_.clock.SleepMs(30);
        uint32_t now = platform_.clock.NowMs();
        if (state_.keySeen.exchange(0) == 1) {
            state_.lastKeyTime.store(now);
        }
        if (static_cast<uint32_t>(now - state_.lastKeyTime.load()) > 30) {
            break;
        }
    }
    // Take the chord and leave the flags empty, so that dots pressed while it
    // is typed start the next chord instead of being cleared with this one.
    state_.keySeen.store(0);
    return state_.dots.exchange(0);
}

void ChordTranslator::Run() {
    uint32_t language = ChordLanguage();
    uint32_t chord = WaitForChord();
    Translate(chord, language);
    state_.chordRunning.store(0);
    if (state_.dots.load() != 0) {
        StartIfIdle();
    }
}

void ChordTranslator::Letter(const Send& entry, uint8_t cell) {
    ChordModes& m = state_.modes;
    if (m.capitalNext.load() || m.capitalLock.load()) {
        sender_.ShiftKey(entry.code, cell, entry.variant);
    } else {
        sender_.PlainKey(entry.code, cell, entry.variant);
    }
    m.capitalNext.store(0);
}

void ChordTranslator::Translate(uint32_t chord, uint32_t language) {
    ChordModes& m = state_.modes;
    bool setPrefix5 = false;
    bool setPrefix25 = false;
    bool setPrefix56 = false;
    bool keepPrefix25 = false;
    const ChordRow* row = nullptr;

    if (chord == Dots("5")) {
        m.prefix5.store(1);
        setPrefix5 = true;
    } else if (chord == Dots("56")) {
        m.prefix56.store(1);
        setPrefix56 = true;
        keepPrefix25 = true;
    } else if (chord == Dots("3456")) {
        if (m.numberMode.load()) {
            m.numberMode.store(0);
        } else {
            m.numberMode.store(1);
            m.capitalNext.store(0);
            m.capitalLock.store(0);
        }
    } else if (chord == 0 || chord == Dots("45") || chord == Dots("46") || chord == Dots("12456")) {
        m.prefix246.store(0);
    } else if (chord == Dots("25")) {
        if (language == 2 && m.prefix25.load()) {
            sender_.AltCode();
        } else if (m.prefix5.load()) {
            const ChordRow* colon = Prefix5Row(chord);
            sender_.Send(EntryFor(*colon, language), colon->cell);
        } else {
            m.prefix25.store(1);
            setPrefix25 = true;
        }
    } else if (m.prefix56.load() && (row = Prefix56Row(chord))) {
        sender_.Send(EntryFor(*row, language), row->cell);
    } else if (m.prefix5.load() && (row = Prefix5Row(chord)) && !(chord == Dots("23") && m.numberMode.load())) {
        sender_.Send(EntryFor(*row, language), row->cell);
    } else if (chord == Dots("246")) {
        m.prefix246.store(1);
    } else if (chord == Dots("135") && m.prefix246.load()) {
        sender_.ShiftKey('8', 44, 7);
        m.prefix246.store(0);
    } else if (chord == Dots("1234") && m.prefix25.load()) {
        sender_.ShiftKey('5', 3, 6);
    } else if (chord == Dots("2356")) {
        if (language == 1 || language == 2) {
            // English opens with Shift+9, Persian (whose layout swaps the
            // parentheses) with Shift+0; both share one open/closed state.
            bool open = m.parenthesisOpen.load() == 0;
            uint8_t key = (open == (language == 1)) ? '9' : '0';
            sender_.ShiftKey(key, 42, open ? 1 : 2);
            m.parenthesisOpen.store(open ? 1 : 0);
        }
    } else if (chord == Dots("256")) {
        sender_.PlainKey(VK_OEM_PERIOD, 48, 0);
    } else if (chord == Dots("6") && language == 2) {
        sender_.ShiftKey('F', 33, 2);
    } else if (m.numberMode.load()) {
        if ((row = MainRow(chord)) && row->digitKey != 0) {
            sender_.PlainKey(row->digitKey, row->cell, 3);
        }
    } else if (language == 1) {
        if (chord == Dots("6")) {
            // The capital sign: none, then the next letter, then every letter, then none again.
            if (m.capitalLock.load()) {
                m.capitalLock.store(0);
            } else if (m.capitalNext.load()) {
                m.capitalNext.store(0);
                m.capitalLock.store(1);
            } else {
                m.capitalNext.store(1);
            }
        } else if ((row = MainRow(chord))) {
            if (IsLetter(row->english)) {
                Letter(row->english, row->cell);
            } else {
                sender_.Send(row->english, row->cell);
            }
        }
    } else if ((row = MainRow(chord))) {
        sender_.Send(EntryFor(*row, language), row->cell);
    }

    if (!setPrefix5) {
        m.prefix5.store(0);
    }
    if (!setPrefix25 && !keepPrefix25) {
        m.prefix25.store(0);
    }
    if (!setPrefix56) {
        m.prefix56.store(0);
    }
}

} // namespace tavu
