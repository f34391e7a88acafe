// One game per data directory: a second lock on the same folder is refused while the first lives,
// in this process or another, and is free again once its holder is gone.
#include "app/InstanceLock.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(InstanceLock, ASecondGameOnTheSameFolderIsRefused) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("lock-" + std::to_string(::getpid()));
    const fs::path other = dir / "other";
    fs::remove_all(dir);
    {
        InstanceLock first(dir);
        ASSERT_TRUE(first.held()) << first.message();
        InstanceLock second(dir);
        EXPECT_FALSE(second.held());
        EXPECT_EQ(second.message(), "another game is already running with the data directory " +
                                        dir.string() + "; close it first");
        InstanceLock elsewhere(other);
        EXPECT_TRUE(elsewhere.held()) << elsewhere.message();

        // Another process is refused too.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            InstanceLock again(dir);
            ::_exit(again.held() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The holder is gone: the folder is free.
    InstanceLock later(dir);
    EXPECT_TRUE(later.held()) << later.message();
    fs::remove_all(dir);
}
