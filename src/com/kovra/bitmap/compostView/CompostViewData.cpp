/*
 * Fills a composite animation record from its text fields. The frame count and name must be set
 * before the layers or the hero track are parsed: the count decides how many frames are read, and
 * the name goes into the reports. Faults are reported and parsing carries on.
 */
#include "com/kovra/bitmap/compostView/CompostViewData.h"

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/utils/SplitList.h"

namespace com::kovra::bitmap::compostView {

using com::kovra::errors::RejectedRecords;
using utils::SplitList;

void CompostViewData::parseArray(const std::vector<std::string>& elements, RejectedRecords& rejected) {
    pieces.clear();
    bool hasLayers = false;
    for (std::size_t p = 0; p < elements.size(); ++p) {
        if (elements[p] == "g") {
            hasGlow = true;
            // With a single mark, p equals the number of layers before it: for layers a, b, the
            // mark, then c, it is 2, and pieces[2] is c.
            glowLayer = static_cast<std::int32_t>(p);
            continue;
        }
        hasLayers = true;
        if (frames <= 0) continue;
        auto layer = std::make_shared<CompostViewLayerData>();
        layer->parseData(elements[p], frames, rejected);
        pieces.push_back(std::move(layer));
    }
    if (hasLayers && frames <= 0) rejected.report("composite animation with layers and no frames: " + name);
}

void CompostViewData::parseInAndOut(std::string_view data) {
    hasInAndOut = true;
    const SplitList points(data, "/");
    inPos = points.text(1);
    outPos = points.text(2);
}

void CompostViewData::parseHeroPosition(std::string_view data, RejectedRecords& rejected) {
    hasHero = true;
    heroXPos.clear();
    heroYPos.clear();
    const SplitList tracks(data, "/");
    CompostViewLayerData::Track x(tracks.textOrEmpty(1));
    CompostViewLayerData::Track y(tracks.textOrEmpty(2));
    bool ranOut = false;
    for (std::int32_t frame = 0; frame < frames; ++frame) {
        // The hero stays where the track left it when the track is short or its value
        // is not a finite number.
        double xValue = heroXPos.empty() ? 0 : heroXPos.back();
        double yValue = heroYPos.empty() ? 0 : heroYPos.back();
        // next() leaves the value alone when the track has run out, so the previous position is
        // stored again: "1]5,7" over four frames gives 5, 5, 7, 7 and one report after the loop.
        if (!x.next(frame, xValue)) ranOut = true;
        if (!y.next(frame, yValue)) ranOut = true;
        heroXPos.push_back(xValue);
        heroYPos.push_back(yValue);
    }
    if (ranOut) rejected.report("composite animation hero track out of values: " + name);
    if (x.metBadNumber() || y.metBadNumber()) {
        rejected.report("composite animation hero position that is no number: " + name);
    }
}

}  // namespace com::kovra::bitmap::compostView
