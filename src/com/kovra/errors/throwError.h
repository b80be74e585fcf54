#pragma once

#include <string_view>

namespace com::kovra::errors {

// The game's one way to report a problem. It throws nothing, whatever its name says: it
// reports the message through the platform's error hook (platform::core::ErrorHook) and
// returns, and the caller carries on with whatever it was doing. The name stays, as the
// rest of the code and its documents know the hook by it.
void throwError(std::string_view message);

}  // namespace com::kovra::errors
