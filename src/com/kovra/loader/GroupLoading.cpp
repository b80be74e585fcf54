#include "com/kovra/loader/GroupLoading.h"

#include <utility>

#include "com/kovra/loader/AssetsLibrary.h"

namespace com::kovra::loader {

GroupLoading::GroupLoading(const std::vector<GroupLoaderItem>& files, Callback callBack,
                           const std::string& /*stateId*/, bool /*isForState*/)
    : progress_(std::make_shared<Progress>()) {
    progress_->callBack = std::move(callBack);
    progress_->itemsToLoad = static_cast<int>(files.size());
    progress_->itemsLoaded = 0;
    for (const GroupLoaderItem& item : files) {
        AssetsLibrary::getInstance().loadAsset(
            item.id, item.path, [progress = progress_] { onItemCompleted(*progress); }, item.isForState, true);
    }
}

void GroupLoading::onItemCompleted(Progress& progress) {
    ++progress.itemsLoaded;
    if (progress.itemsLoaded >= progress.itemsToLoad && progress.callBack) {
        Callback callBack = std::move(progress.callBack);
        progress.callBack = nullptr;
        callBack();
    }
}

}  // namespace com::kovra::loader
