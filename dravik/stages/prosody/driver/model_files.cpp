#include "dravik/stages/prosody/driver/model_files.h"

#include <filesystem>
#include <system_error>

#include "platform/text/utf.h"

namespace nsDSP {

const char* const CModelFiles::kNames[kEntryCount] = {
    "Duration1.mdl", "Duration2.mdl", "Duration.dat", "Break.mdl",    "Break.dat",    "F01.mdl",
    "F02.mdl",       "F03.mdl",       "F04.mdl",      "F05.mdl",      "F06.mdl",      "F07.mdl",
    "F08.mdl",       "F09.mdl",       "F10.mdl",      "Intesity.mdl", "Intesity.dat", "Global.dat",
};

namespace {

bool IsFile(const std::wstring& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(kel::text::WideToUtf8(path)), ec);
}

} // namespace

void CModelFiles::Fill(const std::vector<std::wstring>& folders) {
    for (auto& slot : slots) slot.fill(std::wstring());
    baseFolder = folders.empty() ? std::wstring() : folders[0];
    logPath = baseFolder + L"DSPLogger.txt";
    for (size_t n = 1; n < folders.size() && n <= static_cast<size_t>(kSlotCount); ++n) {
        std::wstring folder = folders[n];
        if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
        for (size_t k = 0; k < kEntryCount; ++k) {
            std::wstring path = folder + kel::text::Utf8ToWide(kNames[k]);
            if (IsFile(path)) slots[n - 1][k] = std::move(path);
        }
    }
}

std::wstring CModelFiles::PathOf(int32_t slot, size_t entry) const {
    if (entry >= kEntryCount) return {};
    if (!IsValidSlot(slot)) slot = 0;
    const std::wstring& own = slots[static_cast<size_t>(slot)][entry];
    return own.empty() ? slots[0][entry] : own;
}

} // namespace nsDSP
