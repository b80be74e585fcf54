#pragma once

#include "com/kovra/bitmap/compostView/CompostViewsData.h"
#include "orvanta/data/entity/compostView/CompostViewData.h"

namespace orvanta::data::entity::compostView {

// The framework's composite view plays these records; the game loads them.
using CompostViewsData = com::kovra::bitmap::compostView::CompostViewsData;

}  // namespace orvanta::data::entity::compostView
