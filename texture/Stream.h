#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

// The file could not be created: "Cannot create file <name>".
class CreateFileError : public std::runtime_error {
public:
    explicit CreateFileError(const std::string& name) : std::runtime_error("Cannot create file " + name) {}
};

// Fewer bytes were written than asked for.
class StreamWriteError : public std::runtime_error {
public:
    StreamWriteError() : std::runtime_error("Stream write error") {}
};

// A write-only byte stream. Write reports how much went through and leaves the
// judgement to the caller; WriteBuffer insists on all of it.
class TStream {
public:
    virtual ~TStream() = default;
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
    void WriteBuffer(const void* buffer, std::size_t count)
    {
        if (Write(buffer, count) != count)
            throw StreamWriteError();
    }
};

class TMemoryStream : public TStream {
public:
    std::size_t Write(const void* buffer, std::size_t count) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        data_.insert(data_.end(), bytes, bytes + count);
        return count;
    }
    const std::vector<std::uint8_t>& Data() const { return data_; }

private:
    std::vector<std::uint8_t> data_;
};

// A file opened in create mode: an existing file is emptied.
class TFileStream : public TStream {
public:
    explicit TFileStream(const std::string& name);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::size_t Write(const void* buffer, std::size_t count) override;
    // Flushes and closes; a failure of either is a write error.
    void Close();

private:
    std::FILE* file_ = nullptr;
};

}  // namespace velmora
