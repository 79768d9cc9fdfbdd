/*
 * Checks the atomic file functions against a real file system: each test makes a temporary folder,
 * acts on files in it, then looks at the returned error, the contents on disk or the entries left
 * behind. An empty error means success, which is why calls that should succeed stand in
 * ASSERT_FALSE. Failures are provoked for real, through permissions, links, missing folders and a
 * lowered file size limit. The permission and size limits live in an inner scope, so the checks of
 * the old file run after it has ended.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/io/AtomicFile.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TemporaryFolder.h"

namespace torvane {
namespace {

using testing::ReadOnlyFolder;
using testing::TemporaryFolder;

// Counts direct entries only, hidden ones and dangling links included, so a forgotten temporary
// file raises the number whatever it is called.
std::size_t entriesIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

TEST(AtomicFile, WritesAndReplacesWholeContentsLeavingNoTemporaryFile) {
    TemporaryFolder folder;
    const auto path = folder / "settings.json";
    ASSERT_FALSE(writeFileAtomically(path, "first, and longer"));
    // The length is given because a plain literal would end at the zero byte, after "sec". These 6
    // bytes replace 17, so leftovers of the longer text would show as well.
    ASSERT_FALSE(writeFileAtomically(path, std::string("sec\0nd", 6)));
    EXPECT_EQ(readWholeFile(path).contents, std::string("sec\0nd", 6));
    EXPECT_EQ(entriesIn(folder.path()), 1u);

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // st_mode also holds the file type; the mask leaves only the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the file is private to the user";
}

TEST(AtomicFile, ALinkedFileIsWrittenThroughTheLinkKeepingItsMode) {
    TemporaryFolder folder;
    std::filesystem::create_directories(folder / "dotfiles" / "torvane");
    const auto target = folder / "dotfiles" / "torvane" / "defaults.json";
    ASSERT_FALSE(writeFileAtomically(target, "old"));
    // Differs from the 0600 that a new file gets, so the last check can tell a kept mode from a
    // fresh one.
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    std::filesystem::create_directories(folder / "config");
    // A chain: an absolute link to a relative one.
    std::filesystem::create_symlink("../dotfiles/torvane/defaults.json", folder / "config" / "relative.json");
    const auto link = folder / "config" / "defaults.json";
    // Resolves as config/defaults.json, then config/relative.json, then
    // ../dotfiles/torvane/defaults.json, the last taken from the folder of the link that holds it.
    std::filesystem::create_symlink(folder / "config" / "relative.json", link);

    ASSERT_FALSE(writeFileAtomically(link, "new"));
    // A second write through the same link would miss the target if the first had put a plain file
    // in the link's place.
    ASSERT_FALSE(writeFileAtomically(link, "newer"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readWholeFile(target).contents, "newer");
    // The two links and nothing else; together with the next check this rules out a temporary file
    // left at either end of the chain.
    EXPECT_EQ(entriesIn(folder / "config"), 2u);
    EXPECT_EQ(entriesIn(folder / "dotfiles" / "torvane"), 1u);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(AtomicFile, ALinkToNothingOrALoopIsAnErrorAndStaysALink) {
    TemporaryFolder folder;
    const auto dangling = folder / "dangling.json";
    std::filesystem::create_symlink(folder / "missing" / "defaults.json", dangling);
    auto error = writeFileAtomically(dangling, "new");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorNumber, ENOENT);
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));

    const auto loop = folder / "loop.json";
    // The link names itself, so following it never reaches a file.
    std::filesystem::create_symlink(loop, loop);
    error = writeFileAtomically(loop, "new");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorNumber, ELOOP);
    EXPECT_EQ(entriesIn(folder.path()), 2u);
}

TEST(AtomicFile, FailureInReadOnlyFolderIsReportedAndKeepsOldFile) {
    TemporaryFolder folder;
    const auto path = folder / "settings.json";
    ASSERT_FALSE(writeFileAtomically(path, "old"));
    {
        ReadOnlyFolder readOnly(folder.path());
        const auto error = writeFileAtomically(path, "new");
        ASSERT_TRUE(error);
        EXPECT_EQ(error->errorNumber, EACCES);
        EXPECT_EQ(error->path, path.string()) << "the file asked for, not the temporary one";
        EXPECT_NE(error->message().find("Permission denied"), std::string::npos) << error->message();
    }
    EXPECT_EQ(readWholeFile(path).contents, "old");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

// Files this process writes may not grow past `bytes` while it lives (writes beyond fail with EFBIG).
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process. Ignoring it lets the write return EFBIG instead. Limit
    // and handler both apply to the whole process, so keep the object's life short.
    explicit FileSizeLimit(rlim_t bytes) : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Only the soft limit drops. The hard limit stays, since an unprivileged process could not
        // raise it again in the destructor.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        // Restored after the limit: the other way round, an oversized write in between would meet
        // the default signal action.
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};

TEST(AtomicFile, AFailedWriteNamesTheFileAskedForAndKeepsTheOldOne) {
    TemporaryFolder folder;
    const auto path = folder / "Torvane Log.txt";
    ASSERT_FALSE(writeFileAtomically(path, "old"));
    std::optional<IoError> error;
    {
        // The text has 23 bytes, so the write cannot complete under a limit of 8. The error is
        // kept outside the block and checked once the limit is lifted.
        FileSizeLimit limit(8);
        error = writeFileAtomically(path, "longer than eight bytes");
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorNumber, EFBIG);
    EXPECT_EQ(error->path, path.string());
    EXPECT_EQ(error->message().find(".tmp-"), std::string::npos) << error->message();
    EXPECT_EQ(readWholeFile(path).contents, "old");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(AtomicFile, AFolderThatCannotBeSyncedAfterTheRenameIsNotAFailedWrite) {
    TemporaryFolder folder;
    const auto inner = folder / "drop box";
    std::filesystem::create_directory(inner);
    std::vector<IoError> unsynced;
    {
        // Files can be made and renamed in the folder, but it cannot be opened to sync it.
        ReadOnlyFolder writeOnly(inner, std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec);
        // Success is returned although the sync fails; that error reaches only the callback, and
        // exactly once.
        EXPECT_FALSE(writeFileAtomically(inner / "log.txt", "written", NewFileAccess::document,
                                         [&](const IoError& error) { unsynced.push_back(error); }));
    }
    EXPECT_EQ(readWholeFile(inner / "log.txt").contents, "written");
    ASSERT_EQ(unsynced.size(), 1u);
    EXPECT_EQ(unsynced.front().errorNumber, EACCES);
}

TEST(AtomicFile, MissingFolderIsAnErrorAndReadingMissingFileGivesEnoent) {
    TemporaryFolder folder;
    const auto error = writeFileAtomically(folder / "absent" / "file", "x");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorNumber, ENOENT);

    const FileReadResult read = readWholeFile(folder / "nothing");
    EXPECT_FALSE(read.contents);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->errorNumber, ENOENT);
}

TEST(AtomicFile, CreatesNestedFoldersAndRefusesAFileInTheWay) {
    TemporaryFolder folder;
    EXPECT_FALSE(createFolders(folder / "a" / "b" / "c"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a" / "b" / "c"));
    EXPECT_FALSE(createFolders(folder / "a" / "b")) << "existing folders are fine";

    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before the next call.
    std::ofstream(folder / "plain") << "x";
    const auto error = createFolders(folder / "plain" / "sub");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorNumber, ENOTDIR);
}

TEST(AtomicFile, RenameWithoutReplacingNeverOverwrites) {
    TemporaryFolder folder;
    std::ofstream(folder / "from") << "moving";
    std::ofstream(folder / "taken") << "keep";
    const auto error = renameWithoutReplacing(folder / "from", folder / "taken");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorNumber, EEXIST);
    EXPECT_EQ(readWholeFile(folder / "taken").contents, "keep");

    // Uses the same source again, which also shows that the refused rename left it in place.
    EXPECT_FALSE(renameWithoutReplacing(folder / "from", folder / "free"));
    EXPECT_EQ(readWholeFile(folder / "free").contents, "moving");
    EXPECT_FALSE(std::filesystem::exists(folder / "from"));
}

} // namespace
} // namespace torvane
