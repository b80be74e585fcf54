#pragma once

#include <string>
#include <vector>

#include "platform/core/NameLookups.h"

namespace test_support {

// Every name the look-ups say while this object lives, each as "kind|file|name"; the
// recorder it replaced is put back at the end.
class NamesHeard {
public:
    NamesHeard();
    ~NamesHeard();
    NamesHeard(const NamesHeard&) = delete;
    NamesHeard& operator=(const NamesHeard&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    platform::core::NameLookups::Recorder previous_;
};

}  // namespace test_support
