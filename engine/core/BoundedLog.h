#pragma once
// The latest `cap` entries of a record, oldest first. Its storage grows by doubling until it holds `cap`,
// then the newest entry takes the oldest one's place: a long run asks the heap a handful of times in all,
// never once per entry.
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class BoundedLog {
public:
    explicit BoundedLog(std::size_t cap) : cap_(cap) {}

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // 0 is the oldest entry kept.
    const T& operator[](std::size_t i) const { return items_[(oldest_ + i) % items_.size()]; }
    const T& back() const { return (*this)[size() - 1]; }

    void push_back(T item) {
        if (cap_ == 0) return;
        if (items_.size() < cap_) {
            items_.push_back(std::move(item));
            return;
        }
        items_[oldest_] = std::move(item);
        oldest_ = (oldest_ + 1) % cap_;
    }
    void clear() {
        items_.clear();
        oldest_ = 0;
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        const_iterator(const BoundedLog* log, std::size_t i) : log_(log), i_(i) {}
        const T& operator*() const { return (*log_)[i_]; }
        const T* operator->() const { return &(*log_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) { return {log_, i_++}; }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }

    private:
        const BoundedLog* log_;
        std::size_t i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    std::size_t cap_;
    std::vector<T> items_;
    std::size_t oldest_ = 0;  // where the oldest entry sits once the log is full
};

}  // namespace engine
