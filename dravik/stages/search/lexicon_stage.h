#pragma once
// The handle's way to the lexicon engine for the exports: ReloadUserDictionary
// rebuilds the engine's user tree. The engine belongs to the resource set's
// lexicon service; the stage only points at it.
#include "dravik/shared/pipeline/stage_interfaces.h"

class CLexiconEngine;

class CLexiconStage : public ILexiconStage {
public:
    explicit CLexiconStage(CLexiconEngine* engine) : engine_(engine) {}

    void ReloadUserDictionary(const std::wstring& userPath, bool addFormsWithoutJoiner) override;
    CLexiconEngine* Engine() const { return engine_; }

private:
    CLexiconEngine* engine_;
};
