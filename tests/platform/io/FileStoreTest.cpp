/*
 * Writes and reads real files in scratch folders and compares what FileStore returns with what
 * lies on disk. Failures are provoked in two ways: through the write hook, which is called at
 * named steps of a write and can refuse one or kill a forked child there, and through real
 * obstacles such as links, pipes and folders in a file's place. The hook belongs to the whole
 * process, so a test that sets it in the parent clears it again. After a write the tests check
 * both the file's content and the folder's entries, since a stray temporary file would show only
 * in the second.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileStore.h"
#include "support/ReadOnlyFolder.h"
#include "support/StuckFifo.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::ErrorCapture;
using platform::io::AppFolders;
using platform::io::FileStore;

namespace fs = std::filesystem;

// Clears what an earlier run left under this name, so that a test can compare entries() with an
// exact list. Each test passes names of its own.
fs::path freshFolder(const std::string& name) {
    const fs::path folder = test_support::scratchFolder("FileStoreTest") / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Reads the bytes without FileStore, so a write is not judged by the reader under test. A file
// that cannot be opened gives an empty string, as an empty file does.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Nothing but the target: a write leaves no temporary file behind.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    // The iterator promises no order: where several names are expected, sort them first or compare
    // only the count.
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// Clears the hook when the test is left, also when a failed ASSERT returns early; otherwise later
// tests in this process would write through it.
class HookReset {
public:
    ~HookReset() { FileStore::setWriteHook({}); }
};

TEST(FileStoreTest, WritesAndReadsWholeFiles) {
    const fs::path folder = freshFolder("whole");
    const fs::path file = folder / "level";
    ASSERT_TRUE(FileStore::writeInt32(file, 7));
    // The length is given because the literal starts with a zero byte, at which a plain C string
    // would end. The number lies on disk with its highest byte first.
    EXPECT_EQ(contents(file), std::string("\x00\x00\x00\x07", 4));
    EXPECT_EQ(FileStore::readInt32(file), 7);
    ASSERT_TRUE(FileStore::writeInt32(file, -1));
    EXPECT_EQ(contents(file), "\xFF\xFF\xFF\xFF");
    EXPECT_EQ(FileStore::readInt32(file), -1);
    // The lowest value has only its sign bit set, so it shows that the sign survives the way
    // through four single bytes.
    ASSERT_TRUE(FileStore::writeInt32(file, INT32_MIN));
    EXPECT_EQ(FileStore::readInt32(file), INT32_MIN);

    // A longer old content leaves nothing behind.
    ASSERT_TRUE(FileStore::writeText(file, "a much longer text than the next"));
    ASSERT_TRUE(FileStore::writeText(file, "1"));
    EXPECT_EQ(FileStore::readText(file), "1");
    ASSERT_TRUE(FileStore::writeText(file, ""));
    EXPECT_EQ(fs::file_size(file), 0u);
    // An empty file is a successful read: the optional must hold an empty vector, and an optional
    // without a value would not compare equal.
    EXPECT_EQ(FileStore::readBytes(file), std::vector<std::uint8_t>{});
    EXPECT_EQ(entries(folder), std::vector<std::string>{"level"});
}

TEST(FileStoreTest, ReadFailuresCarryTheSystemError) {
    const fs::path folder = freshFolder("reads");
    FileStore::FileError error;
    EXPECT_FALSE(FileStore::readText(folder / "missing", FileStore::DEFAULT_MAX_BYTES, &error));
    EXPECT_EQ(error.number, ENOENT);
    EXPECT_FALSE(error.message.empty());

    // Two bytes where the number needs four: the file opens, but a short content is an error of
    // its own and not a number made from what is there.
    ASSERT_TRUE(FileStore::writeText(folder / "short", "ab"));
    EXPECT_FALSE(FileStore::readInt32(folder / "short", &error));
    EXPECT_EQ(error.number, ENODATA);

    ASSERT_TRUE(FileStore::writeText(folder / "big", std::string(100, 'x')));
    // The limit is inclusive: 100 bytes are refused at a limit of 99 and read at a limit of 100.
    EXPECT_FALSE(FileStore::readBytes(folder / "big", 99, &error));
    EXPECT_EQ(error.number, EFBIG);
    EXPECT_EQ(FileStore::readBytes(folder / "big", 100)->size(), 100u);

    EXPECT_FALSE(FileStore::readBytes(folder, FileStore::DEFAULT_MAX_BYTES, &error));
    EXPECT_EQ(error.number, EISDIR);

    // Without a place for the error, the failure is reported.
    ErrorCapture capture;
    // This read gets no error argument, so the capture hears exactly one message, and that names
    // the file.
    EXPECT_FALSE(FileStore::readInt32(folder / "missing"));
    ASSERT_EQ(capture.messages().size(), 1u);
    EXPECT_NE(capture.messages()[0].find("missing"), std::string::npos);
}

// Missing is what the system says is not there; what it cannot look at (a loop of links,
// as a file or on the way) is there, and the read says why.
TEST(FileStoreTest, OnlyWhatIsNotThereIsMissing) {
    const fs::path folder = freshFolder("there");
    // The target is relative to the link's own folder, so the link points to itself and following
    // it ends in ELOOP.
    fs::create_symlink("loop", folder / "loop");
    // The link itself is there but its target is not, and exists() answers for the target.
    fs::create_symlink("nowhere", folder / "dangling");
    ASSERT_TRUE(FileStore::writeText(folder / "file", "1"));
    const struct {
        fs::path path;
        bool exists;
    } cases[] = {
        {folder / "file", true},      {folder / "missing", false}, {folder / "file" / "below", false},
        {folder / "dangling", false}, {folder / "loop", true},     {folder / "loop" / "below", true},
    };
    for (const auto& [path, exists] : cases) EXPECT_EQ(FileStore::exists(path), exists) << path;
    FileStore::FileError error;
    EXPECT_FALSE(FileStore::readText(folder / "loop", FileStore::DEFAULT_MAX_BYTES, &error));
    EXPECT_EQ(error.number, ELOOP);
}

// A pipe or a folder where a data file should be is refused without waiting for a
// writer and without reading it.
TEST(FileStoreTest, OnlyRegularFilesAreRead) {
    const fs::path folder = freshFolder("kinds");
    test_support::StuckFifo pipe(folder / "pipe");
    fs::create_directories(folder / "folder");
    using Read = std::function<bool(const fs::path&, FileStore::FileError*)>;
    // The three readers return different types and only two take a limit; each is reduced to
    // whether it gave a value, so one loop can check them all.
    const std::vector<std::pair<const char*, Read>> reads = {
        {"bytes",
         [](const fs::path& p, FileStore::FileError* e) { return FileStore::readBytes(p, 100, e).has_value(); }},
        {"text", [](const fs::path& p, FileStore::FileError* e) { return FileStore::readText(p, 100, e).has_value(); }},
        {"int", [](const fs::path& p, FileStore::FileError* e) { return FileStore::readInt32(p, e).has_value(); }},
    };
    for (const auto& [kind, read] : reads) {
        for (const fs::path& path : {pipe.path(), folder / "folder"}) {
            // A new error each round, so that a number left by the read before cannot pass the
            // check.
            FileStore::FileError error;
            EXPECT_FALSE(read(path, &error)) << kind << " " << path;
            EXPECT_EQ(error.number, path == pipe.path() ? EINVAL : EISDIR) << kind << " " << path;
            EXPECT_FALSE(error.message.empty());
        }
    }
    // Opening a pipe for reading normally waits until a writer opens it too; the reads must have
    // come back without help.
    EXPECT_FALSE(pipe.rescuedAReader());
}

TEST(FileStoreTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    const HookReset reset;
    const fs::path folder = freshFolder("failed");
    const fs::path file = folder / "progress";
    ASSERT_TRUE(FileStore::writeText(file, "old"));
    for (const auto step : {FileStore::WriteStep::TempCreated, FileStore::WriteStep::DataWritten,
                            FileStore::WriteStep::TempClosed, FileStore::WriteStep::Renaming}) {
        // The hook refuses just the step of this round; an errc of zero lets the others go on.
        FileStore::setWriteHook(
            [step](FileStore::WriteStep at) { return at == step ? std::errc::io_error : std::errc{}; });
        ErrorCapture capture;
        EXPECT_FALSE(FileStore::writeText(file, "new content"));
        // The write has no error argument, so its failure is heard here, once and not again for
        // each layer it passes.
        EXPECT_EQ(capture.messages().size(), 1u);
        EXPECT_EQ(contents(file), "old");
        EXPECT_EQ(entries(folder), std::vector<std::string>{"progress"});
    }
    // The last round's hook still refuses the rename. It has to go first, so that the errors below
    // come from the system.
    FileStore::setWriteHook({});
    FileStore::FileError error;
    EXPECT_FALSE(FileStore::writeText(folder / "no-such-folder" / "file", "x", &error));
    EXPECT_EQ(error.number, ENOENT);
    // A folder in the target's place is not replaced.
    fs::create_directories(folder / "taken");
    EXPECT_FALSE(FileStore::writeText(folder / "taken", "x", &error));
    EXPECT_TRUE(fs::is_directory(folder / "taken"));
    // The two are "progress" and "taken"; a third would be a temporary file left by the refused
    // write.
    EXPECT_EQ(entries(folder).size(), 2u);
}

// A full or failing disk at any step of a write, the rename too: the write fails with the
// system's error, the old file stays whole and no temporary file is left. Only a file of
// the storage folder is told to the one listening there, with the same cause.
TEST(FileStoreTest, AWriteTheDiskRefusesAtAnyStepFailsWithItsErrorAndKeepsTheOldFile) {
    const HookReset reset;
    const fs::path storage = freshFolder("refused-storage");
    const fs::path elsewhere = freshFolder("refused-elsewhere");
    AppFolders::setStorageFolder(storage);
    std::vector<std::string> told;
    FileStore::setStorageWriteFailed([&told](const fs::path& path, const FileStore::FileError& cause) {
        // Path, number and text go into one string, so a single comparison checks all three and
        // how often the listener was called.
        told.push_back(path.string() + " " + std::to_string(cause.number) + " " + cause.message);
    });
    for (const fs::path& folder : {storage, elsewhere}) {
        const fs::path file = folder / "progress";
        // In the second folder's turn the hook of the first one's last round is still set and
        // would refuse this preparing write.
        FileStore::setWriteHook({});
        ASSERT_TRUE(FileStore::writeText(file, "old"));
        for (const auto step : {FileStore::WriteStep::TempCreated, FileStore::WriteStep::DataWritten,
                                FileStore::WriteStep::TempClosed, FileStore::WriteStep::Renaming}) {
            // Two different errors show that the number is passed on from the failing step and not
            // a fixed one.
            for (const std::errc number : {std::errc::no_space_on_device, std::errc::io_error}) {
                const std::string round = file.string() + " at step " + std::to_string(static_cast<int>(step));
                FileStore::setWriteHook(
                    [step, number](FileStore::WriteStep at) { return at == step ? number : std::errc{}; });
                told.clear();
                FileStore::FileError error;
                EXPECT_FALSE(FileStore::writeText(file, "new content", &error)) << round;
                EXPECT_EQ(error.number, static_cast<int>(number)) << round;
                EXPECT_EQ(error.message, std::make_error_code(number).message()) << round;
                EXPECT_EQ(contents(file), "old") << round;
                EXPECT_EQ(entries(folder), std::vector<std::string>{"progress"}) << round;
                const std::vector<std::string> expected = {file.string() + " " + std::to_string(error.number) + " " +
                                                           error.message};
                // The caller gets the error in both folders, but for the one outside storage the
                // listener must hear nothing.
                EXPECT_EQ(told, folder == storage ? expected : std::vector<std::string>{}) << round;
            }
        }
    }
    // A folder that cannot be made is a write that fails too.
    FileStore::setWriteHook({});
    told.clear();
    {
        const test_support::ReadOnlyFolder readOnly(storage);
        // Even with nullptr for the error the listener is told, and the path it gets is that of
        // the file wanted, not of the folder that could not be made.
        EXPECT_FALSE(FileStore::makeFoldersFor(storage / "cloud" / "levelData.txt", nullptr));
    }
    EXPECT_EQ(told, std::vector<std::string>{(storage / "cloud" / "levelData.txt").string() + " " +
                                             std::to_string(EACCES) + " " + std::strerror(EACCES)});
}

// A writer killed at each step of a write (as a crash or a power cut would stop it)
// leaves the old file whole; once it gets past the rename, the new file is whole.
TEST(FileStoreTest, AWriterKilledMidWriteLeavesTheOldOrTheNewFile) {
    const fs::path folder = freshFolder("torn");
    const fs::path file = folder / "level";
    // The texts differ in length and in letter, so a cut or mixed file equals neither of them.
    const std::string oldText(5000, 'o');
    const std::string newText(9000, 'n');
    for (const auto step :
         {FileStore::WriteStep::TempCreated, FileStore::WriteStep::DataWritten, FileStore::WriteStep::TempClosed}) {
        ASSERT_TRUE(FileStore::writeText(file, oldText));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Set after the fork, the hook exists only in the child; the parent's write at the
            // start of the next round is not touched by it.
            FileStore::setWriteHook([step](FileStore::WriteStep at) {
                // SIGKILL cannot be caught, so no destructor or other cleanup runs and the folder
                // stays as it was at this step.
                if (at == step) ::kill(::getpid(), SIGKILL);
                return std::errc{};
            });
            FileStore::writeText(file, newText);
            // Reached only if the kill did not happen. _exit skips the exit handlers and the
            // buffered output the child inherited from the test process.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that ended normally never reached the step, and the round would prove nothing
        // about it.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        EXPECT_EQ(contents(file), oldText) << "killed at step " << static_cast<int>(step);
    }
    // The killed writers left their temporary files; they never stand in for the file.
    EXPECT_GT(entries(folder).size(), 1u);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // No hook this time: the exit status carries the result of the write back to the parent, 0 for
    // success.
    if (child == 0) _exit(FileStore::writeText(file, newText) ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contents(file), newText);
}

// The temporary file a killed write left is removed; anything else, even with a name
// like it, stays.
TEST(FileStoreTest, LeftoversOfKilledWritesAreRemovedAndNothingElse) {
    const fs::path folder = freshFolder("leftovers");
    const fs::path file = folder / "level";
    ASSERT_TRUE(FileStore::writeText(file, "old"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileStore::setWriteHook([](FileStore::WriteStep at) {
            // At this step the temporary file is complete and closed but not yet renamed, so it
            // lies beside the old file.
            if (at == FileStore::WriteStep::TempClosed) ::kill(::getpid(), SIGKILL);
            return std::errc{};
        });
        FileStore::writeText(file, "new");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(entries(folder).size(), 2u) << "the killed write left its temporary file";

    // Near misses of the pattern, each wrong in one way: five characters after the dash instead of
    // six, no leading dot, a character that is no letter or digit, no target name, and something
    // after the end.
    const std::vector<std::string> kept{".level.tmp-abc12", "level.tmp-ABC123", ".level.tmp-ABC12!", ".tmp-ABC123",
                                        ".level.tmp-ABC123.bak"};
    for (const std::string& name : kept) std::ofstream(folder / name) << "not ours";
    // The name fits here, but a folder is not a file some write has left.
    fs::create_directories(folder / ".folder.tmp-ABC123");
    // The link leads to a regular file, so the entry itself must be looked at and not what it
    // points to.
    fs::create_symlink("level", folder / ".link.tmp-ABC123");
    fs::create_directories(folder / "cloud");
    // The name fits fully, but the file is one folder further down, and only the given folder is
    // cleared.
    std::ofstream(folder / "cloud" / ".doc.tmp-ABC123") << "another folder's";

    FileStore::removeLeftoverTemporaries(folder);
    std::vector<std::string> left = entries(folder);
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = kept;
    // Only the child's real temporary file is absent from this list; "level", the target of the
    // killed write, has to stay.
    expected.insert(expected.end(), {".folder.tmp-ABC123", ".link.tmp-ABC123", "cloud", "level"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(contents(file), "old");
    EXPECT_TRUE(fs::exists(folder / "cloud" / ".doc.tmp-ABC123"));
    FileStore::removeLeftoverTemporaries(folder / "missing");  // nothing to do, nothing said
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
