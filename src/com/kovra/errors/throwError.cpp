/*
 * Hands the message to the platform's error hook and returns.
 */
#include "com/kovra/errors/throwError.h"

#include "platform/core/ErrorHook.h"

namespace com::kovra::errors {

void throwError(std::string_view message) { platform::core::ErrorHook::report(message); }

}  // namespace com::kovra::errors
