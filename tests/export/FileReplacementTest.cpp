/*
 * Saves textures over files in a temporary folder and checks that a target ends up either
 * completely new or exactly as it was. Each test starts from an earlier picture, lets a save
 * succeed, fail or be cancelled, and then looks at the contents and the folder listing, and where
 * it matters at inode, owner, mode and links. Some tests change settings of the whole process,
 * such as the file-size limit, a signal handler or the umask, and put them back for the tests that
 * follow. Two take another path when run as root.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <optional>

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "export/Bmp.h"
#include "export/SaveTexture.h"
#include "support/TempFolder.h"
#include "texture/GenerateTexture.h"

using namespace velmora;
using namespace velmora::test;
namespace fs = std::filesystem;

namespace {

// An 8-bit BMP has 14 + 40 bytes of headers and 256 palette entries of 4 bytes, 1078 in all, then
// one byte a pixel. Rows of 100 bytes need no padding, as 100 is a multiple of four.
constexpr std::size_t SampleBmp8Size = 1078 + 100 * 100;

// The 100 rows are also what the progress test counts, so a change of size alters its expected
// steps.
TextureBitmap SampleTexture()
{
    TextureBitmap t(100, 100);
    t.SetPalette(MakeTintPalette(clAqua));
    GenerateTexture(t, true, 0.5f, 0.25f, ContrastOf(20));
    return t;
}

// Passes the first `limit` bytes on, then refuses: an encoder failing part-way.
class FailingAfter : public TStream {
public:
    FailingAfter(TStream& target, std::size_t limit) : target_(target), left_(limit) {}
    // Reports a short count instead of throwing, so the writer under test has to notice it. With a
    // limit of 500 and writes of 300 bytes, the first passes 300, the second 200 and later ones 0.
    std::size_t Write(const void* buffer, std::size_t count) override
    {
        const std::size_t passed = target_.Write(buffer, std::min(count, left_));
        left_ -= passed;
        return passed;
    }

private:
    // Held by reference, so the target must outlive this stream; the tests declare the file first
    // for that reason.
    TStream& target_;
    std::size_t left_;
};

// Uses lstat, so a symbolic link is described itself rather than the file it leads to. A missing
// path records a failure and returns a zeroed status, because the fatal ASSERT macros cannot be
// used in a function that returns a value.
struct stat StatusOf(const fs::path& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
        ADD_FAILURE() << "no " << path;
    return status;
}

// Another user and group to own files, which only root can hand out.
struct OtherUser {
    uid_t Uid;
    gid_t Gid;
};

// Empty unless the process is root and the system knows both names; callers then skip or take
// another path. The ids are copied out because the looked-up records belong to the C library and
// may be overwritten by later lookups.
std::optional<OtherUser> NobodyIfRoot()
{
    const passwd* user = getpwnam("nobody");
    const group* group = getgrnam("nogroup");
    if (geteuid() != 0 || !user || !group)
        return std::nullopt;
    return OtherUser{user->pw_uid, group->gr_gid};
}

class FileReplacement : public testing::Test {
protected:
    void SetUp() override { WriteAll(old_, "the user's earlier picture"); }
    // Everything in the folder, so a stray temporary file shows.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Expects "old.bmp" to be the sole entry, so a test must first remove any other file it made.
    void ExpectOldFileUntouched()
    {
        EXPECT_EQ(ReadAll(old_), "the user's earlier picture");
        EXPECT_EQ(Entries(), std::vector<std::string>{"old.bmp"});
    }

    // The order of these members matters: folder_ refers into temp_, and old_ is built from
    // folder_, so each must be initialized after the one it uses.
    TempFolder temp_;
    const fs::path& folder_ = temp_.Path();
    const fs::path old_ = folder_ / "old.bmp";
};

TEST_F(FileReplacement, WriteFailingPartWayLeavesTheEarlierFile)
{
    const TextureBitmap texture = SampleTexture();
    // The pixels alone take 100 * 100 * 3 = 30000 bytes, so even the largest limit cuts the file
    // short.
    for (std::size_t limit : {0, 500, 1078, 20000}) {
        {
            // The block destroys the stream without a Close before the folder is checked; while it
            // is open, its temporary file would still be listed.
            TFileStream file(old_.string());
            FailingAfter failing(file, limit);
            EXPECT_THROW(WriteBmp24(texture, failing), StreamWriteError) << limit;
        }
        ExpectOldFileUntouched();
    }
}

// PNG and WebP run through libraries of their own, which must hand the
// stream's failure back rather than finish or crash.
TEST_F(FileReplacement, LibraryWritersFailingPartWayLeaveTheEarlierFile)
{
    const TextureBitmap texture = SampleTexture();
    // The limits must stay below the encoded size in both formats, or no write would be refused
    // and nothing thrown.
    for (TextureFormat format : {TextureFormat::Png, TextureFormat::Webp})
        for (std::size_t limit : {0, 100, 3000}) {
            {
                TFileStream file(old_.string());
                FailingAfter failing(file, limit);
                EXPECT_THROW(WriteTexture(texture, format, failing, {"a comment"}), StreamWriteError) << limit;
            }
            ExpectOldFileUntouched();
        }
}

// A save the user cancels stops at its next write, in every format.
TEST_F(FileReplacement, CancelledSaveLeavesTheEarlierFile)
{
    const TextureBitmap texture = SampleTexture();
    for (TextureFormat format : {TextureFormat::Bmp24, TextureFormat::Bmp8, TextureFormat::Jpeg, TextureFormat::Gif,
                                 TextureFormat::Png, TextureFormat::Webp}) {
        Progress progress;
        // Cancelling before the save starts makes the result independent of timing.
        progress.Cancel();
        EXPECT_THROW(SaveTexture(texture, format, old_.string(), &progress), WorkCancelled) << int(format);
        ExpectOldFileUntouched();
    }
}

// A file-size limit makes the system refuse the bytes as a full disk would.
TEST_F(FileReplacement, FullFileSystemLeavesTheEarlierFile)
{
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write return an error, so this must come before the limit is lowered.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without special rights. Each
    // format listed must need more than 4096 bytes, as the 8-bit BMP does with 11078.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    for (TextureFormat format :
         {TextureFormat::Bmp24, TextureFormat::Bmp8, TextureFormat::Jpeg, TextureFormat::Png, TextureFormat::Webp})
        EXPECT_THROW(SaveTexture(SampleTexture(), format, old_.string()), StreamWriteError);
    // The limit goes back before the handler, so the signal's default action never meets the small
    // limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    ExpectOldFileUntouched();
}

TEST_F(FileReplacement, UnwritableTargetsAreRefusedBeforeWriting)
{
    fs::create_directory(folder_ / "a folder");
    const fs::path readOnly = folder_ / "read-only.bmp";
    WriteAll(readOnly, "keep");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    // A missing parent folder, a folder in the file's place, and a file without write permission.
    // Renaming over the last needs rights to the folder only, so its refusal has to come from
    // looking at the file itself.
    for (const fs::path& target : {folder_ / "missing" / "t.bmp", folder_ / "a folder", readOnly}) {
        // Caught by hand because the message is compared too; it must name the target the caller
        // gave, not a temporary file.
        try {
            SaveTexture(SampleTexture(), TextureFormat::Bmp8, target.string());
            ADD_FAILURE() << target << " was written";
        } catch (const CreateFileError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create file " + target.string());
        }
    }
    EXPECT_EQ(ReadAll(readOnly), "keep");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a folder", "old.bmp", "read-only.bmp"}));
}

TEST_F(FileReplacement, SuccessReplacesTheFileAndKeepsItsPermissions)
{
    // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so lost
    // permissions would show.
    fs::permissions(old_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    SaveTexture(SampleTexture(), TextureFormat::Bmp8, old_.string());
    EXPECT_EQ(ReadAll(old_).size(), 1078u + 100 * 100);
    EXPECT_EQ(fs::status(old_).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(), std::vector<std::string>{"old.bmp"});
}

// Each step of the work counted once: rows for the formats written by rows,
// the pieces deflated on every core for PNG (one, for so small a texture),
// and each row twice, counted and coded, for WebP.
TEST_F(FileReplacement, EveryFormatReportsItsWorkOnce)
{
    for (const auto& [format, steps] : {std::pair{TextureFormat::Bmp24, 100}, {TextureFormat::Bmp8, 100},
                                        {TextureFormat::Jpeg, 100}, {TextureFormat::Gif, 100}, {TextureFormat::Png, 1},
                                        {TextureFormat::Webp, 200}}) {
        SCOPED_TRACE(static_cast<int>(format));
        Progress progress;
        progress.AddToTotal(100);  // other work, not done: a step counted twice would show
        SaveTexture(SampleTexture(), format, old_.string(), &progress);
        EXPECT_EQ(progress.Total(), 100 + steps);
        // For WebP this is 200 of 300, for PNG 1 of 101. The 100 steps of other work keep the
        // fraction below 1, where an extra step would change it.
        EXPECT_EQ(progress.Fraction(), double(steps) / (100 + steps));
    }
}

TEST_F(FileReplacement, NewFileTakesTheUsualPermissions)
{
    // With a fixed mask the result does not depend on the user's settings: 0666 without 022 is
    // 0644. The mask belongs to the whole process, so the old one is put back.
    const mode_t mask = umask(022);
    SaveTexture(SampleTexture(), TextureFormat::Bmp8, (folder_ / "new.bmp").string());
    umask(mask);
    EXPECT_EQ(fs::status(folder_ / "new.bmp").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(FileReplacement, LinkStaysALinkAndItsFileIsReplaced)
{
    fs::create_directory(folder_ / "real");
    const fs::path link = folder_ / "link.bmp";
    // The link's text is relative to the link's own folder, not the working directory, and
    // resolves only while "real" exists. The save has to follow it to old.bmp.
    fs::create_symlink("real/../old.bmp", link);
    SaveTexture(SampleTexture(), TextureFormat::Bmp8, link.string());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(old_).size(), 1078u + 100 * 100);
}

}  // namespace

namespace {

// The longest names a folder takes, in one- and two-byte characters; the last
// one's shortened copy must not end inside a character.
TEST_F(FileReplacement, NamesUpToTheFolderLimitAreWrittenAndReplaced)
{
    std::string cyrillic = "x";
    // The single "x" makes the length odd, so steps of two bytes land exactly on 255: 1 + 127 * 2.
    // Without it they would go from 254 to 256, past the limit.
    while (cyrillic.size() < 255)
        cyrillic += "ж";
    for (const std::string& name : {std::string(241, 'n'), std::string(251, 'n') + ".bmp", cyrillic}) {
        ASSERT_LE(name.size(), 255u);
        const fs::path target = folder_ / name;
        {
            // The stream is held open so that its temporary file can be seen in the folder and its
            // name checked.
            TFileStream file(target.string());
            for (const std::string& entry : Entries()) {
                EXPECT_LE(entry.size(), 255u);
                // The search for the dot before the number starts just ahead of ".tmp". In
                // ".abc.12.tmp", 11 characters long, it starts at index 6 and finds the dot at 4,
                // which leaves "abc".
                if (entry.front() == '.') {
                    // ".<kept part of the name>.<number>.tmp"
                    const std::string kept = entry.substr(1, entry.rfind('.', entry.size() - 5) - 1);
                    EXPECT_EQ(name.compare(0, kept.size(), kept), 0) << entry;
                    // In UTF-8 every byte of a character after its first has the form 10xxxxxx. If
                    // the first byte left out is one of these, the cut split a character. For an
                    // uncut name this reads the terminating zero, which passes.
                    EXPECT_NE(static_cast<unsigned char>(name[kept.size()]) & 0xC0, 0x80) << "cut inside a character";
                }
            }
        }
        // The first save creates the file and the second replaces it; changing the format lets the
        // "GIF" signature prove the second took effect.
        SaveTexture(SampleTexture(), TextureFormat::Bmp8, target.string());
        SaveTexture(SampleTexture(), TextureFormat::Gif, target.string());
        EXPECT_EQ(ReadAll(target).substr(0, 3), "GIF");
        fs::remove(target);
        ExpectOldFileUntouched();
    }
}

TEST_F(FileReplacement, LinkLoopIsRefusedAndLeftAsItWas)
{
    fs::create_symlink("loop-b.bmp", folder_ / "loop-a.bmp");
    fs::create_symlink("loop-a.bmp", folder_ / "loop-b.bmp");
    fs::create_symlink("self.bmp", folder_ / "self.bmp");
    // Neither path ever reaches a file: one link leads to the other and back, the other to itself.
    for (const fs::path& target : {folder_ / "loop-a.bmp", folder_ / "self.bmp"}) {
        try {
            SaveTexture(SampleTexture(), TextureFormat::Bmp8, target.string());
            ADD_FAILURE() << target << " was written";
        } catch (const CreateFileError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create file " + target.string());
        }
    }
    EXPECT_EQ(fs::read_symlink(folder_ / "loop-a.bmp"), "loop-b.bmp");
    EXPECT_EQ(fs::read_symlink(folder_ / "loop-b.bmp"), "loop-a.bmp");
    EXPECT_EQ(fs::read_symlink(folder_ / "self.bmp"), "self.bmp");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"loop-a.bmp", "loop-b.bmp", "old.bmp", "self.bmp"}));
}

// Replacing would split the file from its other names; it is rewritten instead.
TEST_F(FileReplacement, FileWithOtherLinksIsRewrittenInPlace)
{
    fs::create_hard_link(old_, folder_ / "other-name.bmp");
    // Both names share this inode. Renaming a new file over old.bmp would give that name another
    // inode and leave the old picture under the other name.
    const ino_t inode = StatusOf(old_).st_ino;
    SaveTexture(SampleTexture(), TextureFormat::Bmp8, old_.string());
    EXPECT_EQ(StatusOf(old_).st_ino, inode);
    EXPECT_EQ(StatusOf(old_).st_nlink, 2u);
    EXPECT_EQ(ReadAll(folder_ / "other-name.bmp").size(), SampleBmp8Size);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"old.bmp", "other-name.bmp"}));
}

TEST_F(FileReplacement, ReplacementKeepsOwnerGroupAndMode)
{
    const auto nobody = NobodyIfRoot();
    if (!nobody)
        GTEST_SKIP() << "only root can give a file to another user";
    ASSERT_EQ(chown(old_.c_str(), nobody->Uid, nobody->Gid), 0);
    ASSERT_EQ(chmod(old_.c_str(), 0640), 0);
    const ino_t inode = StatusOf(old_).st_ino;
    SaveTexture(SampleTexture(), TextureFormat::Bmp8, old_.string());
    const struct stat replaced = StatusOf(old_);
    // A rewrite in place would keep owner and mode by itself, so the test first makes sure a new
    // file took the old one's place.
    EXPECT_NE(replaced.st_ino, inode) << "the file was not replaced";
    EXPECT_EQ(replaced.st_uid, nobody->Uid);
    EXPECT_EQ(replaced.st_gid, nobody->Gid);
    // The mask drops the file type, leaving the permission and special bits.
    EXPECT_EQ(replaced.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadAll(old_).size(), SampleBmp8Size);
}

// A file the user may write in a folder the user may not: as root the save
// runs in a child that has become nobody, since root may write any folder.
TEST_F(FileReplacement, WritableFileInAFolderWithoutRightsIsRewrittenInPlace)
{
    const fs::path shared = folder_ / "shared";
    const fs::path target = shared / "pic.bmp";
    fs::create_directory(shared);
    WriteAll(target, "the user's earlier picture");
    const auto nobody = NobodyIfRoot();
    if (nobody) {
        // Execute permission alone lets nobody pass through to the target. The folder "shared"
        // stays root's, so nobody can write the file but create none beside it.
        fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        ASSERT_EQ(chown(target.c_str(), nobody->Uid, nobody->Gid), 0);
    } else {
        fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const ino_t inode = StatusOf(target).st_ino;
    const auto save = [&] { SaveTexture(SampleTexture(), TextureFormat::Bmp8, target.string()); };
    if (nobody) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group must change first: once the user is no longer root, the process may not
            // change its group.
            if (setgid(nobody->Gid) != 0 || setuid(nobody->Uid) != 0)
                _exit(2);
            // The child is a copy of the whole test program, so it must leave through _exit on
            // every path. Returning or throwing would run the fixture's cleanup and further tests
            // a second time.
            try {
                save();
                _exit(0);
            } catch (...) {
                _exit(1);
            }
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save failed as nobody";
    } else {
        EXPECT_NO_THROW(save());
    }
    // Removing the file during cleanup needs write permission on its folder.
    fs::permissions(shared, fs::perms::owner_all);
    EXPECT_EQ(StatusOf(target).st_ino, inode);
    EXPECT_EQ(ReadAll(target).size(), SampleBmp8Size);
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
}

}  // namespace

namespace {

// A pair is put in place whole or not at all. The second file's name turns
// into a folder with something in it once both are open, so that its
// replacement is refused only after the first has taken its place.
TEST_F(FileReplacement, PairIsWrittenWholeOrNotAtAll)
{
    const struct {
        const char* first;  // "old.bmp" replaces the earlier file
        bool secondFails;
    } cases[] = {{"old.bmp", false}, {"new.bmp", false}, {"old.bmp", true}, {"new.bmp", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << (c.secondFails ? ", second refused" : ""));
        const fs::path first = folder_ / c.first, second = folder_ / "second.bmp";
        {
            TFileStream one(first.string()), two(second.string());
            one.WriteBuffer("first", 5);
            two.WriteBuffer("second", 6);
            if (c.secondFails) {
                // A file cannot be renamed over a folder, so this makes the second replacement
                // fail after both streams were opened normally.
                fs::create_directory(second);
                WriteAll(second / "inside", "");
            }
            if (c.secondFails) {
                // The first file must then be undone: old.bmp gets its earlier contents back, and
                // new.bmp disappears.
                EXPECT_THROW(CloseTogether(one, two), CreateFileError);
            } else {
                CloseTogether(one, two);
            }
        }
        if (c.secondFails) {
            fs::remove_all(second);
            ExpectOldFileUntouched();
        } else {
            EXPECT_EQ(ReadAll(first), "first");
            EXPECT_EQ(ReadAll(second), "second");
            fs::remove(second);
            // Puts the folder back to old.bmp alone with its first contents, which the next case
            // relies on.
            if (first == old_)
                WriteAll(old_, "the user's earlier picture");
            else
                fs::remove(first);
            ExpectOldFileUntouched();
        }
    }
}

}  // namespace
