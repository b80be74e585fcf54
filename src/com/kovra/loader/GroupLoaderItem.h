#pragma once

#include <string>

namespace com::kovra::loader {

// One library of a group load. A group loads every item as an element library;
// isForState decides whether it goes with the running game state or stays for the run.
struct GroupLoaderItem {
    std::string id;
    std::string path;
    bool isForState = true;
};

}  // namespace com::kovra::loader
