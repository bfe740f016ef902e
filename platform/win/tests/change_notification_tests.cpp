#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win/change_notification.h"
#include "platform/win/last_error.h"
#include "testing/scratch_dir.h"

namespace {

constexpr DWORD kFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_ATTRIBUTES |
                          FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

// inotify queues an event before the changing call returns, so a zero wait
// after a change sees it.
TEST(ChangeNotificationTest, SignalsChangesUntilNextIsAsked) {
    kel::testing::ScratchDir dir {"notify"};
    HANDLE h = FindFirstChangeNotificationW(dir.Folder().c_str(), TRUE, kFilter);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);

    dir.Write("voices.ini", "[general]\n");
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0); // stays signalled
    EXPECT_TRUE(FindNextChangeNotification(h));
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);

    // A folder made after the watch began is watched too.
    std::filesystem::create_directory(dir.Path() / "dicts");
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(FindNextChangeNotification(h));
    dir.Write("dicts/user.dict", "x");
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(FindNextChangeNotification(h));

    // A change between the signal and the next request signals again at once.
    dir.Write("voices.ini", "[general]\ndigits=1\n");
    EXPECT_TRUE(FindNextChangeNotification(h));
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(FindCloseChangeNotification(h));
}

TEST(ChangeNotificationTest, FilterAndSubtreeDecideWhatCounts) {
    kel::testing::ScratchDir dir {"notify-filter"};
    std::filesystem::create_directory(dir.Path() / "sub");
    dir.Write("a.txt", "1");
    HANDLE h = FindFirstChangeNotificationW(dir.Folder().c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    dir.Write("a.txt", "22");       // a write is not a name change
    dir.Write("sub/b.txt", "1");    // below the folder, which is not watched here
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
    std::filesystem::rename(dir.Path() / "a.txt", dir.Path() / "c.txt");
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(FindCloseChangeNotification(h));
}

TEST(ChangeNotificationTest, MissingFolderAndBadHandlesFail) {
    SetLastError(0);
    EXPECT_EQ(FindFirstChangeNotificationW(L"/nonexistent/kelmoro", TRUE, kFilter), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(FindNextChangeNotification(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(FindCloseChangeNotification(nullptr));
}

} // namespace
