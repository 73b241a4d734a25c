#include "Stream.h"

namespace velmora {

TFileStream::TFileStream(const std::string& name) : file_(std::fopen(name.c_str(), "wb"))
{
    if (!file_)
        throw CreateFileError(name);
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
}

TFileStream::~TFileStream()
{
    if (file_)
        std::fclose(file_);
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count)
{
    return std::fwrite(buffer, 1, count, file_);
}

void TFileStream::Close()
{
    const bool failed = std::fflush(file_) != 0 || std::ferror(file_);
    const bool closeFailed = std::fclose(file_) != 0;
    file_ = nullptr;
    if (failed || closeFailed)
        throw StreamWriteError();
}

}  // namespace velmora
