/*
 * Turns the reasons gathered for one file into a single damage line. The stored loss is a
 * template: both methods change a copy, so telling leaves it as the constructor got it.
 */
#include "orvanta/data/FileRecords.h"

#include <utility>

namespace orvanta::data {

FileRecords::FileRecords(DamageNotice::Loss loss, std::string file) : loss_(std::move(loss)), file_(std::move(file)) {}

void FileRecords::tell() const {
    const auto& reasons = rejected_.reasons();
    if (reasons.empty()) return;
    std::string why = rejected_.mostCostly();
    // The costliest reason stands for the rest: with three reasons the line ends in "; and 2
    // more".
    if (reasons.size() > 1) why += "; and " + std::to_string(reasons.size() - 1) + " more";
    DamageNotice::Loss loss = loss_;
    loss.fault = DamageNotice::Fault::HasADamagedRecord;
    // Play goes on despite these records, so the weight and part given by the owner are replaced
    // by the milder loss.
    if (rejected_.playsOn()) {
        using Cost = com::kovra::errors::RejectedRecords::Cost;
        const bool looks = rejected_.costs(Cost::Look);
        const bool sounds = rejected_.costs(Cost::Sound);
        loss.weight = DamageNotice::Weight::PlaysWithout;
        loss.part = looks && sounds ? "some of its pictures and sounds"
                    : sounds        ? "some of its sounds"
                                    : "some of its pictures";
    }
    DamageNotice::tell(loss, file_, why);
}

void FileRecords::tellUnreadable(const std::string& why) const {
    DamageNotice::Loss loss = loss_;
    loss.fault = DamageNotice::Fault::CannotBeRead;
    DamageNotice::tell(loss, file_, why);
}

}  // namespace orvanta::data
