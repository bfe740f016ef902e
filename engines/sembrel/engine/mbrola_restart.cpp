// When the MBROLA program dies or stops answering in the middle of a run, a
// new one speaks the rest of the run: the library starts it at the next
// flush with the ratios the old one had, and the run goes on from the first
// piece whose audio was not read whole. The audio already handed on stays,
// and so the events placed in it. When the new program fails too before a
// single piece was read whole, the request ends and the host is told.
#include <optional>
#include <string>

#include "engines/sembrel/engine/mbrola_route.h"
#include "engines/sembrel/engine/shared_state.h"
#include "engines/sembrel/engine/voice_parameters.h"
#include "engines/sembrel/engine/voice_state.h"

namespace sembrel {

void MbrolaRoute::StartRun(std::vector<std::string_view> pieces) {
    resume_.Start(std::move(pieces), parameters_.TimeRatio() * voiceRate_ / 1000.0);
}

bool MbrolaRoute::SpeakRestAgain() {
    CxMbrola& mbrola = Shared().mbrola;
    const std::string why = mbrola.LastError();
    std::optional<std::vector<std::string_view>> rest = resume_.Failed();
    if (!rest) {
        voice_.stop = true;
        events_.Clear();
        lineQueue_.clear();
        voice_.FailRequest("MBROLA stopped in the middle of the speech, and again when it was started anew (" + why +
                           "); the rest of the text is not spoken");
        return false;
    }
    voice_.log.Write("MBROLA stopped in the middle (" + why + "); a new MBROLA speaks the rest.\r\n");
    if (rest->empty()) return false;
    std::string piece;
    for (std::string_view lines : *rest) mbrola.WriteLine(piece.assign(lines).c_str());
    mbrola.Flush();
    return true;
}

} // namespace sembrel
