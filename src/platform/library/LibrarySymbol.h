#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/library/LibraryChild.h"

namespace platform::library {

// A symbol (a movie clip) of a resource library, as written and as read.
struct LibrarySymbol {
    std::string className;
    int totalFrames = 1;
    std::map<int, std::string> labels;   // frame (from 1) to label
    std::set<int> stops;                 // frames the clip stops on when it reaches them
    std::vector<LibraryChild> children;  // depth order, bottom first
};

}  // namespace platform::library
