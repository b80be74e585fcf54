#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/kovra/loader/GroupLoaderItem.h"

namespace com::kovra::loader {

// Loads a list of libraries through the registry and calls back once, when all of them
// are in, always on a later tick than the one that asked. The constructor starts every
// load; an item whose id is registered already counts as in, so a group of such items,
// like a group of no items, calls back at the next tick. An item whose library fails to
// load is reported and counts as in, so the group still calls back once the others are
// in; `onItemFailed`, when given, hears of each such item first.
//
// The answer goes only to a group still held: its owner drops the group to drop the
// answer (a screen left while it loads). The loads it started go on in the registry, and
// an item that fails is still told.
class GroupLoading {
public:
    using Callback = std::function<void()>;
    using ItemCallback = std::function<void(const GroupLoaderItem&)>;

    // Each item's own isForState decides its scope. A group made and dropped at once
    // would never answer.
    [[nodiscard]] GroupLoading(const std::vector<GroupLoaderItem>& files, Callback callBack,
                               ItemCallback onItemFailed = nullptr);
    ~GroupLoading();
    GroupLoading(const GroupLoading&) = delete;
    GroupLoading& operator=(const GroupLoading&) = delete;

private:
    struct Progress {
        int itemsToLoad = 0;
        int itemsLoaded = 0;
        Callback callBack;
    };

    static void onItemCompleted(Progress& progress);
    static void answer(Progress& progress);

    std::shared_ptr<Progress> progress_;
};

}  // namespace com::kovra::loader
