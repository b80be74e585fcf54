#pragma once

#include <climits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform::display {

// A display object with children, drawn in index order (the last on top).
//
// Misuse throws platform::core::RuntimeError, named as the reference runtime names it,
// so that it reaches the uncaught-error funnel when it escapes a dispatch:
//   "TypeError"      a null child;
//   "ArgumentError"  adding an object to itself or to one of its descendants, adding a
//                    stage, or naming an object that is not a child;
//   "RangeError"     an index out of range.
// Adding, removing or moving an object dispatches "addedToStage" or "removedFromStage"
// to it and to each of its descendants (parents first) when it joins or leaves the tree
// of a stage; "removedFromStage" comes while the object is still on stage.
class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    // Puts the child on top, taking it from its former parent; a child of this container
    // moves to the top. Answers the child.
    template <class T>
    std::shared_ptr<T> addChild(std::shared_ptr<T> child) {
        insertChild(child, numChildren(), true);
        return child;
    }
    // index 0..numChildren.
    template <class T>
    std::shared_ptr<T> addChildAt(std::shared_ptr<T> child, int index) {
        insertChild(child, index, false);
        return child;
    }
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    // Removes the children from beginIndex to endIndex, both included.
    void removeChildren(int beginIndex = 0, int endIndex = INT_MAX);

    int numChildren() const { return static_cast<int>(children_.size()); }
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    // The first child with that name, or null.
    std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* child1, const DisplayObject* child2);
    void swapChildrenAt(int index1, int index2);
    // Whether the object is this container or one of its descendants.
    bool contains(const DisplayObject* object) const;

    template <class T>
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<T>& child) {
        return removeChild(child.get());
    }
    template <class T>
    int getChildIndex(const std::shared_ptr<T>& child) const {
        return getChildIndex(child.get());
    }
    template <class T>
    void setChildIndex(const std::shared_ptr<T>& child, int index) {
        setChildIndex(child.get(), index);
    }
    template <class T>
    bool contains(const std::shared_ptr<T>& object) const {
        return contains(object.get());
    }

    // Touches: whether this container can be the target, and whether its children can.
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool value) { mouseEnabled_ = value; }
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool value) { mouseChildren_ = value; }

    // In drawing order, for traversals. Walk a copy when the walk may change the tree.
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    DisplayObjectContainer* asContainer() override { return this; }
    const DisplayObjectContainer* asContainer() const override { return this; }

protected:
    DisplayObjectContainer() = default;

private:
    void insertChild(std::shared_ptr<DisplayObject> child, int index, bool onTop);
    std::size_t checkedIndex(int index, std::size_t size) const;
    std::size_t indexOf(const DisplayObject* child) const;  // throws when not a child
    std::shared_ptr<DisplayObject> detach(const DisplayObject* child);

    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool mouseEnabled_ = true;
    bool mouseChildren_ = true;
};

}  // namespace platform::display
