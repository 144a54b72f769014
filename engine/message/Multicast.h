#pragma once
// A process-wide or per-object event with any number of handlers, run in subscription order.
// Subscribing or unsubscribing inside a raise is safe: a handler added during a raise first runs at the
// next raise, and one removed during a raise is not called after its removal.
//
// A subscription lives no longer than its subscriber: a handler of an entity or a component is dropped by
// itself once that object is destroyed, and any other handler lives as long as the Subscription token its
// subscribe() returned. A forgotten removal is therefore a handler that no longer runs, never a call into
// freed memory.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

// Keeps a subscribe() handler subscribed while it lives; moving it moves the subscription.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<void> life) : life_(std::move(life)) {}
    void reset() { life_.reset(); }
    bool active() const { return life_ != nullptr; }

private:
    std::shared_ptr<void> life_;
};

template <class... Args>
class Multicast {
public:
    using Handler = std::function<void(Args...)>;

    // A member function of an entity or a component; removed by the same object and member function, or
    // dropped once the object is destroyed.
    template <class T, class... P>
    void add(T* object, void (T::*method)(P...)) {
        static_assert(std::is_base_of_v<Handled, T>, "a member handler's object must be an entity or a component");
        insert({keyOf(object, method), [object, method](Args... args) { (object->*method)(args...); },
                static_cast<const Handled*>(object)->handle(), {}, false, true});
    }
    template <class T, class... P>
    void remove(T* object, void (T::*method)(P...)) {
        erase(keyOf(object, method));
    }
    // Any callable, for as long as the returned token lives.
    [[nodiscard]] Subscription subscribe(Handler handler) {
        auto life = std::make_shared<char>();
        insert({Key{life.get(), {}}, std::move(handler), Handle{}, life, true, true});
        return Subscription(std::move(life));
    }

    void raise(Args... args) {
        ++raising_;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (!e.live) continue;
            if (gone(e)) {
                e.live = false;
                continue;
            }
            e.handler(args...);
        }
        if (--raising_ == 0) settle();
    }

    bool empty() const { return count() == 0; }
    // Handlers that would run at the next raise.
    std::size_t count() const {
        std::size_t n = 0;
        for (const auto& e : entries_) n += e.live && !gone(e);
        for (const auto& e : added_) n += e.live && !gone(e);
        return n;
    }
    void clear() {
        for (auto& e : entries_) e.live = false;
        added_.clear();
        if (raising_ == 0) settle();
    }

private:
    struct Key {
        const void* object;
        std::array<unsigned char, 16> method;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        Handler handler;
        Handle owner;             // set for an entity's or a component's handler
        std::weak_ptr<void> life;  // set for a subscribe() handler
        bool ownedByToken;
        bool live;
    };

    static bool gone(const Entry& e) {
        if (e.ownedByToken) return e.life.expired();
        return HandleTable::resolve(e.owner) == nullptr;
    }

    template <class T, class M>
    static Key keyOf(T* object, M method) {
        static_assert(sizeof(M) <= 16, "member function pointers are at most two words");
        Key k{object, {}};
        std::memcpy(k.method.data(), &method, sizeof(M));
        return k;
    }

    void insert(Entry e) {
        // Never grow the list being walked: a handler's own storage must not move while it runs.
        (raising_ ? added_ : entries_).push_back(std::move(e));
    }
    void erase(const Key& key) {
        // The most recent subscription goes first, so a handler added twice must be removed twice.
        for (auto it = added_.rbegin(); it != added_.rend(); ++it)
            if (it->live && it->key == key) {
                it->live = false;
                return;
            }
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->live && it->key == key) {
                it->live = false;
                break;
            }
        if (raising_ == 0) settle();
    }
    void settle() {
        std::erase_if(entries_, [](const Entry& e) { return !e.live || gone(e); });
        for (auto& e : added_)
            if (e.live && !gone(e)) entries_.push_back(std::move(e));
        added_.clear();
    }

    std::vector<Entry> entries_, added_;
    int raising_ = 0;
};

}  // namespace engine
