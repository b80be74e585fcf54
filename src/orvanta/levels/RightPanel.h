#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvanta/levels/BasicPanel.h"
#include "platform/core/Connections.h"
#include "platform/core/Singleton.h"

namespace platform::display {
class Sprite;
}

namespace orvanta::levels {

// The panel at the right edge that shows the place's extras: a column of empty slots,
// one per extra, filled one by one as they are collected; it answers the inventory's
// hasExtra.
class RightPanel : public BasicPanel {
    using SingletonEnforcer = platform::core::Singleton<RightPanel>::Token;

public:
    // Builds the panel on first use; it lives for the rest of the run.
    static const std::shared_ptr<RightPanel>& getInstance();

    explicit RightPanel(const SingletonEnforcer* singletonEnforcer);

    void restart() override;
    // One empty slot per extra of the place, and the hasExtra listener. The slots of an
    // earlier refresh are dropped first.
    void refreshView() override;

    // The slots, top to bottom.
    const std::vector<std::shared_ptr<platform::display::Sprite>>& extras() const { return extras_; }
    // The index of the slot the next extra fills.
    int nextElement() const { return nextElement_; }

protected:
    void createView() override;
    void showIconBig() override;
    void fxCompleted() override;
    // The slot the next extra fills; null when every slot is filled.
    std::shared_ptr<platform::display::DisplayObjectContainer> container() const override;
    std::shared_ptr<platform::display::MovieClip> finalIcon() override;
    void disposeView() override;

private:
    void setEmptyExtra(int i);
    void onHasExtra(const std::string& element);

    int nextElement_ = 0;
    std::vector<std::shared_ptr<platform::display::Sprite>> extras_;
    platform::core::Connections connections_;
};

}  // namespace orvanta::levels
