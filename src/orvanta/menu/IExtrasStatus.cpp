#include "orvanta/menu/IExtrasStatus.h"

#include <utility>

namespace orvanta::menu {

namespace {
std::shared_ptr<IExtrasStatus>& current() {
    static std::shared_ptr<IExtrasStatus> status;
    return status;
}
}  // namespace

std::shared_ptr<IExtrasStatus> IExtrasStatus::getInstance() { return current(); }

void IExtrasStatus::setInstance(std::shared_ptr<IExtrasStatus> status) { current() = std::move(status); }

}  // namespace orvanta::menu
