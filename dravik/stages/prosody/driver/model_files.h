#pragma once
// Where each voice's model files are. The folder list's first entry is the
// base folder, every later entry a voice folder (entry n is voice slot n - 1);
// a slot keeps the path of each file that exists, and a file its slot lacks is
// taken from slot 0.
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
    // Entry k of slot, or slot 0's when slot has none; empty when neither has it.
    // A slot outside 0 to 9 reads as slot 0.
    std::wstring PathOf(int32_t slot, size_t entry) const;
    std::wstring Path(size_t entry) const { return PathOf(voiceSlot, entry); }
    static bool IsValidSlot(int32_t slot) { return slot >= 0 && slot < kSlotCount; }

    std::wstring baseFolder;
    std::wstring logPath;
    std::array<std::array<std::wstring, kEntryCount>, kSlotCount> slots;
    int32_t voiceSlot = 0;
};

} // namespace nsDSP
