#pragma once
// Everything the prosody of one analysis handle owns: the model-file set, the
// voice's settings and phone statistics, the output builder and the
// prediction steps.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dravik/stages/prosody/driver/model_files.h"
#include "dravik/stages/prosody/driver/prosody_prediction.h"
#include "dravik/stages/prosody/output/output_builder.h"
#include "dravik/stages/prosody/settings/prosody_settings.h"

class CLogger;

namespace nsDSP {

class CProsodyEngine {
public:
    CProsodyEngine(CLogger* logger, bool predicted);
    CProsodyEngine(const CProsodyEngine&) = delete;
    CProsodyEngine& operator=(const CProsodyEngine&) = delete;

    // Reads voice slot's Duration.dat and Global.dat, and with predicted
    // prosody its duration and pitch trees, into temporaries and makes them
    // current only when all were read; a failure (a thrown text, among them
    // the tree reader's for a missing tree) leaves the engine as it was.
    void LoadVoice(int32_t slot);

    CLogger* logger; // the handle's; never closed here
    bool predicted;  // the prediction models were asked for at start
    CModelFiles files;
    CProsodySettings settings;
    COutputBuilder output;
    std::unique_ptr<IProsodyPrediction> prediction;

private:
    void Log(const std::wstring& line) const;
    // To the log and stderr: a file the voice lacks is the user's to know.
    void Say(const std::wstring& line) const;
    // The file of entry for the voice in slot: its own, else slot 0's. A
    // file of its own that is refused or missing is named with the reason
    // and what is used instead: slot 0's file, or otherwise when there is
    // none. With no otherwise (a file the voice cannot do without) the
    // voice's own path is returned for its reader to fail on and name.
    std::wstring FileFor(int32_t slot, size_t entry, const wchar_t* otherwise) const;
};

} // namespace nsDSP
