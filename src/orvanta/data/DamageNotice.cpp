#include "orvanta/data/DamageNotice.h"

#include <atomic>
#include <filesystem>
#include <string>

#include "platform/core/ErrorHook.h"
#include "platform/core/Singletons.h"

namespace orvanta::data {
namespace {
std::atomic<bool> unplayable{false};

[[maybe_unused]] const bool resetWithSingletons = platform::core::Singletons::atReset([] { unplayable = false; });
}  // namespace

void DamageNotice::cannotBePlayed(std::string_view file, std::string_view line) {
    unplayable = true;
    platform::core::ErrorHook::noticeOnce(fileName(file), line);
}

void DamageNotice::sceneCannotBePlayed(std::string_view scene, std::string_view called, std::string_view file,
                                       std::string_view why) {
    const std::string name = fileName(file);
    cannotBePlayed(name, "the scene " + std::string(scene) + " cannot be played: its " + std::string(called) + " " +
                             name + " cannot be read (" + std::string(why) + ")");
}

std::string DamageNotice::fileName(std::string_view file) {
    return std::filesystem::path(file).lexically_normal().string();
}

bool DamageNotice::toldUnplayable() { return unplayable; }

}  // namespace orvanta::data
