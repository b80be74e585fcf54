#pragma once

#include <cstdint>

namespace orvanta::data::entity {

// Base of the records a state keeps sorted or numbered by an index.
class IndexData {
public:
    explicit IndexData(std::int32_t i) : i(i) {}
    virtual ~IndexData() = default;
    IndexData(const IndexData&) = default;
    IndexData& operator=(const IndexData&) = default;

    std::int32_t i;
};

}  // namespace orvanta::data::entity
