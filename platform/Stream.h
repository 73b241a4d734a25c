#pragma once
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Progress.h"
#include "RemovalOnSignal.h"

namespace velmora {

// The system's words for an error number, such as "Read-only file system".
std::string SystemReason(int error);

// A file that could not be written, with the system's reason for it beside
// the message, which names no reason. Error number 0 gives no reason.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& message, int error)
        : std::runtime_error(message), reason_(error != 0 ? SystemReason(error) : std::string())
    {
    }
    FileError(const std::string& message, const char* reason) : std::runtime_error(message), reason_(reason) {}
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// The file could not be created: "Cannot create file <name>".
class CreateFileError : public FileError {
public:
    explicit CreateFileError(const std::string& name, int error = errno) : FileError("Cannot create file " + name, error) {}
    CreateFileError(const std::string& name, const char* reason) : FileError("Cannot create file " + name, reason) {}
};

// Fewer bytes were written than asked for.
class StreamWriteError : public FileError {
public:
    explicit StreamWriteError(int error = errno) : FileError("Stream write error", error) {}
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

// Passes the bytes on to another stream until the work is cancelled; the next
// write then stops the work.
class TWatchedStream : public TStream {
public:
    TWatchedStream(TStream& inner, const Progress& progress) : inner_(inner), progress_(progress) {}
    std::size_t Write(const void* buffer, std::size_t count) override
    {
        if (progress_.Cancelled())
            throw WorkCancelled();
        return inner_.Write(buffer, count);
    }

private:
    TStream& inner_;
    const Progress& progress_;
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

// Whether a replaced file must be on the disk before its replacement takes
// its name. A scratch file, made again whenever it is needed, need not wait.
enum class FileKeeping { Durable, Scratch };

// A file written whole or not at all. The bytes go to a new file beside the
// target, which replaces the target only when Close succeeds; until then, and
// after any failure, the earlier file stays as it was (after SIGINT, SIGTERM
// or SIGHUP too, once RemoveRegisteredPathsOnSignals is in force). The
// replacement keeps the file's mode, and its owner and group where the
// process may set them. A link stays a link: the file it points to
// is replaced. A file with other hard links, or one in a folder that takes no
// new file, is emptied and rewritten in place instead, keeping its identity;
// only there can a failure leave a partial file.
class TFileStream : public TStream {
public:
    // Fails with CreateFileError when the target cannot be written: a missing
    // folder, a folder of that name, a loop of links, a read-only file, no rights.
    explicit TFileStream(const std::string& name, FileKeeping keeping = FileKeeping::Durable);
    // Without a successful Close the new file is discarded; a file being
    // rewritten in place stays as far as it got.
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::size_t Write(const void* buffer, std::size_t count) override;
    // Flushes the bytes (to the disk, for a durable file that replaces
    // another) and puts the file in the target's place.
    void Close();
    // The first half of Close: the bytes flushed, failing as Close does,
    // the file not yet in place. Finished once, it stays finished.
    void Finish();

private:
    friend void CloseTogether(TFileStream& first, TFileStream& second);
    // The second half: the file put in place, keeping the earlier file under
    // a second name when asked, until it is given back or dropped.
    void PutInPlace(bool keepEarlier);
    void GiveBack();
    void DropEarlier();
    void Discard();
    void RemoveTemporary();

    std::string name_;
    std::string target_;
    std::string temporary_;  // empty when writing in place
    bool replacing_ = false;
    FileKeeping keeping_;
    std::FILE* file_ = nullptr;
    std::optional<RemovalOnSignal> removal_;  // the temporary, until renamed or removed
    std::string earlier_;                     // the replaced file's second name, while kept
    std::optional<RemovalOnSignal> earlierRemoval_;
    bool finished_ = false;
    bool placed_ = false;
};

// Closes two files as a pair, both in place or neither: each replaces its
// target only once both are written whole, and should the second fail to
// take its place, the first gives its place back, to the earlier file or to
// no file at all. A file rewritten in place (see TFileStream) has nothing to
// give back. A failure leaves what a failed Close leaves.
void CloseTogether(TFileStream& first, TFileStream& second);

}  // namespace velmora
