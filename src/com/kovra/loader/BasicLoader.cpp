#include "com/kovra/loader/BasicLoader.h"

#include <utility>

namespace com::kovra::loader {

BasicLoader::BasicLoader(std::string id, std::string path, Callback callBack)
    : hasLoaded(std::make_shared<platform::core::Signal<const std::string&>>()),
      path_(std::move(path)),
      id_(std::move(id)),
      callBack_(std::move(callBack)) {}

void BasicLoader::onCompleted(platform::core::Event& /*evt*/) {
    if (hasLoaded) {
        hasLoaded->removeAll();
        hasLoaded.reset();
    }
    // Taken out before the call: the callback may dispose this loader, which drops it.
    Callback callBack = std::move(callBack_);
    callBack_ = nullptr;
    if (callBack) callBack();
    isLoaded_ = true;
}

void BasicLoader::dispose() {
    callBack_ = nullptr;
    if (hasLoaded) {
        hasLoaded->removeAll();
        hasLoaded.reset();
    }
}

}  // namespace com::kovra::loader
