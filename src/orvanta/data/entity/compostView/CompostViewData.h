#pragma once

#include "com/kovra/bitmap/compostView/CompostViewData.h"
#include "orvanta/data/entity/compostView/CompostViewLayerData.h"

namespace orvanta::data::entity::compostView {

// The framework's composite view plays these records; the game loads them.
using CompostViewData = com::kovra::bitmap::compostView::CompostViewData;

}  // namespace orvanta::data::entity::compostView
