#pragma once

namespace com::kovra::core {

// Anything that is stepped once per frame, by the frame loop or by the component that
// nests it.
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void coreUpdate() = 0;

protected:
    IUpdatable() = default;
    IUpdatable(const IUpdatable&) = default;
    IUpdatable& operator=(const IUpdatable&) = default;
};

}  // namespace com::kovra::core
