/*
 * Gives a test its own directory to act as the application folder, and undoes the switch on
 * destruction. The constructor saves the current folder and uncaught-error handler before
 * installing its own, so objects whose lives overlap must end in reverse order. Files are written
 * below that directory by game path, and deliver() then runs what is due on the main event queue.
 */
#include "com/kovra/loader/LibraryFolder.h"

#include <atomic>
#include <fstream>
#include <utility>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/EventQueue.h"
#include "platform/io/AppFolders.h"
#include "platform/library/LibraryWriter.h"

namespace loader_test {

using platform::io::AppFolders;
using platform::library::LibraryWriter;

namespace {

std::filesystem::path fileFor(const std::filesystem::path& folder, const std::string& gamePath) {
    // Joining an absolute path would discard the folder, so "/a.swf" is first cut to "a.swf".
    const auto path = folder / std::filesystem::path(gamePath).relative_path();
    std::filesystem::create_directories(path.parent_path());
    return path;
}

LibraryWriter::Child child(LibraryWriter::Child::Kind kind, std::string ref, std::string name, int lastFrame) {
    LibraryWriter::Child result;
    result.kind = kind;
    result.ref = std::move(ref);
    result.name = std::move(name);
    result.color = 0xFF336699;
    result.width = 8;
    result.height = 6;
    result.placements.push_back({1, lastFrame, {}, 1, true});
    return result;
}

}  // namespace

LibraryFolder::LibraryFolder() : previousFolder_(AppFolders::applicationFolder()) {
    // The process id separates parallel test runs; the serial separates folders within one run.
    static std::atomic<int> serial{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("pelagrin-loader-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::create_directories(folder_);
    AppFolders::setApplicationFolder(folder_);
    previousHandler_ = platform::core::UncaughtErrors::setHandler(
        [this](const platform::core::UncaughtError& error) { uncaught_.push_back(error.text); });
}

LibraryFolder::~LibraryFolder() {
    // The installed handler captures this object, so it must go before uncaught_ does.
    platform::core::UncaughtErrors::setHandler(std::move(previousHandler_));
    AppFolders::setApplicationFolder(previousFolder_);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void LibraryFolder::writeLibrary(const std::string& gamePath, const std::vector<std::string>& assets) const {
    using Kind = LibraryWriter::Child::Kind;
    LibraryWriter writer;
    LibraryWriter::Symbol inner;
    inner.className = "Inner";
    inner.totalFrames = 2;
    inner.children.push_back(child(Kind::Rectangle, "", "", 2));
    writer.addSymbol(inner);

    LibraryWriter::Symbol part;
    part.className = "Part";
    part.totalFrames = 3;
    part.labels = {{1, "idle"}, {3, "final"}};
    part.children.push_back(child(Kind::Rectangle, "", "fill", 3));
    part.children.push_back(child(Kind::Symbol, "Inner", "inner", 3));
    writer.addSymbol(part);

    for (const std::string& asset : assets) {
        writer.exportChild(asset, "Part", platform::display::Matrix(1, 0, 0, 1, 50, 60));
    }
    // A failed ASSERT leaves this method only; the calling test runs on.
    ASSERT_TRUE(writer.writeFile(fileFor(folder_, gamePath)));
}

void LibraryFolder::writeBytes(const std::string& gamePath, const std::string& bytes) const {
    std::ofstream(fileFor(folder_, gamePath), std::ios::binary) << bytes;
}

void LibraryFolder::deliver() { platform::core::EventQueue::main().deliverDue(); }

}  // namespace loader_test
