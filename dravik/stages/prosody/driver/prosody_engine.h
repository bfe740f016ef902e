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
};

} // namespace nsDSP
