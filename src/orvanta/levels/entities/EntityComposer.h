#pragma once

#include "com/kovra/core/ViewGameComponent.h"

namespace orvanta::levels::entities {

// One running scene entity. The entity pool builds them all at start-up, before any
// level exists, so the constructor takes nothing; a level brings an entity up in the
// state of its record.
class EntityComposer : public com::kovra::core::ViewGameComponent {
public:
    EntityComposer() = default;
};

}  // namespace orvanta::levels::entities
