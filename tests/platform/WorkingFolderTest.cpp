// The names the working folder gives out for files of the run's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/WorkingFolder.h"

using namespace velmora;

namespace {

bool Exists(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

// A temporary folder of the test's own as TMPDIR while it lives.
class OwnTemporaryFolder {
public:
    OwnTemporaryFolder()
    {
        // mkdtemp replaces the six X in place, so it needs a writable string of its own.
        std::string path = ::testing::TempDir() + "working-XXXXXX";
        Path = mkdtemp(path.data());
        // Has to be set before a WorkingFolder is made, so the tests declare this object first.
        setenv("TMPDIR", Path.c_str(), 1);
    }
    ~OwnTemporaryFolder()
    {
        unsetenv("TMPDIR");
        // rmdir removes only an empty folder, so a test has to clear out its contents before this
        // runs.
        rmdir(Path.c_str());
    }
    std::string Path;
};

struct Case {
    const char* What;
    std::vector<std::string> There;  // files in the folder already
    // Names requested in this order from one folder; Given holds the answers in the same order.
    std::vector<std::string> Asked;
    std::vector<std::string> Given;
};

const Case Cases[] = {
    {"a name once", {}, {"velmora-12-400x400.png"}, {"velmora-12-400x400.png"}},
    {"a name again and again",
     {},
     {"velmora-12-400x400.png", "velmora-12-400x400.png", "velmora-12-400x400.png"},
     {"velmora-12-400x400.png", "velmora-12-400x400-2.png", "velmora-12-400x400-3.png"}},
    {"names apart", {}, {"velmora-1-5x5.png", "velmora-2-5x5.png"}, {"velmora-1-5x5.png", "velmora-2-5x5.png"}},
    {"a name that is there already",
     {"velmora-1-5x5.png", "velmora-1-5x5-2.png"},
     {"velmora-1-5x5.png"},
     {"velmora-1-5x5-3.png"}},
    {"a name given out by numbering", {}, {"a.png", "a.png", "a-2.png"}, {"a.png", "a-2.png", "a-2-2.png"}},
    {"no extension", {}, {"notes", "notes"}, {"notes", "notes-2"}},
};

TEST(WorkingFolder, GivesOutNamesNotTakenAndRemovesTheirFiles)
{
    for (const Case& c : Cases) {
        OwnTemporaryFolder temporary;
        WorkingFolder folder;
        for (const std::string& name : c.There)
            std::ofstream(folder.Path() + name) << "there";
        std::vector<std::string> given;
        for (const std::string& name : c.Asked) {
            given.push_back(folder.NewFileName(name));
            // Path() is joined to the name directly, so it has to end with a slash. Writing the
            // file gives Remove something to delete.
            std::ofstream(folder.Path() + given.back()) << "written";
        }
        EXPECT_EQ(given, c.Given) << c.What;
        // These files were not given out by the folder, so the test deletes them itself before
        // Remove.
        for (const std::string& name : c.There)
            unlink((folder.Path() + name).c_str());
        // Copied beforehand, because the folder is looked up again after its removal.
        const std::string path = folder.Path();
        folder.Remove();
        EXPECT_FALSE(Exists(path)) << c.What;
    }
}

// Files dragged out that a run ended by SIGKILL left behind go with its folder at the next start.
TEST(WorkingFolder, ANewRunRemovesTheDraggedFilesOfAnAbandonedFolder)
{
    OwnTemporaryFolder temporary;
    std::string abandoned = temporary.Path + "/velmora-XXXXXX";
    ASSERT_TRUE(mkdtemp(abandoned.data()));
    // A plain name, a numbered one with decimal fractions, and a hidden temporary: each must be
    // recognised, or the abandoned folder would not be empty and would stay.
    for (const char* name : {"velmora-12-400x400.png", "velmora-0.5-0.25-5x5-2.png", ".velmora-1-5x5.png.123456.tmp"})
        std::ofstream(abandoned + "/" + name) << "left";
    {
        WorkingFolder folder;
        // Clears the new run's own folder, so that only the abandoned one could still be there.
        folder.Remove();
    }
    EXPECT_FALSE(Exists(abandoned));
}

}  // namespace
