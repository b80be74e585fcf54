#pragma once

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "com/kovra/errors/throwError.h"
#include "platform/core/Convert.h"

namespace com::kovra::memory {

// A fixed number of objects of one type, made once and lent out again and again. The
// objects sit on a ring of nodes with two cursors: one lends (allocNode_), one takes
// back (emptyNode_). From the lending cursor up to, not including, the taking-back one
// the nodes hold the objects that can be lent; every other node is empty and stands for
// an object that is out. With nothing lent, or everything lent, both cursors are on the
// same node and usageCount_ tells which.
//
// The objects are made in allocate(); the object made last is lent first, and an object
// given back is lent again only after the ones that were waiting before it. Lending and
// giving back make no object.
//
// A pool knows which of its objects are waiting, so an object given back twice (or given
// back while it is still waiting) is reported and ignored: otherwise it would sit on two
// nodes and be lent to two users at once.
template <class T>
class ObjectPool {
public:
    using Factory = std::function<std::shared_ptr<T>()>;

    // A pool that does not grow: when all its objects are out, it lends nothing.
    ObjectPool() = default;
    explicit ObjectPool(bool grow) : grow_(grow) {}
    ~ObjectPool() { deconstruct(); }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Empties the ring, dropping every waiting object. The counters keep their values.
    void deconstruct() {
        std::shared_ptr<ObjNode> node = head_;
        // Iterative: letting the chain free itself would recurse once per node.
        while (node) {
            std::shared_ptr<ObjNode> next = std::move(node->next);
            node->data.reset();
            node = std::move(next);
        }
        head_.reset();
        tail_.reset();
        emptyNode_.reset();
        allocNode_.reset();
        waiting_.clear();
    }

    // Back to a pool as made: empty, without a factory or a name, its counters at 0.
    void reset() {
        deconstruct();
        name_.clear();
        factory_ = nullptr;
        initSize_ = 0;
        currSize_ = 0;
        usageCount_ = 0;
    }

    // The number of objects the pool counts as its own.
    int size() const { return currSize_; }
    int usedCount() const { return usageCount_; }
    int unusedCount() const { return currSize_ - usageCount_; }

    // Lends one object. When all are out, a growing pool adds its initial size in new
    // objects; a fixed one reports the exhaustion and lends nothing (null).
    std::shared_ptr<T> object() {
        if (usageCount_ >= currSize_ && grow_ && initSize_ > 0 && tail_) {
            currSize_ += initSize_;
            growBy(initSize_);
        }
        if (usageCount_ >= currSize_ || !allocNode_) {
            errors::throwError("'" + name_ + "' object pool exhausted");
            return nullptr;
        }
        std::shared_ptr<T> lent = std::move(allocNode_->data);
        allocNode_->data.reset();
        allocNode_ = allocNode_->next;
        ++usageCount_;
        if (lent) waiting_[lent.get()] = false;
        return lent;
    }

    // Gives an object back. Nothing happens while nothing is lent; an object that is
    // already waiting in the pool, or null, is reported and ignored. An object that did
    // not come from the pool is taken in like one of its own.
    void setObject(std::shared_ptr<T> obj) {
        if (usageCount_ <= 0 || !emptyNode_) return;
        if (!obj) {
            errors::throwError("'" + name_ + "' object pool: null given back");
            return;
        }
        auto found = waiting_.find(obj.get());
        if (found != waiting_.end() && found->second) {
            errors::throwError("'" + name_ + "' object pool: object given back twice");
            return;
        }
        if (found != waiting_.end()) {
            found->second = true;
        } else {
            waiting_.emplace(obj.get(), true);
        }
        --usageCount_;
        emptyNode_->data = std::move(obj);
        emptyNode_ = emptyNode_->next;
    }

    // Refills the pool with `size` new objects (converted to a 32-bit integer: NaN gives
    // 0), named `className` in the exhaustion report. The size is also the growth step.
    // A size below 1 leaves a pool that never lends. Objects lent before are no longer
    // counted: the new ring holds only new objects, all of them waiting.
    void allocate(std::string className, double size = std::numeric_limits<double>::quiet_NaN(),
                  Factory factory = nullptr) {
        deconstruct();
        name_ = std::move(className);
        factory_ = factory ? std::move(factory) : defaultFactory();
        initSize_ = platform::core::Convert::toInt32(size);
        currSize_ = initSize_;
        usageCount_ = 0;

        head_ = tail_ = makeNode();
        for (int i = 1; i < initSize_; ++i) {
            auto node = makeNode();
            node->next = head_;
            head_ = node;
        }
        emptyNode_ = allocNode_ = head_;
        tail_->next = head_;
    }

