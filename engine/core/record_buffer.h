// A growable array of plain records (trivially copyable), for buffers refilled every frame: a
// record is written once, where it lies, with no default value written first. Keeps its capacity
// across clear(), so a steady frame allocates nothing.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace stove {

template <class T>
class RecordBuffer {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    RecordBuffer() = default;
    RecordBuffer(const RecordBuffer&) = delete;
    RecordBuffer& operator=(const RecordBuffer&) = delete;
    ~RecordBuffer() { std::free(data_); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }

    void clear() { size_ = 0; }
    void swap(RecordBuffer& o) noexcept {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
    }
    void reserve(size_t n) {
        if (n <= capacity_) return;
        size_t grown = capacity_ ? capacity_ * 2 : 64;
        if (grown < n) grown = n;
        void* p = std::realloc(data_, grown * sizeof(T));
        if (!p) throw std::bad_alloc();
        data_ = static_cast<T*>(p);
        capacity_ = grown;
    }
    // Room for `n` more records past the end, for a caller that writes them where they lie and
    // then says how many it wrote with resizeTo(); returns the first.
    T* claim(size_t n) {
        reserve(size_ + n);
        return data_ + size_;
    }
    // Ends the buffer at `end` (within what was claimed).
    void resizeTo(const T* end) { size_ = static_cast<size_t>(end - data_); }
    // One more record, for the caller to write every field of.
    T& append() {
        if (size_ == capacity_) [[unlikely]]
            reserve(size_ + 1);
        return data_[size_++];
    }

private:
    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace stove
