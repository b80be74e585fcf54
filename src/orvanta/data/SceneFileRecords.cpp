/*
 * Tells of one scene file's faults in a single notice, however many there are: the first reason is
 * quoted, the rest are only counted.
 */
#include "orvanta/data/SceneFileRecords.h"

#include <utility>

#include "orvanta/data/DamageNotice.h"

namespace orvanta::data {

SceneFileRecords::SceneFileRecords(std::string scene, std::string role, std::string file)
    : scene_(std::move(scene)), role_(std::move(role)), file_(std::move(file)) {}

void SceneFileRecords::tell() const {
    const auto& reasons = rejected_.reasons();
    if (reasons.empty()) return;
    std::string why = reasons.front();
    // The count leaves out the reason already quoted: three reasons read as the first one followed
    // by "; and 2 more".
    if (reasons.size() > 1) why += "; and " + std::to_string(reasons.size() - 1) + " more";
    DamageNotice::tell({.whole = "the scene " + scene_, .role = role_, .fault = DamageNotice::Fault::HasADamagedRecord},
                       file_, why);
}

void SceneFileRecords::tellUnreadable(const std::string& why) const {
    DamageNotice::tell({.whole = "the scene " + scene_, .role = role_}, file_, why);
}

}  // namespace orvanta::data
