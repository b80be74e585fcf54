#include "orvanta/menu/IExtrasStatus.h"

#include <utility>

#include "platform/core/Singletons.h"

namespace orvanta::menu {

namespace {
std::shared_ptr<IExtrasStatus>& current() {
    static std::shared_ptr<IExtrasStatus> status;
    return status;
}

// A test starts from what a fresh process has: the slot empty.
[[maybe_unused]] const bool resetWithSingletons = platform::core::Singletons::atReset([] { current() = nullptr; });
}  // namespace

std::shared_ptr<IExtrasStatus> IExtrasStatus::getInstance() { return current(); }

void IExtrasStatus::setInstance(std::shared_ptr<IExtrasStatus> status) { current() = std::move(status); }

}  // namespace orvanta::menu
