#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/shell/SingleInstance.h"

namespace torvane {
namespace {

// A folder of the test's own in /tmp, and the instance folder to be made in it.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/torvane-instance-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        parent = pattern;
        folder = parent + "/torvane";
    }
    void TearDown() override { std::system(("rm -rf '" + parent + "'").c_str()); }

    static mode_t modeOf(const std::string& path) {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
    }
    // Waits (up to 5 s) for a later start to reach the first one's socket.
    static bool reached(const SingleInstance& first) {
        pollfd watched{first.socket(), POLLIN, 0};
        return ::poll(&watched, 1, 5000) == 1;
    }

    std::string parent;
    std::string folder;
};

TEST_F(SingleInstanceTest, LaterStartsFindTheFirstAndTellItInAFolderOnlyTheUserMayEnter) {
    SingleInstance first(folder);
    ASSERT_TRUE(first.isFirst());
    ASSERT_GE(first.socket(), 0);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder + "/socket"), 0600u);
    EXPECT_EQ(first.takeLaterStarts(), 0);
    {
        const SingleInstance later(folder);
        EXPECT_FALSE(later.isFirst());
        EXPECT_LT(later.socket(), 0);
        EXPECT_TRUE(later.tellFirst());
        EXPECT_TRUE(later.tellFirst());
    }
    ASSERT_TRUE(reached(first));
    EXPECT_EQ(first.takeLaterStarts(), 2);
    EXPECT_EQ(first.takeLaterStarts(), 0);
}

// A start that was killed leaves its socket behind; the lock goes with the process.
TEST_F(SingleInstanceTest, TheNextStartAfterAKilledOneIsTheFirstAndIsReached) {
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        const SingleInstance first(folder);
        ::_exit(first.isFirst() && first.socket() >= 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(modeOf(folder + "/socket"), 0600u) << "the killed start's socket is still there";

    SingleInstance next(folder);
    ASSERT_TRUE(next.isFirst());
    ASSERT_GE(next.socket(), 0);
    EXPECT_TRUE(SingleInstance(folder).tellFirst());
    ASSERT_TRUE(reached(next));
    EXPECT_EQ(next.takeLaterStarts(), 1);
}

TEST_F(SingleInstanceTest, AFolderOthersMayEnterIsLeftAloneAndEveryStartCountsAsTheFirst) {
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    const SingleInstance first(folder);
    const SingleInstance second(folder);
    EXPECT_TRUE(first.isFirst());
    EXPECT_TRUE(second.isFirst());
    EXPECT_LT(first.socket(), 0);
    EXPECT_EQ(modeOf(folder + "/socket"), 0u);
    EXPECT_EQ(modeOf(folder + "/lock"), 0u);
}

} // namespace
} // namespace torvane
