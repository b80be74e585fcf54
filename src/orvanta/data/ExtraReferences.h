#pragma once

#include <functional>
#include <string>

namespace com::kovra::errors {
class RejectedRecords;
}

namespace orvanta::data {

class ExtraData;

// The pictures the extras data names for the extras screen, checked once its library is
// in: a cell shows the extra's found picture once it is found and its shadow until then
// (ExtraElementData). A picture no library holds leaves the cell empty: a look is lost,
// reported to the extras data's gathering `rejected`.
class ExtraReferences {
public:
    // Whether a loaded library holds the name.
    using Holds = std::function<bool(const std::string& name)>;

    ExtraReferences() = delete;

    static void report(const ExtraData& extras, const Holds& holds, com::kovra::errors::RejectedRecords& rejected);
};

}  // namespace orvanta::data
