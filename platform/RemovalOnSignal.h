#pragma once
#include <string>

namespace velmora {

// Makes SIGINT, SIGTERM and SIGHUP remove every path registered below and
// then end the program as the signal would have, with the same status. A
// signal that the program was started with ignored stays ignored. After
// SIGKILL nothing can clean up.
void RemoveRegisteredPathsOnSignals();

// Registers a path for removal on those signals for as long as this object
// lives. Files go first, then folders, so a folder holding registered files
// goes too; a folder is removed only when empty. Paths are taken as given, so
// a relative one is relative to the working directory at the signal. The
// register holds a fixed number of paths; beyond it a path stays unguarded.
class RemovalOnSignal {
public:
    enum Kind { File, Folder };
    explicit RemovalOnSignal(const std::string& path, Kind kind = File);
    ~RemovalOnSignal();
    RemovalOnSignal(const RemovalOnSignal&) = delete;
    RemovalOnSignal& operator=(const RemovalOnSignal&) = delete;

private:
    int slot_;
    int holds_;
};

}  // namespace velmora
