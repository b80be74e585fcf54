#pragma once

#include "com/kovra/bitmap/compostView/CompostViewFrameData.h"

namespace orvanta::data::entity::compostView {

// The framework's composite view plays these records; the game loads them.
using CompostViewFrameData = com::kovra::bitmap::compostView::CompostViewFrameData;

}  // namespace orvanta::data::entity::compostView
