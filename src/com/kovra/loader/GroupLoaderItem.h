#pragma once

#include <string>
#include <utility>

namespace com::kovra::loader {

// One library of a group load. assetsOnStage is carried for the record: a group loads
// every item as an element library.
struct GroupLoaderItem {
    std::string id;
    std::string path;
    bool isForState = true;
    bool assetsOnStage = true;

    GroupLoaderItem(std::string id_, std::string path_, bool isForState_ = true, bool assetsOnStage_ = true)
        : id(std::move(id_)), path(std::move(path_)), isForState(isForState_), assetsOnStage(assetsOnStage_) {}
};

}  // namespace com::kovra::loader
