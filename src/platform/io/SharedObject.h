#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io/AmfValue.h"

namespace platform::io {

// A local shared object: a named dictionary of values that survives restarts. It lives
// in the storage folder as "<name>.sol" (SolCodec's layout) and is written, whole and
// atomically, only by flush().
class SharedObject {
public:
    // Opens the object of that name, or a new empty one when it has no file yet. A name
    // that could leave the storage folder, or a file that cannot be read or decoded,
    // gives nothing: the failure is answered in `error` when given, else reported
    // through the error hook. A broken file is left as it is.
    static std::shared_ptr<SharedObject> getLocal(std::string_view name, std::string* error = nullptr);
    // The name of the file of the object of that name, in the storage folder.
    static std::string fileName(std::string_view name);

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }

    // The value under `key`; null when there is none.
    const AmfValue* get(std::string_view key) const;
    void set(std::string_view key, AmfValue value);
    bool remove(std::string_view key);
    const std::vector<std::pair<std::string, AmfValue>>& members() const { return members_; }

    // Writes the object's file now. False, with the reason answered in `error` or
    // reported, when it could not be written; the old file is then unchanged.
    bool flush(std::string* error = nullptr) const;

private:
    SharedObject(std::string name, std::filesystem::path file) : name_(std::move(name)), file_(std::move(file)) {}

    std::string name_;
    std::filesystem::path file_;
    std::vector<std::pair<std::string, AmfValue>> members_;
};

}  // namespace platform::io
