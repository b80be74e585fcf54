#include "orvanta/data/DamageNotice.h"

#include <atomic>
#include <filesystem>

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

std::string DamageNotice::fileName(std::string_view file) {
    return std::filesystem::path(file).lexically_normal().string();
}

bool DamageNotice::toldUnplayable() { return unplayable; }

}  // namespace orvanta::data
