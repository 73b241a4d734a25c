#include "Stream.h"

#include <cerrno>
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

// A new, unique file beside the target; the umask applies as for any new file.
int CreateSibling(const std::string& target, std::string& name)
{
    static std::mt19937 random{std::random_device{}()};
    const auto slash = target.find_last_of('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = FolderOf(target) + "/." + base + "." + std::to_string(random() % 1000000000u) + ".tmp";
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

TFileStream::TFileStream(const std::string& name) : name_(name), target_(ResolveLinks(name))
{
    struct stat existing;
    const bool exists = stat(target_.c_str(), &existing) == 0;
    // A read-only file is refused even where the rights would let us write it.
    if (exists && (!S_ISREG(existing.st_mode) || (existing.st_mode & 0222) == 0 || access(target_.c_str(), W_OK) != 0))
        throw CreateFileError(name_);
    const int fd = CreateSibling(target_, temporary_);
    if (fd < 0)
        throw CreateFileError(name_);
    replacing_ = exists;
    if (exists)
        fchmod(fd, existing.st_mode & 07777);
    file_ = fdopen(fd, "wb");
    if (!file_) {
        close(fd);
        unlink(temporary_.c_str());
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
    if (!file_)
        throw StreamWriteError();
    // An earlier file must not give way to one still in the disk cache; a new
    // name has nothing to lose, so it need not wait for the disk.
    const bool written =
        std::fflush(file_) == 0 && !std::ferror(file_) && (!replacing_ || fsync(fileno(file_)) == 0);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written || !closed) {
        unlink(temporary_.c_str());
        throw StreamWriteError();
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        unlink(temporary_.c_str());
        throw CreateFileError(name_);
    }
}

void TFileStream::Discard()
{
    if (!file_)
        return;
    std::fclose(file_);
    file_ = nullptr;
    unlink(temporary_.c_str());
}

}  // namespace velmora
