#pragma once

#include <string_view>

namespace com::kovra::errors {

// The game's one way to report a problem. Nothing is shown or thrown: the report goes to
// the platform's error sink and the caller carries on with whatever it was doing.
void throwError(std::string_view message);

}  // namespace com::kovra::errors
