/*
 * Keeps an ordered child list in step with each child's parent link, and tells whole subtrees when
 * they join or leave a stage. Adding links the child first and then sends the events; removing
 * sends them first and then unlinks, so the subtree is still attached when the first listener runs
 * in either case. Because listeners may rearrange the tree, parent links and list sizes are read
 * again after events have gone out. Moves within one container send none.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>
#include <string>

#include "platform/core/UncaughtErrors.h"

namespace platform::display {
namespace {
using core::RuntimeError;

// Lists an object before its children. The shared pointers keep every entry alive until its event
// is sent, even if a listener drops it from the tree.
void collectSubtree(const std::shared_ptr<DisplayObject>& object, std::vector<std::shared_ptr<DisplayObject>>& out) {
    out.push_back(object);
    if (const DisplayObjectContainer* container = object->asContainer()) {
        for (const auto& child : container->children()) collectSubtree(child, out);
    }
}

// Listeners may change the tree, so the subtree is taken before the first one runs.
void dispatchToSubtree(const std::shared_ptr<DisplayObject>& object, const char* type) {
    std::vector<std::shared_ptr<DisplayObject>> subtree;
    collectSubtree(object, subtree);
    for (const auto& each : subtree) {
        core::Event event(type);
        each->dispatchEvent(event);
    }
}

[[noreturn]] void rangeError() {
    throw RuntimeError("RangeError", "Error #2006: The supplied index is out of bounds.");
}
}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children with other owners outlive the container, and their raw parent link would dangle.
    for (const auto& child : children_) child->parent_ = nullptr;
}

std::size_t DisplayObjectContainer::checkedIndex(int index, std::size_t size) const {
    if (index < 0 || static_cast<std::size_t>(index) >= size) rangeError();
    return static_cast<std::size_t>(index);
}

std::size_t DisplayObjectContainer::indexOf(const DisplayObject* child) const {
    if (child == nullptr) throw RuntimeError("TypeError", "Error #2007: Parameter child must be non-null.");
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return i;
    }
    throw RuntimeError("ArgumentError", "Error #2025: The supplied DisplayObject must be a child of the caller.");
}

void DisplayObjectContainer::insertChild(std::shared_ptr<DisplayObject> child, int index, bool onTop) {
    if (!child) throw RuntimeError("TypeError", "Error #2007: Parameter child must be non-null.");
    if (child.get() == this)
        throw RuntimeError("ArgumentError", "Error #2024: An object cannot be added as a child of itself.");
    if (child->asStage() != nullptr)
        throw RuntimeError("ArgumentError", "Error #2069: The Stage cannot be added as a child.");
    // Adding an ancestor would close a loop, and upward walks such as topmost() would never end.
    for (const DisplayObject* p = parent_; p != nullptr; p = p->parent_) {
        if (p == child.get()) {
            throw RuntimeError("ArgumentError",
                               "Error #2150: An object cannot be added as a child to one of its descendants.");
        }
    }
    // An index equal to the child count is allowed and appends. All checks come before the first
    // change, so a refused call leaves both containers as they were.
    if (index < 0 || index > numChildren()) rangeError();

    if (child->parent_ == this) {
        // A move within this container: it stays on stage, so no stage events.
        const auto from = static_cast<std::ptrdiff_t>(indexOf(child.get()));
        children_.erase(children_.begin() + from);
        // The index counts positions in the list without the child. In A, B, C, moving A to 1
        // gives B, A, C; moving it to 3 is cut to 2 and gives B, C, A.
        const std::size_t to = onTop ? children_.size() : std::min(static_cast<std::size_t>(index), children_.size());
        children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(to), std::move(child));
        return;
    }
    if (child->parent_ != nullptr) child->parent_->removeChild(child.get());
    // A "removedFromStage" listener may have put it somewhere else meanwhile.
    if (child->parent_ != nullptr) child->parent_->detach(child.get());

    // The position is worked out only now, because listeners run by the removal may have shortened
    // this list since the range check.
    const std::size_t to = onTop ? children_.size() : std::min(static_cast<std::size_t>(index), children_.size());
    // Copied rather than moved, as child is still needed for its parent link and the events.
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(to), child);
    child->parent_ = this;
    if (stage() != nullptr) dispatchToSubtree(child, core::Event::ADDED_TO_STAGE);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::detach(const DisplayObject* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            // Taken out before the erase, so the object survives losing its place in the list. No
            // events are sent from here, and a child that is not in the list gives null.
            std::shared_ptr<DisplayObject> removed = std::move(*it);
            children_.erase(it);
            removed->parent_ = nullptr;
            return removed;
        }
    }
    return nullptr;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child) {
    // Holds the child through the listeners, which may drop every other reference. A null or
    // foreign child throws here, before any event.
    std::shared_ptr<DisplayObject> held = children_[indexOf(child)];
    if (stage() != nullptr) dispatchToSubtree(held, core::Event::REMOVED_FROM_STAGE);
    // Listeners may have moved it already; then it is no longer ours to remove.
    if (held->parent_ == this) detach(held.get());
    return held;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    return removeChild(children_[checkedIndex(index, children_.size())].get());
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
    // Without this, an empty container would get an end index of -1 from the lines below and throw
    // a range error.
    if (children_.empty() && beginIndex == 0) return;
    const int last = numChildren() - 1;
    // INT_MAX means up to the last child. The end is inclusive, so 1 and 2 remove two children.
    if (endIndex == INT_MAX) endIndex = last;
    if (beginIndex < 0 || endIndex < beginIndex || endIndex > last) rangeError();
    // Works from a copy because each removal shifts the list; the parent test then skips children
    // that listeners have already moved away.
    std::vector<std::shared_ptr<DisplayObject>> doomed(children_.begin() + beginIndex,
                                                       children_.begin() + endIndex + 1);
    for (const auto& child : doomed) {
        if (child->parent_ == this) removeChild(child.get());
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    return children_[checkedIndex(index, children_.size())];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
    // Looks at direct children only, from the back; with duplicate names the rearmost wins.
    for (const auto& child : children_) {
        if (child->name() == name) return child;
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const { return static_cast<int>(indexOf(child)); }

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    const std::size_t from = indexOf(child);
    // Both lookups may throw, so they run before the list is touched. The index is the final
    // position: in A, B, C, moving A to 2 gives B, C, A.
    const std::size_t to = checkedIndex(index, children_.size());
    std::shared_ptr<DisplayObject> held = std::move(children_[from]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(from));
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(to), std::move(held));
}

void DisplayObjectContainer::swapChildren(const DisplayObject* child1, const DisplayObject* child2) {
    std::swap(children_[indexOf(child1)], children_[indexOf(child2)]);
}

void DisplayObjectContainer::swapChildrenAt(int index1, int index2) {
    std::swap(children_[checkedIndex(index1, children_.size())], children_[checkedIndex(index2, children_.size())]);
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    // The walk starts at the object itself, so a container contains itself; null gives false.
    for (const DisplayObject* p = object; p != nullptr; p = p->parent()) {
        if (p == this) return true;
    }
    return false;
}

}  // namespace platform::display
