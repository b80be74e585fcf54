#include "com/kovra/loader/GroupLoading.h"

#include <utility>

#include "com/kovra/loader/AssetsLibrary.h"
#include "platform/core/EventQueue.h"

namespace com::kovra::loader {

GroupLoading::GroupLoading(const std::vector<GroupLoaderItem>& files, Callback callBack, ItemCallback onItemFailed)
    : progress_(std::make_shared<Progress>()) {
    progress_->callBack = std::move(callBack);
    progress_->itemsToLoad = static_cast<int>(files.size());
    progress_->itemsLoaded = 0;
    for (const GroupLoaderItem& item : files) {
        const Callback done = [progress = progress_] { onItemCompleted(*progress); };
        // A library that fails is reported by the registry and counted all the same: the
        // group must not wait for ever on a file that will never load.
        Callback failed = done;
        if (onItemFailed) {
            failed = [done, onItemFailed, item] {
                onItemFailed(item);
                done();
            };
        }
        AssetsLibrary::getInstance().loadAsset(item.id, item.path, done, {.isForState = item.isForState}, failed);
    }
    // Every load answers on a later tick, an item registered already too; a group of
    // nothing has none to wait for, and answers at the next tick as well.
    if (files.empty()) platform::core::EventQueue::main().post([progress = progress_] { answer(*progress); });
}

GroupLoading::~GroupLoading() { progress_->callBack = nullptr; }

void GroupLoading::onItemCompleted(Progress& progress) {
    ++progress.itemsLoaded;
    if (progress.itemsLoaded >= progress.itemsToLoad) answer(progress);
}

void GroupLoading::answer(Progress& progress) {
    if (!progress.callBack) return;
    const Callback callBack = std::move(progress.callBack);
    progress.callBack = nullptr;
    callBack();
}

}  // namespace com::kovra::loader
