#pragma once

#include "com/kovra/bitmap/IView.h"

namespace orvanta::levels::entities {

// The framework's views and the game's own answer to the same interface.
using IView = com::kovra::bitmap::IView;

}  // namespace orvanta::levels::entities
