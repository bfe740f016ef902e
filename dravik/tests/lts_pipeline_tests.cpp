#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "dravik/dravik.h"
#include "dravik/driver/one_text.h"
#include "dravik/handle/text_analyzer.h"
#include "dravik/shared/pipeline/stage_interfaces.h"
#include "dravik/tests/dravik_fixture.h"
#include "platform/text/utf.h"

namespace {

// Leaves the phones as the correction pass made them.
class KeepPhones : public IProsodyStage {
public:
    void Process(CProcessText&, int32_t) override {}
    int32_t GetVoiceIndex() const override { return 0; }
    void Reload(int32_t, bool) override {}
};

// The phones the correction pass gives a word the lexicon does not know.
std::string PhonesOf(CTextAnalyzer* handle, const std::wstring& word) {
    handle->prosody = std::make_unique<KeepPhones>();
    std::string phones;
    AnalyseOneText(handle, word, [&](const TextFragment& fragment) {
        if (fragment.words && fragment.words->phones) phones = fragment.words->phones;
    });
    return phones;
}

TEST(LetterToSoundPipeline, PipelineBitZeroReadsUnknownWordsWithTheModel) {
    dravik_test::DravikFolder folder("lts-pipeline");
    // The fixture model reads each consonant bare; the spelling rules put "a" between consonants.
    const struct {
        uint32_t flags;
        const char* phones;
    } cases[] = {{DRAVIK_PIPELINE_LTS, "mard"}, {0, "marad"}};
    for (const auto& c : cases) {
        CTextAnalyzer* handle = Load(folder.settingsPath.c_str(), 0, 0, c.flags, 0);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(PhonesOf(handle, L"مرد"), c.phones) << c.flags;
        Unload(handle);
    }
}

TEST(LetterToSoundPipeline, WithoutTheModelFileBitZeroStopsLoad) {
    dravik_test::DravikFolder folder("lts-missing");
    std::filesystem::remove(folder.dir.Path() / "install" / "lts.model");
    EXPECT_EQ(Load(folder.settingsPath.c_str(), 0, 0, DRAVIK_PIPELINE_LTS, 0), nullptr);
    const std::wstring log = kel::text::Utf16LeBytesToWide(folder.LogBytes());
    // Named with its file, as on stderr.
    EXPECT_NE(log.find(L"Load: " + folder.InstallFolder() +
                       L"lts.model: Error(CProbabilityLTS::DecryptModelFile): path of model file wasn't correct."),
              std::wstring::npos);
    // Without bit 0 the model is not needed.
    CTextAnalyzer* handle = Load(folder.settingsPath.c_str(), 0, 0, 0, 0);
    EXPECT_NE(handle, nullptr);
    if (handle) Unload(handle);
}

} // namespace
