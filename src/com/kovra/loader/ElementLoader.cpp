/*
 * Turns the child clips of a loaded file's root into assets, indexed by instance name, and hands
 * out those same clips on request until it is disposed.
 */
#include "com/kovra/loader/ElementLoader.h"

#include <utility>
#include <vector>

#include "com/kovra/utils/MCUtils.h"
#include "platform/display/MovieClip.h"
#include "platform/library/Loader.h"

namespace com::kovra::loader {

using platform::display::MovieClip;

ElementLoader::ElementLoader(std::string id, std::string path, Callback callBack)
    : AssetLoader(std::move(id), std::move(path), std::move(callBack)) {}

void ElementLoader::onCompleted(platform::core::Event& evt) {
    auto names = std::make_shared<std::vector<std::string>>();
    clipsByName_.clear();
    if (const std::shared_ptr<MovieClip> root = loader_ ? loader_->content() : nullptr) {
        const int count = root->numChildren();
        root->gotoAndStop(1);
        // Going to frame 1 can change the children, so both counts bound the loop: with 5 before
        // and 3 after, it ends after index 2.
        for (int i = 0; i < count && i < root->numChildren(); ++i) {
            // Only clips are assets: anything else in the root is left where it is.
            const auto child = std::dynamic_pointer_cast<MovieClip>(root->getChildAt(i));
            if (!child) continue;
            utils::MCUtils::recursiveGotoAndStop(child, 1);
            child->setY(0);
            child->setX(0);
            names->push_back(child->name());
            // For a repeated name emplace keeps the first clip, though the name list holds both
            // entries.
            clipsByName_.emplace(child->name(), child);
        }
    }
    // Set before the base runs, as its signal makes the registry read this list. Without a root it
    // is empty, not null, so the library still counts as come in.
    elementsInLibrary_ = std::move(names);
    AssetLoader::onCompleted(evt);
}

std::shared_ptr<MovieClip> ElementLoader::getMovieClipById(const std::string& id) {
    const auto found = clipsByName_.find(id);
    return found == clipsByName_.end() ? nullptr : found->second;
}

void ElementLoader::dispose() {
    AssetLoader::dispose();
    clipsByName_.clear();
}

}  // namespace com::kovra::loader
