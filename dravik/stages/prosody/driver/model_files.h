#pragma once
// Where each voice's model files are. The folder list's first entry is the
// base folder, every later entry a voice folder (entry n is voice slot n - 1);
// a slot keeps the path of each file that exists, and a file its slot lacks is
// taken from slot 0. A file there that the file reader refuses (no regular
// file, a link in a loop, no right to read it) is lacked as a missing one is,
// and why is kept for the message that names it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nsDSP {

class CModelFiles {
public:
    static constexpr int32_t kSlotCount = 10;
    static constexpr size_t kEntryCount = 18;
    enum Entry : size_t {
        kDuration1 = 0,
        kDuration2 = 1,
        kDurationData = 2,
        kBreakModel = 3,
        kBreakData = 4,
        kPitchFirst = 5, // F01.mdl; F10.mdl is entry 14
        kPitchLast = 14,
        kIntensityModel = 15,
        kIntensityData = 16,
        kGlobal = 17,
    };
    static const char* const kNames[kEntryCount];

    // Fills the slots from folders; entries past the tenth voice folder are ignored.
    void Fill(const std::vector<std::wstring>& folders);

    // A file the voice of a slot lacks, and why: its own path with the
    // reader's reason (the system's when it is missing from a voice folder
    // that is there), or slot 0's when the slot has no folder of its own.
    struct Unread {
        std::wstring path;
        std::string problem; // empty: nothing to say
    };
    Unread UnreadOf(int32_t slot, size_t entry) const;
    // Entry k of slot, or slot 0's when slot has none; empty when neither has it.
    // A slot outside 0 to 9 reads as slot 0.
    std::wstring PathOf(int32_t slot, size_t entry) const;
    std::wstring Path(size_t entry) const { return PathOf(voiceSlot, entry); }
    static bool IsValidSlot(int32_t slot) { return slot >= 0 && slot < kSlotCount; }

    std::wstring baseFolder;
    std::wstring logPath;
    std::array<std::array<std::wstring, kEntryCount>, kSlotCount> slots;
    // Each slot's folder, ending in a separator; empty when the list names none.
    std::array<std::wstring, kSlotCount> folders;
    // Why each file of a slot is not in it; empty when it is, or when its
    // folder is not there either.
    std::array<std::array<std::string, kEntryCount>, kSlotCount> problems;
    int32_t voiceSlot = 0;
};

} // namespace nsDSP
