#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

namespace platform::core {

// Files decoded once in a run and kept, so that a screen visited again (or one whose files
// were decoded ahead, while the screen before it played) does not wait for them to be
// decoded once more. `Stamp` tells a file's content from an earlier one under the same
// name (`Stamp::of(path)`, none for a file that cannot be looked at, and `==`): a kept
// decoding serves while its file's stamp stays the same. One file is kept under one name,
// however the caller spelt it. Only decodings that succeed are kept: a faulty file is
// decoded at every use, so its reasons come every time.
//
// Every byte the store holds counts toward its capacity, and it never holds more: past it
// the least recently used decodings go first; one decoded ahead of its use only once no
// other is left, until a use has come (else a large one could push out another decoded
// ahead of it, or be pushed out itself, before its screen comes). A decoding larger than
// the whole store is handed over and not kept, and so is one for a use of its own (below)
// that would not fit twice; one under way holds nothing yet.
//
// A use that changes what it gets takes a value of its own (obtainOwn): a copy of the
// kept decoding, made with the store's `Copy`. A decoding ahead makes that copy too, as
// the decoding's spare, where it fits beside what awaits a use, so that the use takes it
// over without copying. Where it does not fit, the decoding ahead is held once, as the
// spare itself, not kept for the uses after it: two of it would not fit.
//
// An exception thrown by `decode`, `bytesOf` or the store's own allocations (made with
// `Allocator`) goes to the caller with nothing kept of that decoding, one thrown by `copy`
// with no copy kept: either way the threads waiting go on, and the bytes held stay
// counted.
//
// Safe to use from any thread.
template <class Value, class Stamp, class Allocator = std::allocator<std::byte>>
class DecodedFileStore {
public:
    using Decode = std::function<std::shared_ptr<Value>()>;
    using Measure = std::function<std::size_t(const Value&)>;
    using Copy = std::function<std::shared_ptr<Value>(const Value&)>;

    // Without `copy`, no spare is made and obtainOwn is not for use.
    DecodedFileStore(std::size_t capacityBytes, Measure bytesOf, Copy copy = nullptr,
                     const Allocator& allocator = Allocator())
        : capacity_(capacityBytes), bytesOf_(std::move(bytesOf)), copy_(std::move(copy)), allocator_(allocator) {}
    DecodedFileStore(const DecodedFileStore&) = delete;
    DecodedFileStore& operator=(const DecodedFileStore&) = delete;

    // The kept decoding of the file, or `decode`'s (kept when it gives one). When another
    // thread is decoding the same file, this one waits for it, and decodes for itself
    // only when that failed, so that it hears why. Null when the decoding failed.
    std::shared_ptr<const Value> obtain(const std::filesystem::path& file, const Decode& decode) {
        const std::filesystem::path path = canonicalOf(file);
        const std::optional<Stamp> stamp = Stamp::of(path);
        if (!stamp) return decode();
        std::unique_lock lock(mutex_);
        Entry* entry = settled(lock, path, *stamp, false);
        if (entry == nullptr) {
            Decoding decoding = start(path, *stamp, Use::Shared);
            lock.unlock();
            return finish(path, decode, std::move(decoding)).value;
        }
        // Held only as a spare, it is no use's own any more: it becomes the kept one.
        if (entry->kept == nullptr) {
            entry->kept = std::exchange(entry->spare, nullptr);
            entry->bytes = std::exchange(entry->spareBytes, 0);
        }
        used(*entry);
        return entry->kept;
    }

    // A value of the use's own: the spare made ahead for it (waiting for one being made),
    // else a copy of the kept decoding, or `decode`'s decoding, kept, and a copy of it.
    // Null when the decoding failed.
    std::shared_ptr<Value> obtainOwn(const std::filesystem::path& file, const Decode& decode) {
        const std::filesystem::path path = canonicalOf(file);
        const std::optional<Stamp> stamp = Stamp::of(path);
        if (!stamp) return decode();
        std::unique_lock lock(mutex_);
        Entry* entry = settled(lock, path, *stamp, true);
        if (entry == nullptr) {
            Decoding decoding = start(path, *stamp, Use::Own);
            lock.unlock();
            const Decoded decoded = finish(path, decode, std::move(decoding));
            // Not kept (no room for it beside a copy, or the store cleared meanwhile): no
            // one else has it.
            if (decoded.value == nullptr || !decoded.kept) return decoded.value;
            return copy_(*decoded.value);
        }
        if (entry->spare != nullptr) return takeSpareOf(path);
        used(*entry);
        const std::shared_ptr<const Value> kept = entry->kept;
        lock.unlock();
        return copy_(*kept);
    }

