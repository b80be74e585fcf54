#pragma once

#include <memory>

#include "orvanta/levels/BasicPanel.h"
#include "platform/core/Connections.h"
#include "platform/core/Singleton.h"

namespace orvanta::levels {

// The panel at the top of the screen that shows the level's final item arriving; it
// answers the inventory's hasFinal.
class TopPanel : public BasicPanel {
    using SingletonEnforcer = platform::core::Singleton<TopPanel>::Token;

public:
    static constexpr int TIME_OPEN = 1000;

    // Builds the panel on first use; it lives for the rest of the run.
    static const std::shared_ptr<TopPanel>& getInstance();

    explicit TopPanel(const SingletonEnforcer* singletonEnforcer);

    void restart() override;
    // Shows the final item's shadow in the slot and listens to hasFinal. A refresh
    // without a dispose before it starts from an empty slot all the same.
    void refreshView() override;
    // The panel's height in device pixels, 0 without a view.
    int height() const;

protected:
    void construct() override;
    void createView() override;
    void showIconBig() override;
    std::shared_ptr<platform::display::MovieClip> finalIcon() override;
    void disposeView() override;

private:
    void onHasFinal();
    platform::core::Connections connections_;
};

}  // namespace orvanta::levels
