#pragma once

#include <functional>
#include <string>

namespace com::kovra::errors {
class RejectedRecords;
}

namespace orvanta::data {

class LevelData;

namespace inventory {
class InventoryData;
}

// The names of a scene's files that lead into its libraries and animation lists, checked
// once they are in: the animation each state shows and the pictures of the place's items.
// A name no library or list holds leaves an entity unseen (and the events its animation
// fires unfired) or an item without its picture; each is reported to the gathering of the
// file that gives it.
class SceneAssetReferences {
public:
    // Whether what is loaded holds the name.
    using Holds = std::function<bool(const std::string& name)>;
    // What the scene's libraries and lists hold, by kind.
    struct Loaded {
        // A clip of a loaded library.
        Holds clip;
        // An animation rasterised from a library's clip.
        Holds animatedBitmap;
        // A composite animation of a loaded list.
        Holds composite;
    };

    SceneAssetReferences() = delete;

    // The animation of each state, by its kind. One the scene lacks costs the state's
    // picture, and more when the state fires events on its frames other than the
    // camera's: those never come.
    static void reportAnimations(const LevelData& level, const Loaded& loaded,
                                 com::kovra::errors::RejectedRecords& rejected);
    // The pictures of the place's items the game asks for in the scene (InventoryItemsData
    // names them): each item's in the bar and the one that flies in when it is given, and
    // the bubble's of each item a bubble of the scene offers to use. Without them the item
    // plays on unseen, or its bubble shows its kind's icon: a look is lost.
    static void reportPictures(const LevelData& level, const inventory::InventoryData& inventory, const Loaded& loaded,
                               com::kovra::errors::RejectedRecords& rejected);
};

}  // namespace orvanta::data
