#pragma once
// Generational handles. Every entity and component owns a slot in one process-wide table; a Ref<T>
// remembers the slot and its generation, so it reads empty as soon as its target is destroyed, without
// reference counting and without dangling.
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace engine {

class Handled;

struct Handle {
    std::uint32_t index = 0;  // slot 0 is never used, so a default Handle is empty
    std::uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class HandleTable {
public:
    static Handle acquire(Handled* target);
    static void release(Handle h);
    static Handled* resolve(Handle h) {
        const auto& s = slots();
        if (h.index == 0 || h.index >= s.size()) return nullptr;
        const Slot& slot = s[h.index];
        return slot.generation == h.generation ? slot.target : nullptr;
    }
    static std::size_t liveCount();

private:
    struct Slot {
        Handled* target = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& slots();
    static std::vector<std::uint32_t>& freeList();
};

// Base of everything a Ref can point at.
class Handled {
public:
    Handled() : handle_(HandleTable::acquire(this)) {}
    virtual ~Handled() { HandleTable::release(handle_); }
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;

    Handle handle() const { return handle_; }

private:
    Handle handle_;
};

// A weak reference to an entity or a component. Reads empty once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Handled*>(target)->handle() : Handle{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(HandleTable::resolve(handle_)); }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &checked(); }
    T& operator*() const { return checked(); }
    void reset() { handle_ = {}; }
    Handle handle() const { return handle_; }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T& checked() const {
        T* p = get();
        if (!p) throw std::logic_error("use of an empty or destroyed reference");
        return *p;
    }
    Handle handle_;
};

}  // namespace engine
