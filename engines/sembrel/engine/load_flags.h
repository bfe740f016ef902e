#pragma once
// The flags the engine hands to the text-analysis library's Load, from the
// voice table and the reading options of voices.ini.
#include <cstdint>

struct VoiceSettings;
namespace kel::voices {
class VoiceTable;
}

namespace sembrel {

// voices.ini's "systemmode".
enum class ReadingMode : int32_t { VeryFast = 0, Fast = 1, Normal = 2, Melodic = 3, Written = 4 };

// The index a voice gets when the table does not know its name: the first
// diphone voice's.
constexpr int32_t kDefaultVoiceIndex = 0;

// The index of the voice of that name in the voice table (exact,
// case-sensitive), kDefaultVoiceIndex for a name the table does not have. The
// eSpeak voice that does not speak through eSpeak (its data folder is not
// valid) is spoken by MBROLA and so gets the default index too: the eSpeak
// index would give it phoneme text MBROLA cannot read.
int32_t VoiceIndexFor(const kel::voices::VoiceTable& voices, const wchar_t* enName, bool espeakMode);
// True when the voice of that name is the eSpeak voice.
bool IsEspeakVoice(const kel::voices::VoiceTable& voices, const wchar_t* enName);
// Bit 0 the colloquial word list, bit 1 the Arabic word list.
uint32_t LexiconFlagsFor(const VoiceSettings& settings);
// The pipeline flags for "systemmode", the same at the voice's start and
// after a change of voices.ini.
uint32_t PipelineFlagsFor(int32_t systemMode, int32_t voiceIndex);

} // namespace sembrel
