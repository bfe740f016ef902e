#include <gtest/gtest.h>

#include <vector>

#include "platform/win/message_box.h"

TEST(MessageBox, ReturnsAtOnceAndReachesTheSink) {
    std::vector<kel::win::ShownMessage> shown;
    auto old = kel::win::SetMessageSink([&](const kel::win::ShownMessage& m) { shown.push_back(m); });
    EXPECT_EQ(MessageBoxW(nullptr, L"Can not load idn.", nullptr, MB_OK), IDOK);
    EXPECT_EQ(MessageBoxW(nullptr, L"Exit?", L"Ormandel", MB_YESNO | MB_ICONWARNING), IDYES);
    kel::win::SetMessageSink(old);
    MessageBoxW(nullptr, L"not recorded", L"x", MB_OK);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, L"Can not load idn.");
    EXPECT_EQ(shown[0].caption, L"Error");
    EXPECT_EQ(shown[1].caption, L"Ormandel");
    EXPECT_EQ(shown[1].type, MB_YESNO | MB_ICONWARNING);
}
