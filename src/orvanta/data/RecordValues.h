#pragma once

#include "com/kovra/utils/RecordValues.h"

namespace orvanta::data {

// Every record reader of the game reads its numbers, flags and choices through the
// framework's reader, by the one rule of a data file's numbers.
using RecordValues = com::kovra::utils::RecordValues;

}  // namespace orvanta::data
