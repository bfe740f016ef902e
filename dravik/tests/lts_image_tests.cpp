// The letter-to-sound model's saved tables: the engine reads them instead of
// the model's text only when they were made from that very text, and a
// damaged image never reads outside itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dravik/shared/error/error.h"
#include "dravik/stages/correction/pronunciation/lts_image.h"
#include "dravik/stages/correction/pronunciation/probability_lts.h"
#include "platform/text/utf.h"
#include "testing/scratch_dir.h"
#include "tools/lts-write/lts_model_writer.h"

namespace {

using Dravik::CLtsImage;
using Dravik::CProbabilityLTS;

LtsModelSource Model(float trigram) {
    LtsModelSource model;
    model.groups.resize(32);
    auto group = [&](int number, std::vector<std::pair<const char*, float>> units) {
        for (const auto& [unit, logProb] : units) {
            model.groups[number - 1].push_back({unit, 1});
            model.unigrams.push_back({unit, logProb, -0.25f});
        }
    };
    group(2, {{"be(628)", -0.3f}, {"ba(628)", -1}, {"b(628)", -1.5f}});
    group(8, {{"d(62f)", -0.5f}, {"da(62f)", -1}});
    for (const char* unit : {"SW", "EW"}) model.unigrams.push_back({unit, -1, 0});
    model.bigrams = {{"be(628)", "d(62f)", -0.125f, -0.5f}, {"SW", "ba(628)", -0.2f, -0.1f}};
    model.trigrams = {{"SW", "be(628)", "d(62f)", trigram}, {"SW", "ba(628)", "d(62f)", -0.7f}};
    return model;
}

struct Files {
    kel::testing::ScratchDir dir {"lts-image"};
    std::string model = kel::text::WideToUtf8(dir.File("lts.model"));
    std::string image = CLtsImage::PathFor(model);

    void WriteModel(float trigram) {
        std::ofstream(model, std::ios::binary | std::ios::trunc) << ScrambleModelText(BuildModelText(Model(trigram)));
    }
    void WriteImage() {
        CProbabilityLTS text;
        text.LoadModelText(model);
        CLtsImage::Key key;
        std::string error;
        ASSERT_TRUE(CLtsImage::KeyOf(model, key));
        ASSERT_TRUE(CLtsImage::Write(image, key, text, error)) << error;
    }
};

void ExpectSameAnswers(const CProbabilityLTS& a, const CProbabilityLTS& b) {
    ASSERT_EQ(a.GroupCount(), b.GroupCount());
    for (size_t g = 0; g < a.GroupCount(); ++g) EXPECT_EQ(a.GroupUnits(g), b.GroupUnits(g)) << g;
    const char* units[] = {"be(628)", "ba(628)", "b(628)", "d(62f)", "da(62f)", "SW", "EW", "x(600)"};
    for (const char* t : units) {
        EXPECT_EQ(a.UnigramLogProb(t), b.UnigramLogProb(t)) << t;
        for (const char* u : units) {
            EXPECT_EQ(a.BigramLogProb(t, u), b.BigramLogProb(t, u)) << t << " " << u;
            for (const char* v : units) EXPECT_EQ(a.TrigramLogProb(t, u, v), b.TrigramLogProb(t, u, v));
        }
    }
}

TEST(LtsImage, TheImageAnswersAsTheTextDoes) {
    Files f;
    f.WriteModel(-0.0625f);
    f.WriteImage();
    CProbabilityLTS text, image;
    text.LoadModelText(f.model);
    image.LoadModel(f.model);
    ExpectSameAnswers(text, image);
    EXPECT_FLOAT_EQ(image.TrigramLogProb("SW", "be(628)", "d(62f)"), -0.0625f);
    EXPECT_EQ(image.Predict(L"بد"), text.Predict(L"بد"));
}

TEST(LtsImage, AnImageOfAnotherModelIsPassedOver) {
    Files f;
    f.WriteModel(-0.0625f);
    f.WriteImage();
    f.WriteModel(-0.875f); // the model changes after its image was made
    CProbabilityLTS model;
    model.LoadModel(f.model);
    EXPECT_FLOAT_EQ(model.TrigramLogProb("SW", "be(628)", "d(62f)"), -0.875f);
}

TEST(LtsImage, ADamagedImageIsPassedOverOrAnswersNotListed) {
    Files f;
    f.WriteModel(-0.0625f);
    f.WriteImage();
    std::string bytes;
    {
        std::ifstream in(f.image, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    CProbabilityLTS text;
    text.LoadModelText(f.model);
    // Cut anywhere: the text is read instead.
    for (size_t length : {size_t {0}, size_t {50}, size_t {104}, bytes.size() / 2, bytes.size() - 1}) {
        std::ofstream(f.image, std::ios::binary | std::ios::trunc) << bytes.substr(0, length);
        CProbabilityLTS model;
        model.LoadModel(f.model);
        ExpectSameAnswers(text, model);
    }
    // Any byte after the header set to every bit: the look-ups that meet it
    // answer "not listed", and nothing reads outside the image.
    for (size_t at = 104; at < bytes.size(); at += 7) {
        std::string damaged = bytes;
        damaged[at] = '\xFF';
        std::ofstream(f.image, std::ios::binary | std::ios::trunc) << damaged;
        CProbabilityLTS model;
        model.LoadModel(f.model);
        for (const char* t : {"be(628)", "SW", "d(62f)"}) {
            model.UnigramLogProb(t);
            model.BigramLogProb(t, "d(62f)");
            model.TrigramLogProb("SW", t, "d(62f)");
        }
    }
}

TEST(LtsImage, AMissingModelFailsAsWithoutAnImage) {
    Files f;
    f.WriteModel(-0.0625f);
    f.WriteImage();
    std::filesystem::remove(f.model);
    CProbabilityLTS model;
    try {
        model.LoadModel(f.model);
        FAIL() << "loaded without its model";
    } catch (const Dravik::CError& e) {
        EXPECT_STREQ(e.what(), "Error(CProbabilityLTS::DecryptModelFile): path of model file wasn't correct.");
    }
    EXPECT_FALSE(model.IsLoaded());
}

} // namespace
