#pragma once
#include <deque>
#include <set>
#include <string>

#include "RemovalOnSignal.h"

namespace velmora {

// The working files, side by side: the test page refers to the texture by its
// bare name.
inline constexpr char WorkingTextureName[] = "zel_bg.bmp";
inline constexpr char WorkingPageName[] = "zel.htm";
// The texture as a PNG, written there when it is dragged out of the window,
// under a name of its own that begins and ends so.
inline constexpr char DraggedTexturePrefix[] = "velmora-";
inline constexpr char DraggedTextureExtension[] = ".png";

// A folder of this run's own inside the user's temporary folder (TMPDIR when
// it names a folder, /tmp otherwise), open to the user alone (mode 0700).
// Fixed names straight in the shared folder would let another user plant a
// link there, and two running copies would overwrite each other's files.
//
// The run holds a lock on its folder while it lives, which tells the folders
// of running copies from those that a crash or SIGKILL left behind; each start
// removes the latter, if they are the user's own. SIGINT, SIGTERM and SIGHUP
// remove the folder too, once RemoveRegisteredPathsOnSignals is in force.
class WorkingFolder {
public:
    // Throws with the folder's name and the system's reason when no folder
    // can be made.
    WorkingFolder();
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    // The folder, with a trailing separator, in the file system's encoding.
    const std::string& Path() const { return path_; }

    // Makes a new folder when this one has gone (a cleaner of the temporary
    // folder); true when it did, and the working files must be written again.
    bool Restore();

    // Deletes the working files and then the folder; whatever cannot be
    // deleted stays behind silently.
    void Remove();

    // A name for a file of the run's own in the folder, which goes with it:
    // `name`, or, when a file of that name was given out already or is
    // there, the same with -2, -3, ... before its extension.
    std::string NewFileName(const std::string& name);

private:
    void Make();
    void Release();

    std::string path_;
    int lock_ = -1;  // the folder, opened and locked
    std::deque<RemovalOnSignal> removals_;
    std::set<std::string> given_;  // by NewFileName
};

}  // namespace velmora
