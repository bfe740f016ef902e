#pragma once
// The host program a voice speaks in, as far as the engine treats hosts
// differently. The text analysis receives it as its Load mode.
#include <cstdint>

namespace sembrel {

enum class HostMode : int32_t {
    Other = 0,
    // JAWS ("jfw.exe", or its synthesizer host "fsSynth32.exe"): a lone letter
    // followed by a blank is still spelled out.
    Jaws = 1,
    // NVDA ("nvda.exe") or SAPI's sample program ("ttsapp.exe"): the SAPI rate
    // counts in full.
    Nvda = 2,
};

// Decided from the modules loaded in the process; JAWS is tested last and so
// wins when both are there.
HostMode DecideHostMode();

} // namespace sembrel
