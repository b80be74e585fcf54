#include "com/kovra/gameCenter/IOSStorage.h"

#include <string>
#include <utility>
#include <vector>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/gameCenter/CloudDocumentReader.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "platform/core/Convert.h"
#include "platform/services/CloudStoreEvent.h"
#include "platform/services/LocalCloudStore.h"

namespace com::kovra::gameCenter {

using platform::services::CloudDocument;
using platform::services::CloudStoreEvent;

IOSStorage::IOSStorage(std::shared_ptr<platform::services::LocalCloudStore> store, LocalProgress progress)
    : store_(std::move(store)), progress_(std::move(progress)) {
    // A store that cannot be set up leaves the client not set up; the game plays on
    // without a cloud copy, so nothing is reported.
    try {
        if (store_ == nullptr || !store_->isSupported()) return;
        store_->addEventListener(CloudStoreEvent::INITIALISED, this, &IOSStorage::ds_initialisedHandler);
        store_->addEventListener(CloudStoreEvent::CONFLICT, this, &IOSStorage::ds_conflictHandler);
        store_->setUp("");
    } catch (...) {
    }
}

IOSStorage::~IOSStorage() {
    if (timer_) platform::core::EventQueue::main().cancel(*timer_);
    // The store serves this client alone: nothing of it may call back into a freed one.
    if (store_) store_->removeAllEventListeners();
}

void IOSStorage::ds_conflictHandler(Event& event) {
    for (const std::string& fileName : event.conflicted()) {
        const std::vector<CloudDocument> versions = store_->versions(fileName);
        if (!versions.empty()) store_->resolve(fileName, versions.front());
    }
}

void IOSStorage::ds_initialisedHandler(Event& /*event*/) {
    hasLoaded_ = true;
    store_->addEventListener(CloudStoreEvent::SAVE_COMPLETE, this, &IOSStorage::document_saveCompleteHandler);
    store_->addEventListener(CloudStoreEvent::SAVE_ERROR, this, &IOSStorage::document_saveErrorHandler);
    readDocuments();
    hasLoaded.dispatch();
}

void IOSStorage::readDocuments() {
    if (!store_->isAvailable()) {
        reRead();
        return;
    }
    bool hasLevels = false;
    bool hasExtras = false;
    for (const CloudDocument& document : store_->listDocuments()) {
        hasLevels = hasLevels || document.fileName.find(LEVELS) != std::string::npos;
        hasExtras = hasExtras || document.fileName.find(EXTRAS) != std::string::npos;
    }
    if (!hasLevels) createLevels();
    if (!hasExtras) saveCurrentExtraStatus();
}

void IOSStorage::reRead() {
    // The list is read again once per run at most.
    if (savedGamesTries_ > 0) return;
    ++savedGamesTries_;
    timer_ = platform::core::EventQueue::main().post([this] { reloadGames(); }, RE_READ_DELAY_MILLISECONDS);
}

void IOSStorage::reloadGames() {
    timer_.reset();
    readDocuments();
}

void IOSStorage::onRetrieveExtras() {
    if (!hasLoaded_) {
        hasFailed.dispatch();
        return;
    }
    loadDocument(EXTRAS);
}

void IOSStorage::onRetrieveLevel() {
    if (!hasLoaded_) {
        hasFailed.dispatch();
        return;
    }
    loadDocument(LEVELS);
}

void IOSStorage::loadDocument(const std::string& fileName) {
    if (!store_->isAvailable()) return;
    store_->addEventListener(CloudStoreEvent::LOAD_COMPLETE, this, &IOSStorage::document_loadCompleteHandler);
    store_->addEventListener(CloudStoreEvent::LOAD_ERROR, this, &IOSStorage::document_loadErrorHandler);
    store_->load(fileName);
}

void IOSStorage::document_loadCompleteHandler(Event& event) {
    stopListeningToLoads();
    const std::optional<CloudDocument>& document = event.document();
    const CloudDocumentReader::Bytes noData;
    const CloudDocumentReader::Bytes& data = document ? document->data : noData;
    const std::string fileName = document ? document->fileName : std::string(LEVELS);
    std::string problem;
    // A document that cannot be read is not adopted: the progress keeps what it has and
    // the request ends as a failure the player is told about.
    if (fileName == EXTRAS) {
        auto extras = CloudDocumentReader::extras(data, problem);
        if (!extras) {
            errors::throwError("Cloud document " + fileName + " " + problem);
            hasFailed.dispatch();
            return;
        }
        currentStoredExtras_ = std::move(extras);
        hasSyncExtras.dispatch();
    } else {
        const auto level = CloudDocumentReader::levelIndex(data, problem);
        if (!level) {
            errors::throwError("Cloud document " + fileName + " " + problem);
            hasFailed.dispatch();
            return;
        }
        currentStoredLevel_ = *level;
        hasSyncLevel.dispatch();
    }
}

void IOSStorage::document_loadErrorHandler(Event& /*event*/) {
    // Before the failure is told: a listener that answers it with the next load (the
    // cloud dialog's Sync reads the level after a failed extras read) listens anew, and
    // its listeners must not be the ones taken away.
    stopListeningToLoads();
    hasFailed.dispatch();
}

void IOSStorage::updateLevels(int level) {
    if (!hasLoaded_) {
        hasFailed.dispatch();
        return;
    }
    saveToFile(LEVELS, platform::core::Convert::toText(level));
}

void IOSStorage::deleteAndReCreateLevels() {
    if (!hasLoaded_) {
        hasFailed.dispatch();
        return;
    }
    if (!store_->isAvailable()) return;
    store_->addEventListener(CloudStoreEvent::DELETE_COMPLETE, this, &IOSStorage::document_deleteCompleteHandler);
    store_->addEventListener(CloudStoreEvent::DELETE_ERROR, this, &IOSStorage::document_deleteErrorHandler);
    store_->remove(LEVELS);
}

void IOSStorage::document_deleteCompleteHandler(Event& /*event*/) {
    stopListeningToDeletes();
    createLevels();
}

void IOSStorage::document_deleteErrorHandler(Event& /*event*/) {
    stopListeningToDeletes();
    hasFailed.dispatch();
}

void IOSStorage::saveExtrasMix() {
    if (!hasLoaded_) {
        hasFailed.dispatch();
        return;
    }
    const std::string joined = progress_.extrasString() + "/" + platform::core::Convert::toText(currentStoredExtras_);
    // An empty document would be refused by the next read, and that Sync would fail.
    saveToFile(EXTRAS, orPlaceholder(GameCenterController::mergeStringExtrasData(joined)));
}

void IOSStorage::saveCurrentExtraStatus() {
    if (!hasLoaded_) {
        hasFailed.dispatch();
        return;
    }
    saveToFile(EXTRAS, orPlaceholder(progress_.extrasString()));
}

std::string IOSStorage::orPlaceholder(const std::string& extras) {
    // The store keeps no empty document: a placeholder entry stands for "no extras".
    return extras.empty() ? NO_EXTRAS : extras;
}

void IOSStorage::saveToFile(const std::string& file, const std::string& content) {
    store_->save({file, std::vector<std::uint8_t>(content.begin(), content.end())});
}

void IOSStorage::document_saveErrorHandler(Event& /*event*/) { hasFailed.dispatch(); }

void IOSStorage::document_saveCompleteHandler(Event& /*event*/) { hasSaved.dispatch(); }

void IOSStorage::createLevels() { saveToFile(LEVELS, platform::core::Convert::toText(progress_.levelIndex())); }

void IOSStorage::stopListeningToLoads() {
    store_->removeEventListener(CloudStoreEvent::LOAD_COMPLETE, this, &IOSStorage::document_loadCompleteHandler);
    store_->removeEventListener(CloudStoreEvent::LOAD_ERROR, this, &IOSStorage::document_loadErrorHandler);
}

void IOSStorage::stopListeningToDeletes() {
    store_->removeEventListener(CloudStoreEvent::DELETE_COMPLETE, this, &IOSStorage::document_deleteCompleteHandler);
    store_->removeEventListener(CloudStoreEvent::DELETE_ERROR, this, &IOSStorage::document_deleteErrorHandler);
}

}  // namespace com::kovra::gameCenter
