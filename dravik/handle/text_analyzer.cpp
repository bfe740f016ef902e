#include "dravik/handle/text_analyzer.h"

#include <cstdio>
#include <future>
#include <system_error>

#include "dravik/shared/resources/resource_set.h"
#include "dravik/stages/correction/correction_stage.h"
#include "dravik/stages/ezafe/genitive_detector.h"
#include "dravik/stages/letters/letters_stage.h"
#include "dravik/stages/morphology/morphology_stage.h"
#include "dravik/stages/prosody/driver/process_dsp.h"
#include "dravik/stages/prosody/phones/phone_string_reader.h"
#include "dravik/stages/search/lexicon_search_stage.h"
#include "dravik/stages/search/lexicon_stage.h"
#include "dravik/stages/templates/punctuation_table_readings.h"
#include "dravik/stages/tokens/token_detector.h"

void CTextAnalyzer::Create(const std::wstring& settingsPath, uint32_t lexiconFlags, int32_t voiceIndex,
                           uint32_t pipelineFlags, int32_t mode) {
    settings = std::make_unique<Dravik::CSettings>();
    settings->Load(settingsPath);
    settings->lexiconFlags = lexiconFlags;
    settings->pipelineFlags = pipelineFlags;
    settings->hostMode = mode;
    settings->unknownPhones = nsDSP::UnknownPhones;

    logger = std::make_unique<CLogger>(settings->logPath);
    // The log is for the developer: one that cannot be had never stops speech.
    try {
        logger->InitLogger();
    } catch (const Dravik::CError& e) {
        std::fprintf(stderr, "dravik: %s The library runs without a log.\n", e.what());
    }

    auto resourceSet = std::make_unique<Dravik::CResourceSet>(Dravik::ResourcePaths::From(*settings), logger.get());
    Dravik::CResourceSet& loaded = *resourceSet;
    resources = std::move(resourceSet);
    loaded.settings = settings.get();
    loaded.LoadCharMapAndLetters();
    // The lexicon, the longest of the loads, reads here while the other
    // files and the stages that need nothing of it load on a thread beside
    // it. Of two failures, the lexicon's is reported, as when they loaded in
    // turn after it.
    auto loadRest = [&] {
        loaded.LoadDelimiterTokens();
        tokens = Dravik::CTokenDetector::Make(loaded, logger.get(), settings.get());
        letters = Dravik::CLettersStage::Make(loaded, logger.get(), settings.get());
        templates = Dravik::MakeTemplatesDetection(loaded, logger.get(), settings.get());
        morphology = Dravik::CMorphologyStage::Make(logger.get(), settings.get());
        correction = Dravik::CCorrectionStage::Make(letters.get(), logger.get(), settings.get());
        genitive = Dravik::CGenitiveDetector::Make(logger.get(), settings.get());
        prosody = std::make_unique<nsDSP::CProcessDSP>(settings->GetProsodyFolders(), logger.get(), voiceIndex,
                                                       (pipelineFlags & DRAVIK_PIPELINE_PROSODY) != 0);
    };
    std::future<void> rest;
    try {
        rest = std::async(std::launch::async, loadRest);
    } catch (const std::system_error&) {
        rest = std::async(std::launch::deferred, loadRest); // no thread: the rest loads after the lexicon
    }
    loaded.LoadLexicon(); // on a failure, the future's end waits for the rest
    rest.get();
    lexicon = std::make_unique<CLexiconStage>(loaded.LexiconService().Engine());
    lexiconSearch = Dravik::CLexiconSearchStage::Make(loaded, logger.get(), settings.get());

    resources->ReleaseDocuments();
}

void CTextAnalyzer::Destroy() {
    prosody.reset();
    genitive.reset();
    correction.reset();
    morphology.reset();
    lexiconSearch.reset();
    lexicon.reset();
    templates.reset();
    letters.reset();
    tokens.reset();
    resources.reset();
    logger.reset();
    settings.reset();
}
