#include "platform/services/LocalCloudStore.h"

#include <algorithm>
#include <system_error>

#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileStore.h"
#include "platform/io/StoragePlaces.h"
#include "platform/services/CloudStoreEvent.h"
#include "platform/services/DocumentName.h"

namespace platform::services {

std::shared_ptr<LocalCloudStore> LocalCloudStore::create(CloudStoreSettings settings) {
    return std::shared_ptr<LocalCloudStore>(new LocalCloudStore(std::move(settings)));
}

bool LocalCloudStore::isSupported() const { return !settings_.unsupported; }

void LocalCloudStore::setUp(const std::string& /*containerId*/) {
    if (!isSupported()) return;
    setUp_ = true;
    answer(CloudStoreEvent::INITIALISED);
    std::vector<std::string> conflicted;
    for (const auto& [name, versions] : settings_.conflicts) {
        if (!versions.empty()) conflicted.push_back(name);
    }
    if (!conflicted.empty()) {
        answer(std::make_shared<CloudStoreEvent>(CloudStoreEvent::CONFLICT, std::nullopt, std::move(conflicted)));
    }
}

bool LocalCloudStore::isAvailable() const { return setUp_ && !settings_.unavailable; }

std::vector<CloudDocument> LocalCloudStore::listDocuments() const {
    std::vector<CloudDocument> documents;
    if (!isAvailable()) return documents;
    const auto folder = io::AppFolders::inStorageFolder(FOLDER);
    // A link or a file in the folder's place holds no documents: the next save sets it
    // aside.
    if (!folder || io::StoragePlaces::find(*folder, io::StoragePlaces::Kind::Folder)) return documents;
    std::error_code error;
    for (std::filesystem::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // A link or a folder is no document: the write of its name sets it aside.
        const bool document = it->symlink_status(error).type() == std::filesystem::file_type::regular;
        if (document && DocumentName::isValid(name) && !deleting_.contains(name)) {
            documents.push_back({name, std::nullopt});
        }
    }
    std::sort(documents.begin(), documents.end(),
              [](const CloudDocument& a, const CloudDocument& b) { return a.fileName < b.fileName; });
    return documents;
}

std::optional<std::filesystem::path> LocalCloudStore::reachableDocument(const std::string& fileName) const {
    if (settings_.failing || !isAvailable() || deleting_.contains(fileName)) return std::nullopt;
    auto path = documentPath(fileName);
    if (!path || !io::FileStore::exists(*path)) return std::nullopt;
    return path;
}

void LocalCloudStore::load(const std::string& fileName) {
    const auto path = reachableDocument(fileName);
    if (!path) {
        answer(CloudStoreEvent::LOAD_ERROR);
        return;
    }
    io::FileStore::FileError error;
    auto bytes = io::FileStore::readBytes(*path, MAX_DOCUMENT_BYTES, &error);
    if (!bytes) {
        core::ErrorHook::report("cloud document " + fileName + " could not be read: " + error.message);
        answer(CloudStoreEvent::LOAD_ERROR);
        return;
    }
    CloudDocument document{fileName, std::nullopt};
    if (!bytes->empty()) document.data = std::move(*bytes);
    answer(std::make_shared<CloudStoreEvent>(CloudStoreEvent::LOAD_COMPLETE, std::move(document)));
}

void LocalCloudStore::save(const CloudDocument& document) {
    const bool saved = !settings_.failing && isAvailable() &&
                       writeDocument(document.fileName, document.data.value_or(std::vector<std::uint8_t>{}));
    answer(saved ? CloudStoreEvent::SAVE_COMPLETE : CloudStoreEvent::SAVE_ERROR);
}

void LocalCloudStore::remove(const std::string& fileName) {
    if (!reachableDocument(fileName)) {
        answer(CloudStoreEvent::DELETE_ERROR);
        return;
    }
    // The document is gone for every request from now on, but its file stays until the
    // answer's listeners have had their turn: a save of it there (the game deletes a
    // document to write it anew) replaces the file in one rename, so a kill at any
    // moment leaves the old document or the new one, never none.
    deleting_.insert(fileName);
    std::weak_ptr<LocalCloudStore> self = weak_from_this();
    core::EventQueue::main().post(
        [self, fileName] {
            const auto alive = self.lock();
            if (!alive) return;
            CloudStoreEvent event(CloudStoreEvent::DELETE_COMPLETE);
            alive->dispatchEvent(event);
            if (alive->deleting_.erase(fileName) == 0) return;
            std::error_code ignored;
            if (const auto file = documentPath(fileName)) std::filesystem::remove(*file, ignored);
        },
        settings_.delayMilliseconds);
}

std::vector<CloudDocument> LocalCloudStore::versions(const std::string& fileName) const {
    std::vector<CloudDocument> found;
    const auto conflict = settings_.conflicts.find(fileName);
    if (conflict == settings_.conflicts.end()) return found;
    for (const std::string& text : conflict->second) {
        found.push_back({fileName, std::vector<std::uint8_t>(text.begin(), text.end())});
    }
    return found;
}

void LocalCloudStore::resolve(const std::string& fileName, const CloudDocument& version) {
    if (settings_.conflicts.erase(fileName) == 0) return;
    writeDocument(fileName, version.data.value_or(std::vector<std::uint8_t>{}));
}

std::optional<std::filesystem::path> LocalCloudStore::documentPath(const std::string& fileName) {
    if (!DocumentName::isValid(fileName)) return std::nullopt;
    return io::AppFolders::inStorageFolder(std::string(FOLDER) + fileName);
}

bool LocalCloudStore::writeDocument(const std::string& fileName, const std::vector<std::uint8_t>& data) {
    const auto path = documentPath(fileName);
    if (!path) {
        core::ErrorHook::report("cloud document name refused: " + fileName);
        return false;
    }
    // Written again, a document being deleted is replaced instead; a write that fails
    // leaves it as it was.
    deleting_.erase(fileName);
    return io::FileStore::makeFoldersFor(*path) && io::FileStore::writeBytes(*path, data);
}

void LocalCloudStore::answer(const char* type) { answer(std::make_shared<CloudStoreEvent>(type)); }

void LocalCloudStore::answer(std::shared_ptr<CloudStoreEvent> event) {
    // A store dropped before its answer is due answers nothing.
    std::weak_ptr<LocalCloudStore> self = weak_from_this();
    core::EventQueue::main().post(
        [self, event] {
            if (const auto alive = self.lock()) alive->dispatchEvent(*event);
        },
        settings_.delayMilliseconds);
}

}  // namespace platform::services
