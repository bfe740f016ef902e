#include "engines/settings/voice_table.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engines/settings/ini.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"
#include "platform/win/profile_cache.h"

namespace kel::voices {
namespace {

constexpr const wchar_t* kSection = L"voice";
constexpr DWORD kValueChars = 260;

std::wstring Value(const CIni& ini, const wchar_t* key) {
    wchar_t value[kValueChars] = {};
    ini.ReadText(kSection, key, value, kValueChars, L"");
    return value;
}

} // namespace

VoiceTable VoiceTable::Read(const std::wstring& engineFolder) {
    namespace fs = std::filesystem;
    VoiceTable table;
    const fs::path root = fs::path(text::WideToUtf8(engineFolder)) / "voices";
    std::error_code ec;
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) folders.push_back(it->path());
    if (ec) table.problems_.push_back("cannot list " + root.string() + ": " + ec.message());
    std::sort(folders.begin(), folders.end());

    // One reading of each descriptor for all its values.
    const kel::win::ProfileReadScope oneReading;
    for (const fs::path& folder : folders) {
        const fs::path descriptor = folder / "voice.ini";
        if (!fs::is_regular_file(descriptor, ec)) {
            table.problems_.push_back(descriptor.string() + " is missing");
            continue;
        }
        CIni ini;
        ini.SetFilePath(text::Utf8ToWide(descriptor.string()).c_str());
        VoiceFolder voice;
        voice.folder = text::Utf8ToWide(folder.string()) + L"/";
        voice.name = Value(ini, L"name");
        voice.token = Value(ini, L"token");
        voice.gender = Value(ini, L"gender");
        voice.mbrola = Value(ini, L"mbrola");
        voice.database = Value(ini, L"database");
        const std::wstring kind = Value(ini, L"kind");
        const std::optional<int64_t> index = text::ToInteger(text::WideToUtf8(Value(ini, L"index")));
        std::string missing;
        for (auto [key, value] :
             {std::pair {"name", &voice.name}, std::pair {"token", &voice.token}, std::pair {"gender", &voice.gender},
              std::pair {"mbrola", &voice.mbrola}, std::pair {"database", &voice.database}})
            if (value->empty()) missing += std::string(missing.empty() ? "" : ", ") + key;
        if (!index || *index < 0 || *index > 9) missing += std::string(missing.empty() ? "" : ", ") + "index";
        if (kind != L"diphone" && kind != L"espeak") missing += std::string(missing.empty() ? "" : ", ") + "kind";
        if (!missing.empty()) {
            table.problems_.push_back(descriptor.string() + " lacks a usable " + missing);
            continue;
        }
        voice.index = static_cast<int32_t>(*index);
        voice.kind = kind == L"espeak" ? VoiceKind::Espeak : VoiceKind::Diphone;
        table.voices_.push_back(std::move(voice));
    }
    return table;
}

const VoiceFolder* VoiceTable::FindByName(std::wstring_view name) const {
    for (const VoiceFolder& v : voices_)
        if (v.name == name) return &v;
    return nullptr;
}

const VoiceFolder* VoiceTable::FindByMbrola(std::wstring_view database) const {
    for (const VoiceFolder& v : voices_)
        if (v.mbrola == database) return &v;
    return nullptr;
}

} // namespace kel::voices
