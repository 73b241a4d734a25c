#pragma once
#include <cstdio>

#include "Stream.h"

namespace velmora {

// Standard output as a byte stream, for pipes. What has gone out cannot be
// taken back, so a failure part-way leaves the reader the bytes so far.
class TStdoutStream : public TStream {
public:
    std::size_t Write(const void* buffer, std::size_t count) override
    {
        return std::fwrite(buffer, 1, count, stdout);
    }
    // Sends what is still buffered; a write that failed at any point fails here.
    void Close()
    {
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            throw StreamWriteError();
    }
};

}  // namespace velmora
