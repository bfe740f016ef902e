#include "dravik/stages/prosody/driver/model_files.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "platform/files/input_file.h"
#include "platform/text/utf.h"

namespace nsDSP {

const char* const CModelFiles::kNames[kEntryCount] = {
    "Duration1.mdl", "Duration2.mdl", "Duration.dat", "Break.mdl",    "Break.dat",    "F01.mdl",
    "F02.mdl",       "F03.mdl",       "F04.mdl",      "F05.mdl",      "F06.mdl",      "F07.mdl",
    "F08.mdl",       "F09.mdl",       "F10.mdl",      "Intesity.mdl", "Intesity.dat", "Global.dat",
};

namespace {

bool IsFolder(const std::wstring& path) {
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::path(kel::text::WideToUtf8(path)), ec);
}

} // namespace

void CModelFiles::Fill(const std::vector<std::wstring>& folders) {
    for (auto& slot : slots) slot.fill(std::wstring());
    for (auto& slot : problems) slot.fill(std::string());
    this->folders.fill(std::wstring());
    baseFolder = folders.empty() ? std::wstring() : folders[0];
    logPath = baseFolder + L"DSPLogger.txt";
    for (size_t n = 1; n < folders.size() && n <= static_cast<size_t>(kSlotCount); ++n) {
        std::wstring folder = folders[n];
        if (folder.empty()) continue;
        if (folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
        this->folders[n - 1] = folder;
        const bool there = IsFolder(folder);
        for (size_t k = 0; k < kEntryCount; ++k) {
            std::wstring path = folder + kel::text::Utf8ToWide(kNames[k]);
            // Opened as its reader will open it: a FIFO or a folder is no model file.
            kel::files::InputFile why;
            const int fd = kel::files::OpenInputFile(kel::text::WideToUtf8(path), UINT64_MAX, why);
            if (fd >= 0) {
                ::close(fd);
                slots[n - 1][k] = std::move(path);
            } else if (there || why.status == kel::files::ReadStatus::Refused) {
                problems[n - 1][k] = why.problem;
            }
        }
    }
}

std::wstring CModelFiles::PathOf(int32_t slot, size_t entry) const {
    if (entry >= kEntryCount) return {};
    if (!IsValidSlot(slot)) slot = 0;
    const std::wstring& own = slots[static_cast<size_t>(slot)][entry];
    return own.empty() ? slots[0][entry] : own;
}

CModelFiles::Unread CModelFiles::UnreadOf(int32_t slot, size_t entry) const {
    if (entry >= kEntryCount) return {};
    if (!IsValidSlot(slot)) slot = 0;
    auto s = static_cast<size_t>(slot);
    // A slot without a folder of its own runs on slot 0's files.
    if (folders[s].empty()) s = 0;
    if (problems[s][entry].empty()) return {};
    return {folders[s] + kel::text::Utf8ToWide(kNames[entry]), problems[s][entry]};
}

} // namespace nsDSP
