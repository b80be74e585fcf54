/*
 * Keeps the registered extras status in the Singleton slot for IExtrasStatus, so callers reach it
 * without knowing its concrete type.
 */
#include "orvanta/menu/IExtrasStatus.h"

#include <utility>

#include "platform/core/Singleton.h"

namespace orvanta::menu {

std::shared_ptr<IExtrasStatus> IExtrasStatus::getInstance() { return platform::core::Singleton<IExtrasStatus>::current(); }

void IExtrasStatus::setInstance(std::shared_ptr<IExtrasStatus> status) { platform::core::Singleton<IExtrasStatus>::set(std::move(status)); }

}  // namespace orvanta::menu