    // The file decoded ahead of its use, with a spare for that use where one fits. Nothing
    // is done for a file being decoded: joining a use's decoding, this is part of that use.
    void obtainAhead(const std::filesystem::path& file, const Decode& decode) {
        const std::filesystem::path path = canonicalOf(file);
        const std::optional<Stamp> stamp = Stamp::of(path);
        if (!stamp) return;
        std::unique_lock lock(mutex_);
        Entry* entry = find(path, *stamp);
        if (entry == nullptr) {
            Decoding decoding = start(path, *stamp, Use::Ahead);
            lock.unlock();
            finish(path, decode, std::move(decoding));
            return;
        }
        if (!entry->finished || entry->kept == nullptr) return;
        // Kept for earlier uses: now it awaits another.
        entry->lastUse = ++uses_;
        entry->awaitsUse = true;
        const auto made = claimSpare(path, *entry);
        const std::shared_ptr<Value> kept = entry->kept;
        lock.unlock();
        if (made != nullptr) makeSpare(path, kept, made);
    }

    // What a decoding ahead left for the file's use (its spare, waiting for one being
    // made); null when there is none. Either way that use has come.
    std::shared_ptr<Value> takeSpare(const std::filesystem::path& file) {
        const std::filesystem::path path = canonicalOf(file);
        const std::optional<Stamp> stamp = Stamp::of(path);
        if (!stamp) return nullptr;
        std::unique_lock lock(mutex_);
        const Entry* entry = find(path, *stamp);
        if (entry == nullptr || !entry->finished) return nullptr;
        return settled(lock, path, *stamp, true) != nullptr ? takeSpareOf(path) : nullptr;
    }

    // Whether a finished decoding of the file as it is now is held. Unlike obtain, it
    // takes no part in a decoding (tests wait on it for a worker).
    bool holds(const std::filesystem::path& file) const {
        return holdsEntry(file, [](const Entry& entry) { return entry.finished; });
    }
    // Whether a spare made ahead for the file's next use is held, ready to be taken. Unlike
    // takeSpare, it is no use of the file: it changes nothing of what the store keeps or lets
    // go of (tests wait on it for a decoding ahead).
    bool holdsSpare(const std::filesystem::path& file) const {
        return holdsEntry(file, [](const Entry& entry) { return entry.spare != nullptr; });
    }
    // The decodings and spares held, spares being made included.
    std::size_t keptBytes() const {
        const std::scoped_lock lock(mutex_);
        return kept_;
    }
    std::size_t capacity() const { return capacity_; }
    void clear() {
        std::map<std::filesystem::path, Entry> dropped;
        const std::scoped_lock lock(mutex_);
        dropped.swap(entries_);
        kept_ = 0;
    }

private:
    struct Entry {
        Stamp stamp;
        // Which decoding fills it: one that finds its entry cleared or replaced keeps nothing.
        std::uint64_t id = 0;
        // Set once the decoding is over, whether it is kept or not.
        std::shared_future<void> done;
        bool finished = false;
        // The decoding kept for every use; null while under way, or when held as the spare.
        std::shared_ptr<Value> kept;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
        // Decoded ahead, and no use has come since.
        bool awaitsUse = false;
        // The next use's own; its bytes count from its claim.
        std::shared_ptr<Value> spare;
        std::size_t spareBytes = 0;
        // Set while the spare is being made; its future tells a waiting use.
        std::shared_ptr<std::promise<void>> spareMade;
        std::shared_future<void> spareReady;
    };
    using Entries = std::map<std::filesystem::path, Entry>;

    static std::filesystem::path canonicalOf(const std::filesystem::path& file) {
        std::error_code error;
        std::filesystem::path path = std::filesystem::weakly_canonical(file, error);
        return error ? file.lexically_normal() : path;
    }

    // With the lock held: the file's entry once its decoding (and, `spareToo`, the spare
    // being made) is settled; null when there is none. The lock is let go while waiting.
    Entry* settled(std::unique_lock<std::mutex>& lock, const std::filesystem::path& path, const Stamp& stamp,
                   bool spareToo) {
        for (;;) {
            Entry* entry = find(path, stamp);
            if (entry == nullptr || (entry->finished && !(spareToo && entry->spareMade != nullptr))) return entry;
            // The thread decoding the file, or making the spare, is running, so this wait ends.
            const std::shared_future<void> ready = entry->finished ? entry->spareReady : entry->done;
            lock.unlock();
            ready.wait();
            lock.lock();
        }
    }

