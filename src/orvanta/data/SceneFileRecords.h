#pragma once

#include <string>

#include "com/kovra/errors/RejectedRecords.h"

namespace orvanta::data {

// Gathers, while it lives, what the readers reject or cannot resolve in one file of a
// scene, and tells it once for the file: a record lost may leave the scene impossible to
// finish, and nothing in play says why.
class SceneFileRecords {
public:
    // `role` is what the file is to the scene ("its level file", "its inventory").
    SceneFileRecords(std::string scene, std::string role, std::string file);

    // When the read met anything: "the scene <scene> cannot be played: <role> <file> has
    // a damaged record (<the first reason>[; and N more])", quiet run or not.
    void tell() const;
    // The file could not be read at all: "the scene <scene> cannot be played: <role>
    // <file> cannot be read (<why>)", quiet run or not.
    void tellUnreadable(const std::string& why) const;

private:
    std::string scene_;
    std::string role_;
    std::string file_;
    com::kovra::errors::RejectedRecords rejected_;
};

}  // namespace orvanta::data
