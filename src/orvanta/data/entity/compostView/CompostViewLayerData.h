#pragma once

#include "com/kovra/bitmap/compostView/CompostViewLayerData.h"
#include "orvanta/data/entity/compostView/CompostViewFrameData.h"

namespace orvanta::data::entity::compostView {

// The framework's composite view plays these records; the game loads them.
using CompostViewLayerData = com::kovra::bitmap::compostView::CompostViewLayerData;

}  // namespace orvanta::data::entity::compostView
