#include "engines/settings/voice_table.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <tuple>

#include "engines/settings/ini.h"
#include "platform/files/input_file.h"
#include "platform/text/ascii_case.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"
#include "platform/win/profile_cache.h"

namespace kel::voices {
namespace {

constexpr const wchar_t* kSection = L"voice";
constexpr DWORD kValueChars = 260;
// The analysis's voice index of the eSpeak voice; the diphone voices have those below it.
constexpr int64_t kEspeakIndex = 2;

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
        CIni ini;
        ini.SetFilePath(text::Utf8ToWide(descriptor.string()).c_str());
        if (const std::string problem = ini.FileProblem(); !problem.empty()) {
            table.problems_.push_back(files::UnreadFileMessage(descriptor.string(), problem));
            continue;
        }
        if (!fs::exists(descriptor, ec)) {
            table.problems_.push_back(descriptor.string() + " is missing");
            continue;
        }
        VoiceFolder voice;
        voice.folder = text::Utf8ToWide(folder.string()) + L"/";
        voice.name = Value(ini, L"name");
        voice.token = Value(ini, L"token");
        voice.gender = Value(ini, L"gender");
        voice.mbrola = Value(ini, L"mbrola");
        voice.database = Value(ini, L"database");
        const std::wstring kind = Value(ini, L"kind"), index = Value(ini, L"index");
        // Each key that is missing or wrong, with its value and what it may be.
        std::string wrong;
        auto add = [&](const std::string& what) { wrong += (wrong.empty() ? "" : "; ") + what; };
        for (auto [key, value, meaning] :
             {std::tuple {"name", &voice.name, "the voice's voices.ini en-name"},
              std::tuple {"token", &voice.token, "the key of its voice token"},
              std::tuple {"gender", &voice.gender, "its token's Gender"},
              std::tuple {"mbrola", &voice.mbrola, "the MBROLA database its token names"},
              std::tuple {"database", &voice.database, "the file of its folder that libmbrola opens"}})
            if (value->empty()) add(std::string(key) + " is missing (" + meaning + ")");
        if (kind != L"diphone" && kind != L"espeak")
            add((kind.empty() ? std::string("kind is missing") : "kind=" + text::WideToUtf8(kind) + " is no kind") +
                " (diphone or espeak)");
        const std::optional<int64_t> number = text::ToInteger(text::WideToUtf8(index));
        // The analysis has prosody for the diphone voices 0 and 1 and the eSpeak forms for 2.
        const bool espeak = kind == L"espeak";
        if (!number || (espeak ? *number != kEspeakIndex : (*number < 0 || *number >= kEspeakIndex)))
            add((index.empty() ? std::string("index is missing")
                               : "index=" + text::WideToUtf8(index) + " is no index") +
                (espeak ? " (the eSpeak voice's index is 2)" : " (a diphone voice's index is 0 or 1)"));
        if (!wrong.empty()) {
            table.problems_.push_back(descriptor.string() + ": " + wrong);
            continue;
        }
        voice.index = static_cast<int32_t>(*number);
        voice.kind = espeak ? VoiceKind::Espeak : VoiceKind::Diphone;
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

const VoiceFolder* VoiceTable::FindByToken(std::wstring_view tokenId) const {
    const size_t slash = tokenId.rfind(L'\\');
    const std::wstring_view key = slash == std::wstring_view::npos ? tokenId : tokenId.substr(slash + 1);
    for (const VoiceFolder& v : voices_)
        if (kel::text::EqualsAsciiNoCase(v.token, key)) return &v;
    return nullptr;
}

const VoiceFolder* VoiceTable::FindByIndex(int32_t index) const {
    for (const VoiceFolder& v : voices_)
        if (v.index == index && v.kind == VoiceKind::Diphone) return &v;
    return nullptr;
}

} // namespace kel::voices
