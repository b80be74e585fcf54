#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/kovra/bitmap/compostView/CompostViewData.h"
#include "com/kovra/loader/PieceNeed.h"
#include "platform/core/Singleton.h"

namespace platform::io {
class XmlNode;
}

namespace com::kovra::errors {
class RejectedRecords;
}

namespace com::kovra::bitmap::compostView {

// Every composite animation loaded, by id, in three scopes: permanent (never cleared),
// level (one place) and state (one scene). An id loaded again replaces the earlier
// animation whatever its scope, and clearing any scope that recorded it removes it.
class CompostViewsData {
    // Only CompostViewsData can make one, so only getInstance() builds the shared registry.
    using SingletonEnforcer = platform::core::Singleton<CompostViewsData>::Token;

public:
    // Frames times layers (and hero tracks) that the animations of one file may hold
    // together: some 300 times what the game's largest file has. An animation that would
    // pass it is reported and kept without frames.
    static constexpr std::int64_t kMaxFrameRecordsPerFile = 1 << 18;

    static CompostViewsData& getInstance();

    // Without the token this reports the misuse and still builds a working registry of
    // its own, unrelated to getInstance()'s.
    explicit CompostViewsData(const SingletonEnforcer* singletonEnforcer);
    CompostViewsData(const CompostViewsData&) = delete;
    CompostViewsData& operator=(const CompostViewsData&) = delete;

    // Each takes the root element of an animation file: every "a" element below it is
    // one animation. What the readers reject goes to the file's gathering `rejected`;
    // `pieces` is what a clip a layer shows costs when no library holds it.
    void addLevelAnimations(const platform::io::XmlNode& data, errors::RejectedRecords& rejected,
                            const loader::PieceNeed& pieces);
    void addCommonAnimations(const platform::io::XmlNode& data, errors::RejectedRecords& rejected,
                             const loader::PieceNeed& pieces);
    void addStateAnimations(const platform::io::XmlNode& data, errors::RejectedRecords& rejected,
                            const loader::PieceNeed& pieces);
    void clearLevelAnimations();
    void clearStateAnimations();
    // Null when no animation has that id.
    std::shared_ptr<CompostViewData> getAnimation(const std::string& id) const;
    bool hasAnimation(const std::string& id) const;

private:
    void addAnimations(const platform::io::XmlNode& data, std::vector<std::string>& scope,
                       errors::RejectedRecords& rejected, const loader::PieceNeed& pieces);
    void clear(std::vector<std::string>& scope);

    std::map<std::string, std::shared_ptr<CompostViewData>> animations_;
    std::vector<std::string> permanentAnimations_;
    std::vector<std::string> levelAnimations_;
    std::vector<std::string> stateAnimations_;
};

}  // namespace com::kovra::bitmap::compostView
