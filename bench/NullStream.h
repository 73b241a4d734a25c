#pragma once
#include <cstddef>

#include "platform/Stream.h"

namespace velmora::bench {

// Counts the bytes and throws them away, so only the encoding is measured.
class NullStream : public TStream {
public:
    std::size_t Write(const void*, std::size_t count) override
    {
        size_ += count;
        return count;
    }
    std::size_t size_ = 0;
};

}  // namespace velmora::bench
