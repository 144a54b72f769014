#pragma once
// A process-wide or per-object event with any number of handlers, run in subscription order.
// Subscribing or unsubscribing inside a raise is safe: a handler added during a raise first runs at the
// next raise, and one removed during a raise is not called after its removal.
#include <array>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Multicast {
public:
    using Handler = std::function<void(Args...)>;

    // A member function of an object; removed by the same object and member function.
    template <class T, class... P>
    void add(T* object, void (T::*method)(P...)) {
        insert({keyOf(object, method), [object, method](Args... args) { (object->*method)(args...); }, true});
    }
    template <class T, class... P>
    void remove(T* object, void (T::*method)(P...)) {
        erase(keyOf(object, method));
    }
    // Any callable under a key of the caller's choosing (usually the subscribing object).
    void add(const void* key, Handler handler) { insert({Key{key, {}}, std::move(handler), true}); }
    void remove(const void* key) { erase(Key{key, {}}); }

    void raise(Args... args) {
        ++raising_;
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].live) entries_[i].handler(args...);
        if (--raising_ == 0) settle();
    }

    bool empty() const { return count() == 0; }
    std::size_t count() const {
        std::size_t n = 0;
        for (const auto& e : entries_) n += e.live;
        for (const auto& e : added_) n += e.live;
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
        bool live;
    };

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
        std::erase_if(entries_, [](const Entry& e) { return !e.live; });
        for (auto& e : added_)
            if (e.live) entries_.push_back(std::move(e));
        added_.clear();
    }

    std::vector<Entry> entries_, added_;
    int raising_ = 0;
};

}  // namespace engine
