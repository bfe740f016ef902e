#pragma once
// Ezafe detection is not built yet: this stand-in passes the words on
// unchanged, so the pipeline around it runs end to end. The real stage
// replaces it here.
#include "dravik/shared/pipeline/stage_interfaces.h"

class CEzafePlaceholder : public IWordStage {
public:
    void Run(CProcessText&) override {}
};
