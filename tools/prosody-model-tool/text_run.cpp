#include "tools/prosody-model-tool/text_run.h"

#include <stdexcept>

#include "dravik/driver/one_text.h"
#include "dravik/handle/text_analyzer.h"
#include "dravik/stages/prosody/driver/process_dsp.h"
#include "platform/text/utf.h"

namespace prosody_models {
namespace {

int32_t OnSentence(CTextAnalyzer* handle, TextFragment* first, TextFragment*, void* context) {
    const auto& endOfSentence = *static_cast<const std::function<void()>*>(context);
    if (endOfSentence) endOfSentence();
    TextFragment* head = first;
    ClearWords(handle, &head);
    return 0;
}

} // namespace

TextRun::TextRun(const std::string& settings, int voice, uint32_t pipeline) {
    const std::wstring path = kel::text::Utf8ToWide(settings);
    handle_ = Load(path.c_str(), 0, voice, pipeline, 0);
    if (!handle_) throw std::runtime_error("the library could not load " + settings);
    // Most marks are pauses, as a newly installed voice reads them.
    SetOptions(handle_, DRAVIK_OPTION_PUNCTUATION_MODE, 0);
}

TextRun::~TextRun() { Unload(handle_); }

nsDSP::CProcessDSP* TextRun::Prosody() { return dynamic_cast<nsDSP::CProcessDSP*>(handle_->prosody.get()); }

void TextRun::Analyse(const std::string& text, const std::function<void()>& endOfSentence) {
    RegisterCallback(handle_, &OnSentence, const_cast<std::function<void()>*>(&endOfSentence));
    AnalyseOneText(handle_, kel::text::Utf8ToWide(text));
    RegisterCallback(handle_, nullptr, nullptr);
}

} // namespace prosody_models
