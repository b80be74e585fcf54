#pragma once

#include <string_view>

namespace platform::core {

// An object whose numeric properties can be read and written by name ("x", "alpha",
// "volume"): what property tweens drive.
class NumericProperties {
public:
    virtual ~NumericProperties() = default;
    // NaN for a name the object does not have.
    virtual double getNumericProperty(std::string_view name) const = 0;
    // Answers false, and changes nothing, for a name the object does not have.
    virtual bool setNumericProperty(std::string_view name, double value) = 0;
};

}  // namespace platform::core
