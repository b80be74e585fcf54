#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestOutput.h"

namespace test_app {

// A copy of the demo game in the scratch folder `name`, with every `from` in the file at
// `path` (inside it) made `to`; answers the copy's folder. A library's names keep their
// length, so that its manifest keeps its size.
inline std::filesystem::path damagedCopy(const std::string& name, const std::filesystem::path& path,
                                         const std::vector<std::pair<std::string, std::string>>& renames) {
    const auto app = test_support::scratchFolder(name) / "app";
    std::filesystem::remove_all(app);
    std::filesystem::copy(PELAGRIN_DEMO_APP, app, std::filesystem::copy_options::recursive);
    std::string bytes;
    {
        std::ifstream in(app / path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const auto& [from, to] : renames) {
        EXPECT_NE(bytes.find(from), std::string::npos) << from;
        for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
            bytes.replace(at, from.size(), to);
        }
    }
    std::ofstream(app / path, std::ios::binary | std::ios::trunc) << bytes;
    return app;
}

}  // namespace test_app
