/*
 * Checks that files and folders registered for removal disappear when a signal ends the program,
 * while finished or released ones stay. Signals would end the test itself, so each test forks a
 * child that sets up its files, reports through a pipe and waits to be signalled. The parent then
 * inspects the wait status and what is left in the folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/RemovalOnSignal.h"
#include "platform/Stream.h"
#include "support/TempFolder.h"

using namespace velmora;
using namespace velmora::test;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted for comparison.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `prepare` in a child with the handlers installed, then sends it the
// signals once it is ready and waiting, and returns its wait status. The child
// cannot get past its wait except by a signal.
int StatusAfterSignals(const std::function<void()>& prepare, std::initializer_list<int> signals)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    // The child must not return into the test framework it was forked with, so each way out is
    // _exit or a signal. An exception from prepare ends it before it reports, and the caller gets
    // -1.
    if (child == 0) {
        try {
            RemoveRegisteredPathsOnSignals();
            prepare();
            if (write(ready[1], "r", 1) != 1)
                _exit(1);
            for (;;)
                pause();
        } catch (...) {
            _exit(1);
        }
    }
    close(ready[1]);  // so a child that ends early ends the read
    char byte;
    // Blocks until the child reports; signals sent earlier could arrive before its files and
    // handlers are in place.
    const bool wasReady = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (wasReady)
        for (const int signal : signals)
            kill(child, signal);
    else
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return wasReady ? status : -1;
}

class RemovalOnSignalTest : public testing::Test {
protected:
    TempFolder temp_;
    const fs::path& folder_ = temp_.Path();
};

TEST_F(RemovalOnSignalTest, UnfinishedFileGoesAndTheProgramEndsByTheSignal)
{
    const fs::path target = folder_ / "picture.bmp";
    WriteAll(target, "the user's earlier picture");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const int status = StatusAfterSignals([&] {
            // Never deleted: prepare returns before the child waits, and a destructor would finish
            // with the file before the signal.
            auto* file = new TFileStream(target.string());  // still open at the signal
            file->WriteBuffer("half a picture", 14);
            // The target and one temporary; the half-written data must not have replaced the
            // user's picture.
            if (Entries(folder_).size() != 2)
                throw std::logic_error("no temporary beside the target");
        }, {signal});
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal) << ": status " << status;
        EXPECT_EQ(Entries(folder_), std::vector<std::string>{"picture.bmp"}) << strsignal(signal);
        EXPECT_EQ(ReadAll(target), "the user's earlier picture");
    }
}

TEST_F(RemovalOnSignalTest, FilesGoBeforeTheirFolderAndFinishedOnesStay)
{
    const fs::path working = folder_ / "working";
    const int status = StatusAfterSignals([&] {
        fs::create_directory(working);
        // The folder is registered before its files, yet it can be removed only once they are
        // gone, so removal cannot simply follow the order of registration.
        new RemovalOnSignal(working.string(), RemovalOnSignal::Folder);
        for (const char* name : {"page.htm", "picture.bmp"}) {
            WriteAll(working / name, name);
            new RemovalOnSignal((working / name).string());
        }
        TFileStream finished((folder_ / "saved.bmp").string());
        finished.Close();
        // A local, unlike the ones made with new: it is destroyed when prepare returns, which
        // withdraws the path before the signal comes.
        RemovalOnSignal released((folder_ / "released.bmp").string());
        WriteAll(folder_ / "released.bmp", "no longer registered");
    }, {SIGTERM});
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(Entries(folder_), (std::vector<std::string>{"released.bmp", "saved.bmp"}));
}

TEST_F(RemovalOnSignalTest, SignalIgnoredAtStartStaysIgnored)
{
    const fs::path target = folder_ / "picture.bmp";
    const int status = StatusAfterSignals([&] {
        // The helper has already installed the handlers, so the signal is set to ignored and the
        // installation repeated, as if the program had started that way.
        std::signal(SIGHUP, SIG_IGN);
        RemoveRegisteredPathsOnSignals();
        new TFileStream(target.string());
    }, {SIGHUP, SIGINT});
    // SIGHUP has to pass without effect and SIGINT end the child; with SIGHUP alone the parent
    // would wait forever.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_TRUE(Entries(folder_).empty());
}

}  // namespace
