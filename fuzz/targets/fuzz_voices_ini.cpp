// voices.ini through CIni: any file gives the engine's and the settings
// program's values (defaults where it says nothing usable), every text field
// ends inside its buffer, and what the settings program writes back reads
// back the same.
#include <cwchar>

#include "engines/settings/general_settings.h"
#include "engines/settings/ini.h"
#include "engines/settings/program_settings.h"
#include "engines/settings/voice_settings.h"
#include "fuzz/targets/fuzz_support.h"

namespace {

bool Terminated(const wchar_t* text, size_t capacity) { return wmemchr(text, L'\0', capacity) != nullptr; }

bool SameVoices(const ProgramSettings& a, const ProgramSettings& b) {
    if (a.voices.size() != b.voices.size()) return false;
    for (size_t i = 0; i < a.voices.size(); ++i) {
        const VoiceEntry& x = a.voices[i];
        const VoiceEntry& y = b.voices[i];
        if (std::wcscmp(x.enName, y.enName) != 0 || x.pitch != y.pitch || x.volume != y.volume || x.rate != y.rate ||
            x.foreignVoice != y.foreignVoice || x.foreignRate != y.foreignRate || x.section != y.section)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring path = fuzz::Wide(fuzz::WriteInput("voices.ini", data, size));
    CIni ini;
    ini.SetFilePath(path.c_str());

    GeneralSettings general;
    kel::ini::ReadGeneralSettings(ini, general);
    fuzz::Expect(general.espeakDir.size() < kel::ini::kEspeakDirChars, "espeakdir longer than its buffer");
    kel::ini::ReadLanguageId(ini);
    for (const wchar_t* token : {L"Kelmoro3-Dalo", L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tokens\\kelmoro3-feru", L"", L"x"}) {
        VoiceSettings voice;
        kel::ini::ReadVoiceSettings(ini, token, voice);
        fuzz::Expect(Terminated(voice.enName, kel::ini::kNameChars), "en-name not terminated inside its buffer");
    }

    ProgramSettings read;
    kel::ini::ReadProgramSettings(ini, read);
    for (const VoiceEntry& v : read.voices)
        fuzz::Expect(Terminated(v.enName, kel::ini::kNameChars), "a voice's name not terminated inside its buffer");
    // Each write reads and rewrites the whole file, so only every fourth input is written back.
    if (size % 4 != 0) return 0;
    kel::ini::WriteProgramSettings(ini, read);
    ProgramSettings again;
    kel::ini::ReadProgramSettings(ini, again);
    fuzz::Expect(static_cast<const GeneralSettings&>(again) == static_cast<const GeneralSettings&>(read),
                 "the general settings read back differently after they were written");
    fuzz::Expect(SameVoices(read, again), "the voices read back differently after they were written");
    return 0;
}
