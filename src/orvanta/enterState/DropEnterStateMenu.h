#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/kovra/core/GameComponent.h"
#include "platform/core/Connections.h"
#include "platform/core/Signal.h"

namespace platform::display {
class MovieClip;
}
namespace com::kovra::ui {
class Button;
}

namespace orvanta::enterState {

// A drop-down strip of numbered buttons on the title: one animated clip whose head
// button ("Main") opens and closes it; while it stands on its "Open" frame its items
// ("Button1".."Button9") take touches and report their 1-based index. It knows nothing
// of what the items do.
class DropEnterStateMenu : public com::kovra::core::GameComponent {
public:
    // Use create(): the nested buttons need a shared reference to this menu.
    DropEnterStateMenu(const std::string& asset, double scale);
    ~DropEnterStateMenu() override;

    static std::shared_ptr<DropEnterStateMenu> create(const std::string& asset, double scale);

    void dispose() override;

    // Showing gives the head button back with the items inactive; hiding deactivates
    // every button and sends the menu back to closed.
    void setVisible(bool value);
    // Replaces the icon inside item `button`'s "graphic" child.
    void changeGraphic(int button, const std::shared_ptr<platform::display::MovieClip>& asset);
    // The clip stands on the frame labelled "Open".
    bool isOpened() const;
    void setButtonActive(bool value);
    void setBlockAllButtons(bool value);
    void setX(int value);
    void setY(int value);
    int width() const;

    bool isOpening() const { return isOpening_; }
    bool isClosing() const { return isClosing_; }
    // Number of items plus the head button.
    int buttonsLen() const { return buttonsLen_; }
    const std::shared_ptr<platform::display::MovieClip>& view() const { return dropMenu_; }

    std::unique_ptr<platform::core::Signal<int>> hasPressed;

protected:
    void update() override;

private:
    void build();
    void onButtonPressed(com::kovra::ui::Button& button);
    void onOpen(com::kovra::ui::Button& button);

    std::shared_ptr<platform::display::MovieClip> dropMenu_;
    // Also nested, in this order: the head first, then the items.
    std::shared_ptr<com::kovra::ui::Button> head_;
    std::vector<std::shared_ptr<com::kovra::ui::Button>> items_;
    std::string asset_;
    double scale_ = 1;
    bool isOpening_ = false;
    bool isClosing_ = false;
    int buttonsLen_ = 1;
    platform::core::Connections connections_;
};

}  // namespace orvanta::enterState
