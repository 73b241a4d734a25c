#pragma once
#include <algorithm>
#include <cstddef>

#include "platform/Stream.h"

namespace velmora::test {

// A stream that accepts the first `limit` bytes and refuses the rest, as a
// full disk does.
class FullStream : public TStream {
public:
    explicit FullStream(std::size_t limit) : left_(limit) {}
    std::size_t Write(const void*, std::size_t count) override
    {
        const std::size_t taken = std::min(count, left_);
        left_ -= taken;
        return taken;
    }

private:
    std::size_t left_;
};

}  // namespace velmora::test
