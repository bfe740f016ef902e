// flite's fatal error path ends the program unless a jump buffer is set:
// under the stand-in's, flite giving up fails the call and the host goes on.
#include "platform/eci/flite_error_jump.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <flite/flite.h>

#include <string>

#include "platform/eci/flite_library.h"
#include "platform/eci/flite_synthesizer.h"
#include "platform/eci/synthesizer.h"

namespace kel::eci {
namespace {

TEST(FliteErrorJump, FliteGivingUpFailsTheCallAndFliteGoesOn) {
    std::string error;
    ASSERT_TRUE(OpenFlite(error)) << error;
    // A text read as a list: flite's own fatal error.
    auto stringVal = reinterpret_cast<cst_val* (*)(const char*)>(dlsym(RTLD_DEFAULT, "string_val"));
    auto valCar = reinterpret_cast<const cst_val* (*)(const cst_val*)>(dlsym(RTLD_DEFAULT, "val_car"));
    auto deleteVal = reinterpret_cast<void (*)(cst_val*)>(dlsym(RTLD_DEFAULT, "delete_val"));
    ASSERT_TRUE(stringVal && valCar && deleteVal);
    cst_val* text = stringVal("not a list");
    bool returned = false;
    auto readList = [&] {
        valCar(text);
        returned = true;
    };
    EXPECT_FALSE(UnderFliteErrorJump(readList));
    EXPECT_FALSE(returned);
    deleteVal(text);
    bool ran = false;
    auto fine = [&] { ran = true; };
    EXPECT_TRUE(UnderFliteErrorJump(fine));
    EXPECT_TRUE(ran);

    // English still speaks after it.
    std::unique_ptr<Synthesizer> flite = MakeFliteSynthesizer("cmu_us_kal16");
    ASSERT_TRUE(flite);
    size_t samples = 0;
    AudioSink sink = [&](const short*, int count) {
        samples += static_cast<size_t>(count);
        return true;
    };
    SpokenText spoken;
    spoken.latin1 = "hello world";
    EXPECT_EQ(flite->Speak(spoken, sink, error), SpeakOutcome::Done) << error;
    EXPECT_GT(samples, 8000u);
}

} // namespace
} // namespace kel::eci
