#pragma once

#include <string>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/DamageNotice.h"

namespace orvanta::data {

// Gathers what the readers reject, or the checks cannot resolve, in one of the game's
// data files, and tells it once for the file: a record lost may leave a scene impossible
// to finish or an extra out of reach, and nothing in play says why.
class FileRecords {
public:
    // `loss` is what a record that breaks takes (its whole, weight, part
    // and the file's role, as in "the scene harbour", "its level file").
    FileRecords(DamageNotice::Loss loss, std::string file);

    // What the file's readers and checks report to.
    com::kovra::errors::RejectedRecords& rejected() { return rejected_; }
    const std::string& file() const { return file_; }

    // When anything was reported: "<loss> <file> has a damaged record (<the first reason
    // that costs more than a look or a sound>[; and N more])", quiet run or not; a file
    // whose every reason costs a look or a sound only "<whole> plays without some of its
    // pictures[ and sounds]: ..." or "... some of its sounds: ...".
    void tell() const;
    // The file could not be read at all: "<loss> <file> cannot be read (<why>)".
    void tellUnreadable(const std::string& why) const;

private:
    DamageNotice::Loss loss_;
    std::string file_;
    com::kovra::errors::RejectedRecords rejected_;
};

}  // namespace orvanta::data
