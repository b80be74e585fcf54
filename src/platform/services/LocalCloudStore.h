#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/services/CloudDocument.h"
#include "platform/services/CloudStoreSettings.h"

namespace platform::services {

class CloudStoreEvent;

// The cloud document store of this platform: each document is a file of the folder
// "cloud" in the storage folder, its name checked (DocumentName) so that it stays
// there. Set-up, loads, saves and deletes answer later, on the main thread, as events
// of this object from the event queue; listing, versions and resolving answer at once.
// A document is replaced whole: a save is one rename, and a delete followed by a save
// in the delete's answer (the game's way of writing a document anew) is one as well.
class LocalCloudStore : public core::EventDispatcher, public std::enable_shared_from_this<LocalCloudStore> {
public:
    static constexpr const char* FOLDER = "/cloud/";
    // Documents are small texts; a larger file is not read.
    static constexpr std::uintmax_t MAX_DOCUMENT_BYTES = 1024 * 1024;

    static std::shared_ptr<LocalCloudStore> create(CloudStoreSettings settings = {});

    CloudStoreSettings& settings() { return settings_; }

    bool isSupported() const;
    // Sets up the container (the empty id is the default one): "documentstore:state:
    // initialised", then "documentstore:conflict" when documents are in conflict.
    void setUp(const std::string& containerId);
    bool isSetUp() const { return setUp_; }
    bool isAvailable() const;

    // The documents there are, by name, without their data.
    std::vector<CloudDocument> listDocuments() const;
    void load(const std::string& fileName);
    void save(const CloudDocument& document);
    void remove(const std::string& fileName);

    // The versions of a document in conflict, in the store's order; none when it is not.
    std::vector<CloudDocument> versions(const std::string& fileName) const;
    // The version becomes the document and the conflict is over.
    void resolve(const std::string& fileName, const CloudDocument& version);

    // Where a document lives; none for a name that is refused.
    static std::optional<std::filesystem::path> documentPath(const std::string& fileName);

private:
    explicit LocalCloudStore(CloudStoreSettings settings) : settings_(std::move(settings)) {}

    // The file of a document there is, when the store takes requests now.
    std::optional<std::filesystem::path> reachableDocument(const std::string& fileName) const;
    void answer(std::shared_ptr<CloudStoreEvent> event);
    void answer(const char* type);
    bool writeDocument(const std::string& fileName, const std::vector<std::uint8_t>& data);

    CloudStoreSettings settings_;
    bool setUp_ = false;
    // Documents deleted whose files go once their answer has been heard.
    std::set<std::string> deleting_;
};

}  // namespace platform::services
