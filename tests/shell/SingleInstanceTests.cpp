#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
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

    // Waits (up to 5 s) for the first start's answer on a later start's connection.
    static std::optional<bool> answerOn(int connection) {
        pollfd watched{connection, POLLIN, 0};
        if (::poll(&watched, 1, 5000) != 1) return std::nullopt;
        return SingleInstance::wasTakenIn(connection);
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
        const int told = later.tellFirst();
        const int toldAgain = later.tellFirst();
        EXPECT_GE(told, 0);
        EXPECT_GE(toldAgain, 0);
        EXPECT_EQ(SingleInstance::wasTakenIn(told), std::nullopt) << "answered before the first took it in";
        ASSERT_TRUE(reached(first));
        EXPECT_EQ(first.takeLaterStarts(), 2);
        EXPECT_EQ(first.takeLaterStarts(), 0);
        EXPECT_EQ(answerOn(told), std::optional<bool>(true));
        EXPECT_EQ(answerOn(toldAgain), std::optional<bool>(true));
        ::close(told);
        ::close(toldAgain);
    }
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
    const int told = SingleInstance(folder).tellFirst();
    EXPECT_GE(told, 0);
    ASSERT_TRUE(reached(next));
    EXPECT_EQ(next.takeLaterStarts(), 1);
    EXPECT_EQ(answerOn(told), std::optional<bool>(true));
    ::close(told);
}

// A later start that reached a first one which then quits before taking it in is told so, and
// claiming again it is the first: it is never left believing that a start which goes shows its window.
TEST_F(SingleInstanceTest, ALaterStartThatAFirstOneGivesUpUnansweredBecomesTheFirst) {
    SingleInstance first(folder);
    ASSERT_TRUE(first.isFirst());
    const SingleInstance later(folder);
    ASSERT_FALSE(later.isFirst());
    const int told = later.tellFirst();
    ASSERT_GE(told, 0);

    first.giveUp();
    EXPECT_LT(first.socket(), 0);
    EXPECT_EQ(answerOn(told), std::optional<bool>(false));
    ::close(told);
    EXPECT_EQ(modeOf(folder + "/socket"), 0u) << "the socket of a start that gave up is still there";

    SingleInstance again(folder);
    ASSERT_TRUE(again.isFirst()) << "the lock of a start that gave up is still held";
    ASSERT_GE(again.socket(), 0);
    const int next = SingleInstance(folder).tellFirst();
    ASSERT_GE(next, 0);
    ASSERT_TRUE(reached(again));
    EXPECT_EQ(again.takeLaterStarts(), 1);
    EXPECT_EQ(answerOn(next), std::optional<bool>(true));
    ::close(next);
}

// A later start that found the lock held just before the first one gave up reaches nothing there,
// so never takes a quitting start for a running one, and the next claim is the first.
TEST_F(SingleInstanceTest, AStartThatGaveUpIsReachedNoMoreAndTheNextClaimIsTheFirst) {
    SingleInstance first(folder);
    ASSERT_TRUE(first.isFirst());
    const SingleInstance later(folder);
    ASSERT_FALSE(later.isFirst());
    first.giveUp();
    const int told = later.tellFirst();
    EXPECT_LT(told, 0);
    if (told >= 0) ::close(told);
    const SingleInstance next(folder);
    EXPECT_TRUE(next.isFirst());
    EXPECT_GE(next.socket(), 0);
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
