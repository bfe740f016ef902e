// The part-of-speech model: any file loads or is refused with a thrown text,
// every look-up of a loaded model stays inside its tables, and a model that
// refused a file loads the shipped model afterwards.
#include <memory>

#include "dravik/shared/error/error.h"
#include "dravik/stages/correction/tagging/pos_model.h"
#include "dravik/stages/correction/tagging/pos_tags.h"
#include "fuzz/targets/fuzz_support.h"

namespace {

std::wstring g_good;

double Probe(const Dravik::CPosModel& model) {
    double sum = 0;
    for (const char* tag : Dravik::PosTagTable) sum += model.GetTagIndex(tag);
    for (int a = -1; a <= Dravik::kPosTagCount; ++a) {
        sum += model.GetSingleLogProb(a);
        for (int b = -1; b <= Dravik::kPosTagCount; ++b) {
            sum += model.GetBigramLogProb(a, b);
            for (int c = -1; c <= Dravik::kPosTagCount; c += 4) sum += model.GetTrigramLogProb(a, b, c);
        }
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_good = fuzz::Wide(fuzz::Shipped("pos.model"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring path = fuzz::Wide(fuzz::WriteInput("pos.model", data, size));
    auto model = std::make_unique<Dravik::CPosModel>();
    try {
        model->LoadModel(path);
        Probe(*model);
    } catch (const Dravik::CError&) {
        fuzz::Expect(!model->IsLoaded(), "a refused model counts as loaded");
        model->LoadModel(g_good);
        fuzz::Expect(model->IsLoaded(), "the shipped model does not load after another file");
        Probe(*model);
    }
    return 0;
}
