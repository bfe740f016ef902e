#include "engines/sembrel/engine/load_flags.h"

#include "dravik/dravik.h"
#include "engines/sembrel/engine/host_mode.h"
#include "engines/settings/voice_settings.h"
#include "engines/settings/voice_table.h"
#include "platform/sapi/host_modules.h"

namespace sembrel {

HostMode DecideHostMode() {
    HostMode mode = HostMode::Other;
    if (kel::sapi::IsAnyModuleLoaded({L"nvda.exe", L"ttsapp.exe"})) mode = HostMode::Nvda;
    if (kel::sapi::IsAnyModuleLoaded({L"jfw.exe", L"fsSynth32.exe"})) mode = HostMode::Jaws;
    return mode;
}

int32_t VoiceIndexFor(const kel::voices::VoiceTable& voices, const wchar_t* enName, bool espeakMode) {
    const kel::voices::VoiceFolder* voice = enName ? voices.FindByName(enName) : nullptr;
    if (!voice || (voice->kind == kel::voices::VoiceKind::Espeak && !espeakMode)) return kDefaultVoiceIndex;
    return voice->index;
}

bool IsEspeakVoice(const kel::voices::VoiceTable& voices, const wchar_t* enName) {
    const kel::voices::VoiceFolder* voice = enName ? voices.FindByName(enName) : nullptr;
    return voice && voice->kind == kel::voices::VoiceKind::Espeak;
}

uint32_t LexiconFlagsFor(const VoiceSettings& s) {
    return (s.loadAmiyane ? DRAVIK_LEXICON_COLLOQUIAL : 0u) | (s.loadArabic ? DRAVIK_LEXICON_ARABIC : 0u);
}

uint32_t PipelineFlagsFor(int32_t systemMode, int32_t voiceIndex) {
    // Letter-to-sound from the voice's start, not only after a reload: a
    // word the lexicon lacks reads the same whatever settings changed since.
    const uint32_t lts = DRAVIK_PIPELINE_LTS;
    switch (static_cast<ReadingMode>(systemMode)) {
    case ReadingMode::VeryFast: return 0;
    case ReadingMode::Fast: return DRAVIK_PIPELINE_GENITIVE;
    case ReadingMode::Normal:
        return voiceIndex == DRAVIK_VOICE_ESPEAK ? DRAVIK_PIPELINE_PROSODY | DRAVIK_PIPELINE_GENITIVE
                                                 : DRAVIK_PIPELINE_GENITIVE | lts;
    case ReadingMode::Melodic: return DRAVIK_PIPELINE_PROSODY | DRAVIK_PIPELINE_GENITIVE | lts;
    case ReadingMode::Written: return DRAVIK_PIPELINE_GENITIVE | DRAVIK_PIPELINE_PRONUNCIATION;
    }
    return 0;
}

} // namespace sembrel
