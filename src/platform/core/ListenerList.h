#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/ListenerKey.h"

namespace platform::core {

// The registry behind signals and event dispatchers.
//
// A dispatch walks the listeners that were registered when it started: it reads the
// length once, skips entries removed meanwhile and never reaches entries appended
// meanwhile. Removal only marks an entry during a dispatch; the list is compacted when
// the outermost dispatch ends. So a dispatch allocates nothing, nested dispatches work,
// and a listener being called is never destroyed under its own feet.
template <class... Args>
class ListenerList {
public:
    using Function = std::function<void(Args...)>;

    // Answers false (and changes nothing) when the key is already registered.
    bool add(const ListenerKey& key, Function function, bool once) {
        if (find(key) != nullptr) return false;
        entries_.push_back(std::make_unique<Entry>(Entry{key, std::move(function), once, true}));
        ++live_;
        return true;
    }

    bool remove(const ListenerKey& key) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            Entry& entry = *entries_[i];
            if (entry.alive && entry.key == key) {
                kill(i);
                return true;
            }
        }
        return false;
    }

    void removeAll() {
        if (depth_ == 0) {
            entries_.clear();
        } else {
            for (auto& entry : entries_) entry->alive = false;
        }
        live_ = 0;
    }

    bool contains(const ListenerKey& key) const { return find(key) != nullptr; }
    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

    void dispatch(Args... args) {
        ++depth_;
        struct Guard {
            ListenerList* list;
            ~Guard() {
                if (--list->depth_ == 0) list->compact();
            }
        } guard{this};
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
            Entry* entry = entries_[i].get();
            if (!entry->alive) continue;
            if (entry->once) kill(i);
            entry->function(args...);
        }
    }

private:
    struct Entry {
        ListenerKey key;
        Function function;
        bool once;
        bool alive;
    };

    const Entry* find(const ListenerKey& key) const {
        for (const auto& entry : entries_) {
            if (entry->alive && entry->key == key) return entry.get();
        }
        return nullptr;
    }

    void kill(std::size_t index) {
        entries_[index]->alive = false;
        --live_;
        if (depth_ == 0) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void compact() {
        if (live_ == entries_.size()) return;
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    std::size_t live_ = 0;
    int depth_ = 0;
};

}  // namespace platform::core
