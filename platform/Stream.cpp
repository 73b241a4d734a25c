#include "Stream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Why a name that stands for something other than a file is refused.
const char* NotAFileReason(mode_t mode)
{
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "Is a device, not a regular file";
    if (S_ISFIFO(mode))
        return "Is a pipe, not a regular file";
    if (S_ISSOCK(mode))
        return "Is a socket, not a regular file";
    return "Not a regular file";
}

// The file that the name finally stands for, links followed.
std::string ResolveLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat link;
        if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            break;
        std::string pointee(static_cast<std::size_t>(link.st_size) + 1, '\0');
        const ssize_t length = readlink(path.c_str(), pointee.data(), pointee.size());
        if (length < 0 || static_cast<std::size_t>(length) >= pointee.size())
            break;
        pointee.resize(static_cast<std::size_t>(length));
        path = pointee.front() == '/' ? pointee : FolderOf(path) + "/" + pointee;
    }
    return path;
}

// A new, unique name beside the target, named after it, hidden and numbered:
// ".<name>.<number>.tmp", which `make` brings into being, or fails to with
// errno set. A long name is shortened, on a character boundary, so that the
// name fits wherever the target's does. The name is registered for removal
// before it exists, so that no signal can leave it behind unregistered.
template <typename Make>
bool MakeSibling(const std::string& target, std::string& name, std::optional<RemovalOnSignal>& removal, Make make)
{
    // Each thread draws its own names: threads write files at once.
    thread_local std::mt19937 random{std::random_device{}()};
    constexpr std::size_t Decoration = 1 + 1 + 9 + 4;  // '.', '.', the number, ".tmp"
    const auto slash = target.find_last_of('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::size_t kept = std::min(base.size(), std::size_t{NAME_MAX} - Decoration);
    while (kept > 0 && kept < base.size() && (static_cast<unsigned char>(base[kept]) & 0xC0) == 0x80)
        --kept;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = FolderOf(target) + "/." + base.substr(0, kept) + "." + std::to_string(random() % 1000000000u) + ".tmp";
        removal.emplace(name);
        if (make(name))
            return true;
        const int error = errno;
        removal.reset();
        errno = error;
        if (error != EEXIST)
            break;
    }
    name.clear();
    return false;
}

// A new, unique file beside the target; its descriptor, or -1.
int CreateSibling(const std::string& target, std::string& name, std::optional<RemovalOnSignal>& removal)
{
    int fd = -1;
    MakeSibling(target, name, removal, [&](const std::string& sibling) {
        fd = open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd >= 0;
    });
    return fd;
}

}  // namespace

std::string SystemReason(int error)
{
    char buffer[256];
    return strerror_r(error, buffer, sizeof buffer);
}

TFileStream::TFileStream(const std::string& name, FileKeeping keeping)
    : name_(name), target_(ResolveLinks(name)), keeping_(keeping)
{
    struct stat existing;
    const bool exists = lstat(target_.c_str(), &existing) == 0;
    // A loop of links, or a folder that may not be searched.
    if (!exists && errno != ENOENT)
        throw CreateFileError(name_);
    // A link still standing after resolving is part of a loop. A read-only
    // file is refused even where the rights would let us write it.
    if (exists && S_ISLNK(existing.st_mode))
        throw CreateFileError(name_, ELOOP);
    if (exists && S_ISDIR(existing.st_mode))
        throw CreateFileError(name_, EISDIR);
    if (exists && !S_ISREG(existing.st_mode))
        throw CreateFileError(name_, NotAFileReason(existing.st_mode));
    if (exists && ((existing.st_mode & 0222) == 0 || access(target_.c_str(), W_OK) != 0))
        throw CreateFileError(name_, (existing.st_mode & 0222) == 0 ? EACCES : errno);
    // A replacement would split a file from its other names.
    int fd = !exists || existing.st_nlink == 1 ? CreateSibling(target_, temporary_, removal_) : -1;
    if (fd >= 0) {
        replacing_ = exists;
    } else if (exists && (existing.st_nlink > 1 || errno == EACCES)) {
        // No replacement keeps the file's identity, or the folder takes no new
        // file: the file is emptied and rewritten where it is, and a failure
        // part-way leaves it partial.
        temporary_.clear();
        fd = open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    }
    if (fd < 0)
        throw CreateFileError(name_);
    if (replacing_) {
        // Root may keep the owner and the group, a member of the file's group
        // the group; otherwise the new file is ours, as any file we create.
        // The mode comes last, as a change of owner clears its set-id bits.
        [[maybe_unused]] const bool kept = fchown(fd, existing.st_uid, existing.st_gid) == 0 ||
                                           fchown(fd, static_cast<uid_t>(-1), existing.st_gid) == 0;
        fchmod(fd, existing.st_mode & 07777);
    }
    file_ = fdopen(fd, "wb");
    if (!file_) {
        close(fd);
        RemoveTemporary();
        throw CreateFileError(name_);
    }
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
}

TFileStream::~TFileStream() { Discard(); }

std::size_t TFileStream::Write(const void* buffer, std::size_t count)
{
    return file_ ? std::fwrite(buffer, 1, count, file_) : 0;
}

void TFileStream::Close()
{
    Finish();
    PutInPlace(false);
}

void TFileStream::Finish()
{
    if (finished_)
        return;
    if (!file_)
        throw StreamWriteError();
    // An earlier file must not give way to one still in the disk cache; a new
    // name, a file rewritten in place or a scratch file has nothing to keep,
    // so it need not wait for the disk.
    const bool mustSync = replacing_ && keeping_ == FileKeeping::Durable;
    const bool written =
        std::fflush(file_) == 0 && !std::ferror(file_) && (!mustSync || fsync(fileno(file_)) == 0);
    int error = errno;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written || !closed) {
        error = written ? errno : error;
        RemoveTemporary();
        throw StreamWriteError(error);
    }
    finished_ = true;
}

void TFileStream::PutInPlace(bool keepEarlier)
{
    if (temporary_.empty())
        return;
    // A second name for the earlier file keeps it until the replacement is
    // confirmed. Where the file system has no second names, it goes.
    if (keepEarlier && replacing_)
        MakeSibling(target_, earlier_, earlierRemoval_,
                    [&](const std::string& sibling) { return link(target_.c_str(), sibling.c_str()) == 0; });
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        RemoveTemporary();
        DropEarlier();
        throw CreateFileError(name_, error);
    }
    temporary_.clear();
    removal_.reset();
    placed_ = true;
}

void TFileStream::GiveBack()
{
    if (!placed_)
        return;
    if (!earlier_.empty()) {
        std::rename(earlier_.c_str(), target_.c_str());
        earlier_.clear();
        earlierRemoval_.reset();
    } else if (!replacing_) {
        unlink(target_.c_str());
    }
    placed_ = false;
}

void TFileStream::DropEarlier()
{
    if (!earlier_.empty())
        unlink(earlier_.c_str());
    earlier_.clear();
    earlierRemoval_.reset();
}

void CloseTogether(TFileStream& first, TFileStream& second)
{
    first.Finish();
    second.Finish();
    first.PutInPlace(true);
    try {
        second.PutInPlace(false);
    } catch (...) {
        first.GiveBack();
        throw;
    }
    first.DropEarlier();
}

void TFileStream::Discard()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    RemoveTemporary();
    DropEarlier();
}

void TFileStream::RemoveTemporary()
{
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
    removal_.reset();
}

}  // namespace velmora
