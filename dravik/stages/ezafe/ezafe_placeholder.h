#pragma once
// Stand-ins for the stages that are not built yet. Each passes the words on
// unchanged, so the pipeline around it runs end to end; each is replaced by
// the real stage when that is built.
#include "dravik/shared/pipeline/stage_interfaces.h"

class CPlaceholderWordStage : public IWordStage {
public:
    void Run(CProcessText&) override {}
};
