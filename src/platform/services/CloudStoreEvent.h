#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/services/CloudDocument.h"

namespace platform::services {

// A result of the cloud document store: a load carries the document it read, a
// conflict the names of the documents in conflict; the other types carry nothing.
class CloudStoreEvent : public core::Event {
public:
    static constexpr const char* INITIALISED = "documentstore:state:initialised";
    static constexpr const char* CONFLICT = "documentstore:conflict";
    static constexpr const char* LOAD_COMPLETE = "document:load:complete";
    static constexpr const char* LOAD_ERROR = "document:load:error";
    static constexpr const char* SAVE_COMPLETE = "document:save:complete";
    static constexpr const char* SAVE_ERROR = "document:save:error";
    static constexpr const char* DELETE_COMPLETE = "document:delete:complete";
    static constexpr const char* DELETE_ERROR = "document:delete:error";

    explicit CloudStoreEvent(std::string type, std::optional<CloudDocument> document = std::nullopt,
                             std::vector<std::string> conflicted = {})
        : Event(std::move(type)), document_(std::move(document)), conflicted_(std::move(conflicted)) {}

    const std::optional<CloudDocument>& document() const { return document_; }
    const std::vector<std::string>& conflicted() const { return conflicted_; }

private:
    std::optional<CloudDocument> document_;
    std::vector<std::string> conflicted_;
};

}  // namespace platform::services
