// A retaining vector: adding retains the element, erasing, clearing and destruction
// release it, and a copy retains every element. Null elements are refused with a warning.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

namespace engine {

template <typename T>
class Vector {
public:
    using iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(const Vector& o) : items_(o.items_) {
        for (T p : items_) p->retain();
    }
    Vector(Vector&& o) noexcept : items_(std::move(o.items_)) { o.items_.clear(); }
    ~Vector() { clear(); }
    Vector& operator=(const Vector& o) {
        if (this != &o) {
            for (T p : o.items_) p->retain();
            clear();
            items_ = o.items_;
        }
        return *this;
    }
    Vector& operator=(Vector&& o) noexcept {
        if (this != &o) {
            clear();
            items_ = std::move(o.items_);
            o.items_.clear();
        }
        return *this;
    }

    /// Appends and retains p; a null p is refused with a warning.
    void pushBack(T p) {
        if (!p) {
            warn(WarningKind::RefusedNull, "Vector::pushBack refused a null element");
            return;
        }
        p->retain();
        items_.push_back(p);
    }
    /// Inserts and retains p at index (clamped to the end).
    void insert(std::size_t index, T p) {
        if (!p) {
            warn(WarningKind::RefusedNull, "Vector::insert refused a null element");
            return;
        }
        p->retain();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), p);
    }
    /// Removes and releases the first occurrence of p.
    void eraseObject(T p) {
        auto it = std::find(items_.begin(), items_.end(), p);
        if (it != items_.end()) {
            items_.erase(it);
            p->release();
        }
    }
    /// Removes and releases the element at index.
    void erase(std::size_t index) {
        if (index >= items_.size()) return;
        T p = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        p->release();
    }
    /// Releases every element.
    void clear() {
        std::vector<T> old;
        old.swap(items_);
        for (T p : old) p->release();
    }
    /// The element at index (no bounds check beyond debug builds).
    T at(std::size_t index) const { return items_.at(index); }
    T operator[](std::size_t index) const { return items_[index]; }
    T front() const { return items_.front(); }
    T back() const { return items_.back(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    bool contains(T p) const { return std::find(items_.begin(), items_.end(), p) != items_.end(); }
    /// Index of p, or -1.
    long getIndex(T p) const {
        auto it = std::find(items_.begin(), items_.end(), p);
        return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
    }
    iterator begin() const { return items_.begin(); }
    iterator end() const { return items_.end(); }
    /// The raw element list, for iteration by index.
    const std::vector<T>& data() const { return items_; }

private:
    std::vector<T> items_;
};

}  // namespace engine
