#pragma once
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace velmora {

// Memory for buffers of megabytes: the working field, the texture's pixels,
// a GIF's image. Such a buffer gets a mapping of its own, aligned so that the
// kernel can back it with huge pages: touching 500 MB in 4 KiB pages costs
// more than all the arithmetic of the largest texture. Smaller buffers come
// from the heap. Either way the memory reads as zero.
void* AllocateLarge(std::size_t bytes);
void ReleaseLarge(void* memory, std::size_t bytes) noexcept;

// A fixed number of elements of a plain type, zero until written. Nothing
// writes them on allocation, so the pages are first touched by the threads
// that fill them.
template <typename T>
class LargeBuffer {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);

public:
    LargeBuffer() = default;
    explicit LargeBuffer(std::size_t size) : size_(size)
    {
        if (size > std::size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        if (size > 0)
            data_ = static_cast<T*>(AllocateLarge(size * sizeof(T)));
    }
    LargeBuffer(const LargeBuffer& other) : LargeBuffer(other.size_)
    {
        if (size_ > 0)
            std::memcpy(data_, other.data_, size_ * sizeof(T));
    }
    LargeBuffer(LargeBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
    {
    }
    LargeBuffer& operator=(LargeBuffer other) noexcept
    {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~LargeBuffer()
    {
        if (data_)
            ReleaseLarge(data_, size_ * sizeof(T));
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t k) { return data_[k]; }
    const T& operator[](std::size_t k) const { return data_[k]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace velmora
