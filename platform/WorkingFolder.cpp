#include "WorkingFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

const std::string FolderTemplate = "velmora-XXXXXX";  // mkdtemp's letters and digits in place of the X

// TMPDIR when it names a folder; otherwise the system's, rather than "".
std::string UserTemporaryFolder()
{
    const char* variable = std::getenv("TMPDIR");
    struct stat status;
    if (variable && *variable && stat(variable, &status) == 0 && S_ISDIR(status.st_mode))
        return variable;
    return P_tmpdir;
}

const char* const WorkingFiles[] = {WorkingTextureName, WorkingPageName};

bool IsOwnName(const std::string& name)
{
    for (const std::string file : WorkingFiles)
        if (name == file)
            return true;
    return name.starts_with(DraggedTexturePrefix) && name.ends_with(DraggedTextureExtension);
}

// The working files and what an interrupted save of them leaves:
// ".zel_bg.bmp.<number>.tmp".
bool IsWorkingFile(const std::string& name)
{
    if (IsOwnName(name))
        return true;
    if (!name.starts_with('.') || !name.ends_with(".tmp"))
        return false;
    const std::string saved = name.substr(1, name.size() - 5);  // "zel_bg.bmp.<number>"
    const std::size_t number = saved.rfind('.');
    return number != std::string::npos && IsOwnName(saved.substr(0, number));
}

// The name with "-<count>" before its extension.
std::string Numbered(const std::string& name, int count)
{
    const std::size_t dot = name.rfind('.');
    const std::size_t stem = dot == std::string::npos || dot == 0 ? name.size() : dot;
    return name.substr(0, stem) + "-" + std::to_string(count) + name.substr(stem);
}

void RemoveWorkingFiles(int folder)
{
    const int listing = dup(folder);
    DIR* entries = listing >= 0 ? fdopendir(listing) : nullptr;
    if (!entries) {
        close(listing);
        return;
    }
    while (const dirent* entry = readdir(entries))
        if (IsWorkingFile(entry->d_name))
            unlinkat(folder, entry->d_name, 0);
    closedir(entries);
}

// The folders that earlier runs of this user left behind: named as ours,
// a folder and not a link, the user's own, and locked by no running copy.
// Only the working files go; a folder holding anything else stays.
void RemoveAbandonedFolders(const std::string& temporary)
{
    DIR* entries = opendir(temporary.c_str());
    if (!entries)
        return;
    const int parent = dirfd(entries);
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (name.size() != FolderTemplate.size() || !name.starts_with("velmora-"))
            continue;
        const int folder = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0)
            continue;
        struct stat status;
        if (fstat(folder, &status) == 0 && status.st_uid == geteuid() && flock(folder, LOCK_EX | LOCK_NB) == 0) {
            RemoveWorkingFiles(folder);
            unlinkat(parent, name.c_str(), AT_REMOVEDIR);
        }
        close(folder);
    }
    closedir(entries);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the path still names the folder that `fd` holds open.
bool StillThere(int fd, const std::string& path)
{
    struct stat held, there;
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &there) == 0 && SameFile(held, there);
}

}  // namespace

WorkingFolder::WorkingFolder()
{
    RemoveAbandonedFolders(UserTemporaryFolder());
    Make();
}

WorkingFolder::~WorkingFolder() { Release(); }

void WorkingFolder::Make()
{
    for (;;) {
        std::string path = UserTemporaryFolder() + "/" + FolderTemplate;
        if (!mkdtemp(path.data())) {
            const int error = errno;
            throw std::runtime_error("Cannot create folder " + path + ": " + std::strerror(error));
        }
        lock_ = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (lock_ < 0 && errno != ENOENT) {
            const int error = errno;
            throw std::runtime_error("Cannot open folder " + path + ": " + std::strerror(error));
        }
        // Where the file system has no locks the folder stays unlocked, which
        // is safe: a start removes only folders whose lock it could take.
        if (lock_ >= 0)
            flock(lock_, LOCK_EX);
        // A copy starting at the same moment may have taken the new, still
        // unlocked folder for an abandoned one and removed it: then make another.
        if (lock_ >= 0 && StillThere(lock_, path)) {
            path_ = path + '/';
            removals_.emplace_back(path, RemovalOnSignal::Folder);
            for (const char* file : WorkingFiles)
                removals_.emplace_back(path_ + file);
            return;
        }
        Release();
    }
}

bool WorkingFolder::Restore()
{
    if (StillThere(lock_, path_))
        return false;
    Release();
    Make();
    return true;
}

void WorkingFolder::Remove()
{
    for (const char* file : WorkingFiles)
        unlink((path_ + file).c_str());
    for (const std::string& file : given_)
        unlink((path_ + file).c_str());
    rmdir(path_.c_str());
    Release();
}

std::string WorkingFolder::NewFileName(const std::string& name)
{
    std::string candidate = name;
    for (int count = 2; given_.contains(candidate) || access((path_ + candidate).c_str(), F_OK) == 0; ++count)
        candidate = Numbered(name, count);
    given_.insert(candidate);
    removals_.emplace_back(path_ + candidate);
    return candidate;
}

void WorkingFolder::Release()
{
    given_.clear();
    removals_.clear();
    if (lock_ >= 0)
        close(lock_);
    lock_ = -1;
}

}  // namespace velmora
