/*
 * Keeps one open shared object for the whole process and reads, changes and writes its values by
 * key. readGameData fills the single slot behind opened(), and the other methods work through that
 * slot, so it has to succeed first. With nothing open, a read answers null, while a write or save
 * reports an error.
 */
#include "com/kovra/utils/SharedObjectData.h"

#include <string>
#include <utility>

#include "com/kovra/errors/throwError.h"
#include "platform/core/Singletons.h"

namespace com::kovra::utils {
namespace {

std::shared_ptr<platform::io::SharedObject>& opened() {
    static std::shared_ptr<platform::io::SharedObject> object;
    return object;
}

// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = platform::core::Singletons::atReset([] { opened() = nullptr; });

// False both when nothing is open and when the write fails, so a caller's error message covers
// either case.
bool flush() {
    std::string ignored;
    return opened() && opened()->flush(&ignored);
}

}  // namespace

void SharedObjectData::readGameData(std::string_view dataType) {
    // The platform's own report comes first: the file and why it failed.
    std::shared_ptr<platform::io::SharedObject> object = platform::io::SharedObject::getLocal(dataType);
    if (!object) {
        errors::throwError("trying to read sharedObject and failed");
        return;
    }
    opened() = std::move(object);
}

platform::io::AmfValue SharedObjectData::getGameDataValue(std::string_view key) {
    const platform::io::AmfValue* value = opened() ? opened()->get(key) : nullptr;
    return value ? *value : platform::io::AmfValue(nullptr);
}

void SharedObjectData::setGameDataValue(std::string_view key, platform::io::AmfValue value) {
    if (!opened()) {
        errors::throwError("There is no data to be saved.");
        return;
    }
    opened()->set(key, std::move(value));
}

void SharedObjectData::saveGameData() {
    if (!flush()) errors::throwError("trying to save sharedObject and failed");
}

void SharedObjectData::saveData(std::string_view key, platform::io::AmfValue value, std::string_view) {
    if (!opened()) {
        errors::throwError("There is no data to be saved.");
        return;
    }
    // The value is set before the write and is not taken back if the write fails.
    opened()->set(key, std::move(value));
    if (!flush()) errors::throwError("trying to save sharedObject and failed");
}

std::shared_ptr<platform::io::SharedObject> SharedObjectData::gameData() { return opened(); }

// Gives up only this slot's share: a caller still holding the pointer from gameData() keeps the
// object alive.
void SharedObjectData::closeGameData() { opened().reset(); }

}  // namespace com::kovra::utils
