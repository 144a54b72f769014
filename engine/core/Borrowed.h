#pragma once
// A working list lent out for one scope and handed back with its capacity, so work that needs a list
// every frame asks the heap only while the list still grows. A nested borrow of the same spare (a hook
// that sets off the same work again) gets an empty list of its own, never the one in use.
#include <vector>

namespace engine {

template <class T>
class Borrowed {
public:
    explicit Borrowed(std::vector<T>& spare) : spare_(spare) { items_.swap(spare_); }
    ~Borrowed() {
        items_.clear();
        if (items_.capacity() > spare_.capacity()) items_.swap(spare_);
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;

    std::vector<T>& operator*() { return items_; }
    std::vector<T>* operator->() { return &items_; }

private:
    std::vector<T>& spare_;
    std::vector<T> items_;
};

}  // namespace engine