    // With the lock held: the file's entry, when it is of the file as it is now.
    Entry* find(const std::filesystem::path& path, const Stamp& stamp) {
        const auto found = entries_.find(path);
        return found != entries_.end() && found->second.stamp == stamp ? &found->second : nullptr;
    }
    // Whether the entry of the file as it is now is held and passes `test`, asked under the
    // lock without touching the entry.
    bool holdsEntry(const std::filesystem::path& file, const auto& test) const {
        const std::filesystem::path path = canonicalOf(file);
        const std::optional<Stamp> stamp = Stamp::of(path);
        if (!stamp) return false;
        const std::scoped_lock lock(mutex_);
        const auto found = entries_.find(path);
        return found != entries_.end() && found->second.stamp == *stamp && test(found->second);
    }

    // Who asked for a decoding: a use that shares it, one that takes a value of its own,
    // or one ahead of a use.
    enum class Use { Shared, Own, Ahead };
    // A decoding under way in its entry.
    struct Decoding {
        std::uint64_t id = 0;
        Use use = Use::Shared;
        std::promise<void> done;
    };
    struct Decoded {
        std::shared_ptr<Value> value;
        // Kept for every use, so not the decoder's alone.
        bool kept = false;
    };

    // With the lock held: a new entry for the file, in place of one of its old content.
    Decoding start(const std::filesystem::path& path, const Stamp& stamp, Use use) {
        if (const auto stale = entries_.find(path); stale != entries_.end()) erase(stale);
        Decoding decoding;
        decoding.id = ++uses_;
        decoding.use = use;
        Entry entry;
        entry.stamp = stamp;
        entry.id = decoding.id;
        entry.done = decoding.done.get_future().share();
        entry.lastUse = decoding.id;
        entry.awaitsUse = use == Use::Ahead;
        entries_.emplace(path, std::move(entry));
        return decoding;
    }

    // Decodes into the entry started and keeps what fits. Whatever fails on the way (the
    // decoding, measuring it, making room for its spare) leaves no entry behind and is
    // thrown to the caller, once the waiting uses are let go: each decodes for itself.
    Decoded finish(const std::filesystem::path& path, const Decode& decode, Decoding decoding) {
        Decoded decoded;
        std::shared_ptr<std::promise<void>> spareMade;
        try {
            decoded.value = decode();
            const std::scoped_lock lock(mutex_);
            const auto entry = entries_.find(path);
            // Cleared or replaced meanwhile: this decoding is not kept.
            if (entry != entries_.end() && entry->second.id == decoding.id) {
                spareMade = keep(entry, decoded.value, decoding.use);
                const auto held = entries_.find(path);
                decoded.kept = decoded.value != nullptr && held != entries_.end() &&
                               (held->second.kept == decoded.value || held->second.spare == decoded.value);
            }
        } catch (...) {
            {
                const std::scoped_lock lock(mutex_);
                const auto failed = entries_.find(path);
                if (failed != entries_.end() && failed->second.id == decoding.id) erase(failed);
            }
            decoding.done.set_value();
            throw;
        }
        // Waiting uses look at the entry again once it is settled.
        decoding.done.set_value();
        if (spareMade != nullptr) makeSpare(path, decoded.value, spareMade);
        return decoded;
    }

    // With the lock held: settles the decoded entry, making room for it. Answers the
    // promise of a spare the caller is to make.
    std::shared_ptr<std::promise<void>> keep(typename Entries::iterator decoded, const std::shared_ptr<Value>& value,
                                             Use use) {
        Entry& entry = decoded->second;
        if (value == nullptr) {
            erase(decoded);
            return nullptr;
        }
        const std::size_t bytes = bytesOf_(*value);
        // A use of its own beside a kept decoding would make two of it.
        const std::size_t room = use == Use::Own ? 2 * bytes : bytes;
        if (room > capacity_) {
            erase(decoded);
            return nullptr;
        }
        entry.finished = true;
        entry.kept = value;
        entry.bytes = bytes;
        kept_ += bytes;
        evictOver(decoded->first, true);
        if (!entry.awaitsUse || copy_ == nullptr) return nullptr;
        if (auto made = claimSpare(decoded->first, entry)) return made;
        // No room for two: the one decoding becomes its use's own.
        entry.spare = std::exchange(entry.kept, nullptr);
        entry.spareBytes = std::exchange(entry.bytes, 0);
        return nullptr;
    }

