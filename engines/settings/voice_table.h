#pragma once
// The table of installed voices: one folder per voice under the engine's
// "voices/" folder, each described by its voice.ini (section "voice"). The
// engine's start-up and the set-up's registration read it here; the build
// reads the same files (cmake/KelmoroVoices.cmake).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kel::voices {

enum class VoiceKind { Diphone, Espeak };

struct VoiceFolder {
    std::wstring folder; // the voice's folder, ending in '/'
    std::wstring name;   // its voices.ini "en-name"
    std::wstring token;  // the key of its SAPI voice token
    std::wstring gender; // the token's "Gender" attribute
    int32_t index = 0;   // the text analysis's voice index
    VoiceKind kind = VoiceKind::Diphone;
    std::wstring mbrola;   // the MBROLA database the token's "Voice" names
    std::wstring database; // the file of the folder libmbrola opens for it

    std::wstring DatabasePath() const { return folder + database; }
};

class VoiceTable {
public:
    // The voices under engineFolder (ending in '/') + "voices/", in the order
    // of their folder names. A folder whose voice.ini is missing or lacks a
    // key, or holds a wrong value, is left out; Problems() names its file and
    // each key with its value and what it may be.
    static VoiceTable Read(const std::wstring& engineFolder);

    const std::vector<VoiceFolder>& Voices() const { return voices_; }
    const std::vector<std::string>& Problems() const { return problems_; }
    // Exact, case-sensitive; null when no voice has it.
    const VoiceFolder* FindByName(std::wstring_view name) const;
    const VoiceFolder* FindByMbrola(std::wstring_view database) const;
    // The voice of a token id: its last part (after the last backslash),
    // letters A to Z compared without regard to case, as voices.ini's
    // "token-id" is matched; null when no voice has it.
    const VoiceFolder* FindByToken(std::wstring_view tokenId) const;
    // The voice with the analysis's voice index, null when none has it.
    const VoiceFolder* FindByIndex(int32_t index) const;

private:
    std::vector<VoiceFolder> voices_;
    std::vector<std::string> problems_;
};

} // namespace kel::voices
