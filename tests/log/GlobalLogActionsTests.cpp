/*
 * Checks exporting the global log to text and CSV files, choosing the file name, and copying the
 * log to the clipboard. A fake chooser replaces the save dialog and answers at once, so an export
 * has finished, or reported its error, when the call returns. Expected contents come from the same
 * formatter the actions use, so these tests cover what reaches the disk and not the format itself.
 * Clipboard and error handling go through callbacks that record what they receive, which keeps the
 * real clipboard out of it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "app/engine/GlobalMIDIStreamStore.h"
#include "app/log/GlobalLogActions.h"
#include "app/log/GlobalLogExport.h"
#include "platform/time/ManualScheduler.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TemporaryFolder.h"

namespace torvane {
namespace {

// Answers every request with the path it was given (or with nothing), remembering the request; as a
// real chooser does, it answers with the final path to write.
class FakeChooser final : public SaveFileChooser {
public:
    // An empty answer stands for a cancelled dialog. It stays set between exports, so each case
    // assigns its own path.
    std::optional<std::filesystem::path> answer;
    std::optional<Request> asked;
    void choose(const Request& request, std::function<void(std::optional<std::filesystem::path>)> done) override {
        asked = request;
        // Runs inside the call, before control returns to the export action; no message loop is
        // needed.
        done(answer);
    }
};

// Reads in binary mode, so the comparison is byte for byte.
std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct GlobalLogActionsTest : ::testing::Test {
    // Members are constructed in this order and destroyed in reverse: the scheduler must come
    // before the store that is created with it.
    ManualScheduler scheduler;
    std::shared_ptr<GlobalMIDIStreamStore> store = GlobalMIDIStreamStore::create(scheduler);
    testing::TemporaryFolder folder;
    FakeChooser chooser;
    std::vector<std::string> errors;

    GlobalLogActionsTest() {
        // One channel message (a note on, channel 3) and one realtime byte, so an export covers
        // more than one kind of event.
        store->append(*MIDIEvent::fromBytes(MIDIBytes{0x92, 0x3C, 0x64}, WallTime{760'000'000.0}));
        store->append(MIDIEvent(Uuid::random(), MIDIEventType::realtime, MIDIBytes{0xF8}, WallTime{760'000'000.5}));
    }
    // The callback holds a pointer to the fixture, which is fine here because the chooser answers
    // while the test is still running.
    std::function<void(const IoError&)> collect() {
        return [this](const IoError& error) { errors.push_back(error.message()); };
    }
};

TEST_F(GlobalLogActionsTest, ExportsWriteExactlyTheLogAndReplaceAFile) {
    // Taken once, so the export and the expected text are built from the same events.
    const auto events = store->storage();
    chooser.answer = folder / "session.txt";
    GlobalLogActions::exportTextLog(chooser, events, MIDIDisplayMode::hybrid, PitchBendDisplayRange::semitones2, collect());
    EXPECT_EQ(chooser.asked->title, "Export Torvane Log");
    EXPECT_EQ(chooser.asked->proposedName, "Torvane Log.txt");
    EXPECT_EQ(chooser.asked->extension, ".txt");
    EXPECT_EQ(contentsOf(folder / "session.txt"),
              GlobalLogExport::textLog(events, MIDIDisplayMode::hybrid, PitchBendDisplayRange::semitones2));

    // CSV over an existing file of the chosen name.
    std::ofstream(folder / "out.csv") << "an older and much longer file that the export replaces entirely";
    chooser.answer = folder / "out.csv";
    GlobalLogActions::exportCSV(chooser, events, PitchBendDisplayRange::semitones2, collect());
    EXPECT_EQ(chooser.asked->title, "Export Torvane CSV");
    EXPECT_EQ(chooser.asked->extension, ".csv");
    // The old content was written and closed before the export, as its stream was a temporary.
    // Equality with the new log also fails if a tail of the old text survives.
    EXPECT_EQ(contentsOf(folder / "out.csv"), GlobalLogExport::csvLog(events, PitchBendDisplayRange::semitones2));
    EXPECT_TRUE(errors.empty());

    // A new document is readable as any file the user makes.
    const mode_t previous = ::umask(022);
    chooser.answer = folder / "mode.txt";
    GlobalLogActions::exportTextLog(chooser, events, MIDIDisplayMode::rawHex, PitchBendDisplayRange::semitones2, collect());
    ::umask(previous);
    struct stat info {};
    ASSERT_EQ(::stat((folder / "mode.txt").c_str(), &info), 0);
    // With a mask of 022 an ordinary new file gets 0666 less 022, which is 0644. A file left with
    // the private 0600 mode of mkstemp would fail here.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(GlobalLogActionsTest, CancelWritesNothingAndAFailedWriteKeepsTheOldFile) {
    chooser.answer.reset();
    GlobalLogActions::exportTextLog(chooser, store->storage(), MIDIDisplayMode::hybrid, PitchBendDisplayRange::semitones2,
                                    collect());
    // A cancelled dialog is neither a write nor an error, so the folder stays empty and nothing is
    // reported.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_TRUE(errors.empty());

    const auto locked = folder / "locked";
    std::filesystem::create_directory(locked);
    std::ofstream(locked / "log.txt") << "old";
    {
        // The block limits how long the folder is read-only, so the checks that follow run after
        // it. The old file itself is not made read-only: what the folder forbids is creating a new
        // entry beside it.
        testing::ReadOnlyFolder readOnly(locked);
        chooser.answer = locked / "log.txt";
        GlobalLogActions::exportTextLog(chooser, store->storage(), MIDIDisplayMode::hybrid, PitchBendDisplayRange::semitones2,
                                        collect());
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(contentsOf(locked / "log.txt"), "old");
    // The single entry is the old log, so the failed export left no partial or temporary file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), std::filesystem::directory_iterator()), 1);
}

TEST_F(GlobalLogActionsTest, AFailedWriteNamesTheChosenFileAndAnUnsyncedFolderIsNoFailure) {
    const auto locked = folder / "locked";
    std::filesystem::create_directory(locked);
    {
        testing::ReadOnlyFolder readOnly(locked);
        chooser.answer = locked / "Torvane Log.txt";
        GlobalLogActions::exportTextLog(chooser, store->storage(), MIDIDisplayMode::hybrid, PitchBendDisplayRange::semitones2,
                                        collect());
    }
    ASSERT_EQ(errors.size(), 1u);
    // The message carries the path the user chose, not the name of some intermediate file, and the
    // system's own error text.
    EXPECT_EQ(errors.front(), "create " + (locked / "Torvane Log.txt").string() + ": Permission denied");

    // A folder that takes the file but cannot be opened to sync it: the file is in place, so the
    // export succeeded.
    errors.clear();
    const auto dropBox = folder / "drop box";
    std::filesystem::create_directory(dropBox);
    {
        // Write and search permission let a file be created and renamed in the folder, but without
        // read permission the folder cannot be opened for syncing.
        testing::ReadOnlyFolder writeOnly(dropBox, std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec);
        chooser.answer = dropBox / "Torvane Log.csv";
        GlobalLogActions::exportCSV(chooser, store->storage(), PitchBendDisplayRange::semitones2, collect());
    }
    // The streamed text is evaluated only when the check fails, so calling front() on an empty
    // list does not happen.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(contentsOf(dropBox / "Torvane Log.csv"), GlobalLogExport::csvLog(store->storage(), PitchBendDisplayRange::semitones2));
}

TEST(SaveFileChooser, TheExtensionGoesOnANameThatDoesNotEndWithIt) {
    struct Case {
        std::string typed, extension, written;
    };
    // The extension is compared without regard to case and appended, never swapped for another
    // ending: "Session 1.5" keeps its ".5". A trailing dot is reused, so "take1." does not become
    // "take1..txt", and a folder in the name is kept.
    const std::vector<Case> cases{
        {"take1", ".txt", "take1.txt"},           {"take1.txt", ".txt", "take1.txt"},
        {"take1.log", ".txt", "take1.log.txt"},   {"take1.", ".txt", "take1.txt"},
        {".hidden", ".txt", ".hidden.txt"},       {"Torvane Log", ".txt", "Torvane Log.txt"},
        {"sub/take1", ".txt", "sub/take1.txt"},   {"Session 1.5", ".txt", "Session 1.5.txt"},
        {"take1.TXT", ".txt", "take1.TXT"},       {"take1.Txt", ".txt", "take1.Txt"},
        {"take1.txt.bak", ".txt", "take1.txt.bak.txt"}, {"v2.tx", ".txt", "v2.tx.txt"},
        {"Session 1.5", ".csv", "Session 1.5.csv"}, {"take1.CSV", ".csv", "take1.CSV"},
        {"take1.txt", ".csv", "take1.txt.csv"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SaveFileChooser::withExtension(c.typed, c.extension), std::filesystem::path(c.written)) << c.typed << " " << c.extension;
    }
}

TEST_F(GlobalLogActionsTest, CopyStopsShortOfTheClipboardLimit) {
    // Builds a log with a single SysEx message of the given total size, its F0 and F7 included.
    // The filler stays below 0x80, as SysEx data bytes must. At least two bytes are needed, or the
    // end marker would overwrite the start.
    const auto logOfSysEx = [&](std::size_t bytes) {
        auto big = GlobalMIDIStreamStore::create(scheduler);
        std::vector<std::uint8_t> message(bytes, 0x10);
        message.front() = 0xF0;
        message.back() = 0xF7;
        big->append(MIDIEvent(Uuid::random(), MIDIEventType::sysex, MIDIBytes(message), WallTime{760'000'000.0}));
        return big->storage();
    };
    std::string clipboard = "before";
    std::optional<std::size_t> refused;
    const auto copy = [&](const std::string& text) { clipboard = text; };
    const auto tooLarge = [&](std::size_t size) { refused = size; };
    // A line is the time (12), a tab, "--", a tab and 3n - 1 characters of hex.
    EXPECT_TRUE(GlobalLogActions::copyLog(logOfSysEx(333'328), MIDIDisplayMode::rawHex, PitchBendDisplayRange::semitones2, copy,
                                          tooLarge));
    // 12 + 1 + 2 + 1 + 3 x 333,328 - 1 = 999,999, the largest size under the limit of 1,000,000.
    // One more byte adds three characters, giving the 1,000,002 refused below.
    EXPECT_EQ(clipboard.size(), 999'999u);
    clipboard = "before";
    EXPECT_FALSE(GlobalLogActions::copyLog(logOfSysEx(333'329), MIDIDisplayMode::rawHex, PitchBendDisplayRange::semitones2, copy,
                                           tooLarge));
    // A refused copy must leave the previous clipboard text alone and report the size it would
    // have had.
    EXPECT_EQ(clipboard, "before");
    EXPECT_EQ(refused, 1'000'002u);
    EXPECT_EQ(GlobalLogActions::tooLargeNotice(1'000'002),
              "The log is 1000002 bytes, too large for the clipboard. Use Export TXT to save it.");

    auto empty = GlobalMIDIStreamStore::create(scheduler);
    // An empty log is not an error: it counts as copied and replaces the clipboard with empty
    // text.
    EXPECT_TRUE(GlobalLogActions::copyLog(empty->storage(), MIDIDisplayMode::hybrid, PitchBendDisplayRange::semitones2, copy,
                                          tooLarge));
    EXPECT_EQ(clipboard, "");
}

} // namespace
} // namespace torvane
