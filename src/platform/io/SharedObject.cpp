/*
 * Keeps a named list of values in memory and ties it to one file in the storage folder. getLocal
 * checks the name, finds the path and loads the members through FileStore and SolCodec; get, set
 * and remove then work on memory alone, and flush encodes everything and writes it back. Changes
 * not flushed are lost with the object. Failures go through answer, which picks the caller's
 * string or the error hook.
 */
#include "platform/io/SharedObject.h"

#include <cerrno>

#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileStore.h"
#include "platform/io/SolCodec.h"

namespace platform::io {
namespace {

// A store file holds a few progress records; a larger one is not ours.
constexpr std::uintmax_t MAX_FILE_BYTES = 16u * 1024u * 1024u;

// Returns false in both cases, so that flush can report and return in one statement.
bool answer(const std::string& reason, std::string* error) {
    if (error) {
        *error = reason;
    } else {
        platform::core::ErrorHook::report(reason);
    }
    return false;
}

// The names the runtime accepts: no folder separators and none of the characters it
// reserves, so that a name always stays one file in the storage folder.
bool acceptedName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 letters, would be
        // negative there and be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("~%&\\;:\"',<>?#/ ").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string SharedObject::fileName(std::string_view name) { return std::string(name) + ".sol"; }

std::shared_ptr<SharedObject> SharedObject::getLocal(std::string_view name, std::string* error) {
    const std::string text(name);
    // Asked first, so that a missing storage folder is not reported as a refused name.
    if (AppFolders::storageFolder().empty()) {
        answer("No storage folder for shared object \"" + text + "\"", error);
        return nullptr;
    }
    const std::optional<std::filesystem::path> file =
        acceptedName(name) ? AppFolders::inStorageFolder(fileName(name)) : std::nullopt;
    if (!file) {
        answer("Shared object name not accepted: \"" + text + "\"", error);
        return nullptr;
    }
    // The constructor is private, which rules out make_shared. Without a file the object is
    // returned empty, and no file is made before flush.
    std::shared_ptr<SharedObject> result(new SharedObject(text, *file));
    if (!FileStore::exists(*file)) return result;
    FileStore::FileError readError;
    const std::optional<std::vector<std::uint8_t>> bytes = FileStore::readBytes(*file, MAX_FILE_BYTES, &readError);
    if (!bytes) {
        answer("Cannot read shared object " + file->string() + ": " + std::to_string(readError.number) + " " +
                   readError.message,
               error);
        return nullptr;
    }
    std::string reason;
    std::optional<SolCodec::Content> content = SolCodec::read(*bytes, &reason);
    if (!content) {
        answer(reason + " in " + file->string(), error);
        return nullptr;
    }
    // Only the members are taken over. The name inside the file is not compared with the requested
    // one, and the next flush writes the requested one.
    result->members_ = std::move(content->members);
    return result;
}

// The pointer leads into the member vector: a later set of a new key or a remove may leave it
// dangling.
const AmfValue* SharedObject::get(std::string_view key) const {
    for (const auto& [name, value] : members_) {
        if (name == key) return &value;
    }
    return nullptr;
}

// An existing key keeps its place and only its value changes; a new key goes to the end. Keys thus
// stay unique, which lets get and remove stop at the first match.
void SharedObject::set(std::string_view key, AmfValue value) {
    for (auto& [name, existing] : members_) {
        if (name == key) {
            existing = std::move(value);
            return;
        }
    }
    members_.emplace_back(std::string(key), std::move(value));
}

bool SharedObject::remove(std::string_view key) {
    for (auto it = members_.begin(); it != members_.end(); ++it) {
        if (it->first == key) {
            members_.erase(it);
            return true;
        }
    }
    return false;
}

bool SharedObject::flush(std::string* error) const {
    std::string reason;
    // Encoded before the disk is touched, so a value that cannot be encoded leaves the file as it
    // was.
    const std::optional<std::vector<std::uint8_t>> bytes = SolCodec::write({name_, members_}, &reason);
    if (!bytes) return answer(reason, error);
    // The result is not needed: if the folder is still missing, the write below fails and gives
    // the reason.
    std::error_code ignored;
    std::filesystem::create_directories(file_.parent_path(), ignored);
    FileStore::FileError writeError;
    if (!FileStore::writeBytes(file_, *bytes, &writeError)) {
        return answer("Cannot write shared object " + file_.string() + ": " + std::to_string(writeError.number) + " " +
                          writeError.message,
                      error);
    }
    return true;
}

}  // namespace platform::io
