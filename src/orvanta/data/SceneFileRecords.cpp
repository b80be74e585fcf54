#include "orvanta/data/SceneFileRecords.h"

#include <utility>

#include "orvanta/data/DamageNotice.h"

namespace orvanta::data {

SceneFileRecords::SceneFileRecords(std::string scene, std::string called, std::string file)
    : scene_(std::move(scene)), called_(std::move(called)), file_(DamageNotice::fileName(file)) {}

void SceneFileRecords::tell() const {
    const auto& reasons = rejected_.reasons();
    if (reasons.empty()) return;
    std::string why = reasons.front();
    if (reasons.size() > 1) why += "; and " + std::to_string(reasons.size() - 1) + " more";
    DamageNotice::cannotBePlayed(file_, "the scene " + scene_ + " cannot be played: its " + called_ + " " + file_ +
                                            " has a damaged record (" + why + ")");
}

}  // namespace orvanta::data
