#pragma once
// The flags the engine hands to the text-analysis library's Load, from the
// voice's name and the reading options of voices.ini.
#include <cstdint>

struct VoiceSettings;

namespace sembrel {

// Host mode: 2 under "nvda.exe" or "ttsapp.exe", 1 under "jfw.exe" or
// "fsSynth32.exe" (tested last, so it wins), else 0.
int32_t DecideHostMode();

// "Dalo" 0, "Feru" 1, "ESpeak" 2 (exact, case-sensitive), any other name 0.
// A voice named "ESpeak" that does not speak through eSpeak (its data folder
// is not valid) is spoken by MBROLA and so gets the diphone index 0: the
// eSpeak index would give it phoneme text MBROLA cannot read.
int32_t VoiceIndexFor(const wchar_t* enName, bool espeakMode);
// Bit 0 the colloquial word list, bit 1 the Arabic word list.
uint32_t LexiconFlagsFor(const VoiceSettings& settings);
// The pipeline flags for "systemmode" at the voice's start (reload false)
// or after a change of voices.ini (reload true).
uint32_t PipelineFlagsFor(int32_t systemMode, int32_t voiceIndex, bool reload);

} // namespace sembrel