    // With the lock held: room for a spare of the entry's decoding, when it fits beside
    // what awaits a use; the promise to keep once it is made. When it throws, nothing
    // was changed.
    std::shared_ptr<std::promise<void>> claimSpare(const std::filesystem::path& path, Entry& entry) {
        if (copy_ == nullptr || entry.spare != nullptr || entry.spareMade != nullptr) return nullptr;
        // Nothing goes for a spare that would not fit anyway.
        if (kept_ - evictableBytes(path) + entry.bytes > capacity_) return nullptr;
        auto made = std::allocate_shared<std::promise<void>>(allocator_, std::allocator_arg, allocator_);
        std::shared_future<void> ready = made->get_future().share();
        kept_ += entry.bytes;
        entry.spareBytes = entry.bytes;
        evictOver(path, false);
        entry.spareMade = made;
        entry.spareReady = std::move(ready);
        return made;
    }

    // Copies `kept` as its entry's spare, kept while the entry still holds that decoding
    // and awaits its use.
    void makeSpare(const std::filesystem::path& path, const std::shared_ptr<Value>& kept,
                   const std::shared_ptr<std::promise<void>>& made) {
        std::shared_ptr<Value> spare;
        try {
            spare = copy_(*kept);
        } catch (...) {
            settleSpare(path, made, nullptr);
            throw;
        }
        settleSpare(path, made, std::move(spare));
    }

    void settleSpare(const std::filesystem::path& path, const std::shared_ptr<std::promise<void>>& made,
                     std::shared_ptr<Value> spare) {
        {
            const std::scoped_lock lock(mutex_);
            const auto found = entries_.find(path);
            if (found != entries_.end() && found->second.spareMade == made) {
                Entry& entry = found->second;
                entry.spareMade = nullptr;
                if (spare != nullptr && entry.awaitsUse) {
                    entry.spare = std::move(spare);
                } else {
                    kept_ -= std::exchange(entry.spareBytes, 0);
                }
            }
        }
        // Outside the lock: a use waiting for it takes it under the lock.
        made->set_value();
    }

    // With the lock held: a use has come to the entry, wanting no spare of it.
    void used(Entry& entry) {
        entry.lastUse = ++uses_;
        entry.awaitsUse = false;
        // One being made is let go of once made.
        if (entry.spareMade == nullptr) {
            entry.spare = nullptr;
            kept_ -= std::exchange(entry.spareBytes, 0);
        }
    }

    // With the lock held, the entry finished and no spare being made: the use that comes
    // takes the spare over, if there is one; an entry that held nothing else goes.
    std::shared_ptr<Value> takeSpareOf(const std::filesystem::path& path) {
        const auto found = entries_.find(path);
        Entry& entry = found->second;
        entry.lastUse = ++uses_;
        entry.awaitsUse = false;
        std::shared_ptr<Value> spare = std::exchange(entry.spare, nullptr);
        kept_ -= std::exchange(entry.spareBytes, 0);
        if (entry.kept == nullptr) entries_.erase(found);
        return spare;
    }

    // With the lock held: the least recently used finished decodings but `keep`'s go until
    // the store is within its capacity; those awaiting a use last, and only when
    // `evenAwaiting`.
    void evictOver(const std::filesystem::path& keep, bool evenAwaiting) {
        while (kept_ > capacity_) {
            auto going = oldest(keep, false);
            if (going == entries_.end() && evenAwaiting) going = oldest(keep, true);
            if (going == entries_.end()) return;
            erase(going);
        }
    }

    // With the lock held: what evictOver(keep, false) could let go of.
    std::size_t evictableBytes(const std::filesystem::path& keep) const {
        std::size_t bytes = 0;
        for (const auto& [path, entry] : entries_) {
            if (entry.finished && !entry.awaitsUse && path != keep) bytes += entry.bytes + entry.spareBytes;
        }
        return bytes;
    }

    typename Entries::iterator oldest(const std::filesystem::path& keep, bool awaitingUse) {
        auto found = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            const Entry& entry = it->second;
            if (!entry.finished || it->first == keep || entry.awaitsUse != awaitingUse) continue;
            if (found == entries_.end() || entry.lastUse < found->second.lastUse) found = it;
        }
        return found;
    }

    // With the lock held. A spare being made is still settled by its maker, who finds the
    // entry gone.
    void erase(typename Entries::iterator entry) {
        kept_ -= entry->second.bytes + entry->second.spareBytes;
        entries_.erase(entry);
    }

    const std::size_t capacity_;
    const Measure bytesOf_;
    const Copy copy_;
    const Allocator allocator_;
    mutable std::mutex mutex_;
    Entries entries_;
    std::size_t kept_ = 0;
    std::uint64_t uses_ = 0;
};

}  // namespace platform::core
