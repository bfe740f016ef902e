#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/win/change_notification.h"
#include "platform/win/descriptor_event.h"
#include "platform/win/event.h"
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
    dir.Write("a.txt", "22");    // a write is not a name change
    dir.Write("sub/b.txt", "1"); // below the folder, which is not watched here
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

// A descriptor event set from another thread ends a wait on a change
// notification at once; the lowest signalled index answers.
TEST(ChangeNotificationTest, ADescriptorEventEndsAWaitForChangesAtOnce) {
    using Clock = std::chrono::steady_clock;
    kel::testing::ScratchDir dir {"notify-wake"};
    HANDLE change = FindFirstChangeNotificationW(dir.Folder().c_str(), TRUE, kFilter);
    ASSERT_NE(change, INVALID_HANDLE_VALUE);
    kel::win::DescriptorEvent wake;
    ASSERT_TRUE(wake.IsValid());
    HANDLE both[] = {wake.Handle(), change};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 30), WAIT_TIMEOUT);

    const auto start = Clock::now();
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        wake.Set();
    });
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 10000), WAIT_OBJECT_0);
    setter.join();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(WaitForSingleObject(wake.Handle(), 0), WAIT_OBJECT_0) << "it stays set";

    dir.Write("a.dict", "x");
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0) << "the lower index wins";
    wake.Reset();
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);

    // Only waiting for any one, and only objects with a descriptor.
    kel::win::Event plain {true, true};
    HANDLE mixed[] = {change, plain.Handle()};
    EXPECT_EQ(WaitForMultipleObjects(2, mixed, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(FindCloseChangeNotification(change));
}

} // namespace
