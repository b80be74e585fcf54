#pragma once

#include "com/kovra/utils/SplitList.h"

namespace orvanta::data {

// Every record reader of the game cuts its texts with the framework's list.
using SplitList = com::kovra::utils::SplitList;

}  // namespace orvanta::data