    // Calls `func` on every object the pool holds, from the head to the tail. Meant for
    // a pool with nothing lent; an empty node is passed over.
    void initialize(const std::function<void(T&)>& func) {
        if (!func || !head_) return;
        std::shared_ptr<ObjNode> node = head_;
        do {
            if (node->data) func(*node->data);
            node = node->next;
        } while (node && node != head_);
    }

    // Shrinks the pool back to its initial size. With objects out, it keeps exactly the
    // nodes that stand for them and drops the waiting objects, then tops the pool up to
    // its initial size with new objects.
    void purge() {
        if (!head_) return;
        std::vector<std::shared_ptr<ObjNode>> ring = nodes();
        if (usageCount_ == 0 && currSize_ > initSize_) {
            const std::size_t keep = static_cast<std::size_t>(std::max(initSize_, 1));
            unlink(ring);
            for (std::size_t i = 0; i + 1 < keep && i + 1 < ring.size(); ++i) ring[i]->next = ring[i + 1];
            dropAfter(ring, keep);
            tail_ = ring[std::min(keep, ring.size()) - 1];
            tail_->next = head_;
            emptyNode_ = allocNode_ = head_;
            currSize_ = initSize_;
        } else if (usageCount_ > 0) {
            std::vector<std::shared_ptr<ObjNode>> lentOut;
            // Collected in ring order from the head; the waiting objects go.
            for (const auto& node : ring) {
                if (node->data) {
                    waiting_.erase(node->data.get());
                } else {
                    lentOut.push_back(node);
                }
            }
            if (lentOut.empty()) return;
            unlink(ring);
            ring.clear();
            // Each put in front of the head in turn: the one collected last leads.
            head_ = tail_ = lentOut.front();
            for (std::size_t i = 1; i < lentOut.size(); ++i) {
                lentOut[i]->next = head_;
                head_ = lentOut[i];
            }
            tail_->next = head_;
            currSize_ = usageCount_ = static_cast<int>(lentOut.size());
            emptyNode_ = allocNode_ = head_;
            if (usageCount_ < initSize_) {
                growBy(initSize_ - usageCount_);
                currSize_ = initSize_;
            }
        }
    }

private:
    struct ObjNode {
        std::shared_ptr<ObjNode> next;
        std::shared_ptr<T> data;
    };

    static Factory defaultFactory() {
        if constexpr (std::is_default_constructible_v<T>) {
            return [] { return std::make_shared<T>(); };
        } else {
            return [] { return std::shared_ptr<T>(); };
        }
    }

    std::shared_ptr<ObjNode> makeNode() {
        auto node = std::make_shared<ObjNode>();
        node->data = factory_();
        if (node->data) waiting_[node->data.get()] = true;
        return node;
    }

    // Appends `count` nodes with new objects after the tail; lending goes on with the
    // first of them and giving back with the head. Only called when every old node is
    // empty, so the ring stays as the cursors describe it. The caller sets the size.
    void growBy(int count) {
        if (count <= 0) return;
        std::shared_ptr<ObjNode> first;
        for (int i = 0; i < count; ++i) {
            auto node = makeNode();
            if (!first) first = node;
            tail_->next = node;
            tail_ = node;
        }
        tail_->next = head_;
        emptyNode_ = head_;
        allocNode_ = first;
    }

    // Every node of the ring from the head, in ring order.
    std::vector<std::shared_ptr<ObjNode>> nodes() const {
        std::vector<std::shared_ptr<ObjNode>> result;
        std::shared_ptr<ObjNode> node = head_;
        do {
            result.push_back(node);
            node = node->next;
        } while (node && node != head_);
        return result;
    }

    static void unlink(const std::vector<std::shared_ptr<ObjNode>>& ring) {
        for (const auto& node : ring) node->next.reset();
    }

    void dropAfter(std::vector<std::shared_ptr<ObjNode>>& ring, std::size_t keep) {
        for (std::size_t i = keep; i < ring.size(); ++i) {
            if (ring[i]->data) waiting_.erase(ring[i]->data.get());
        }
        if (ring.size() > keep) ring.resize(keep);
    }

    std::string name_;
    Factory factory_;
    int initSize_ = 0;
    int currSize_ = 0;
    int usageCount_ = 0;
    bool grow_ = false;
    std::shared_ptr<ObjNode> head_;
    std::shared_ptr<ObjNode> tail_;
    std::shared_ptr<ObjNode> emptyNode_;
    std::shared_ptr<ObjNode> allocNode_;
    // Every object the pool has met, by address: true while it waits on a node.
    std::unordered_map<const T*, bool> waiting_;
};

}  // namespace com::kovra::memory
