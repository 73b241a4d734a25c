#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

#include "export/Bmp.h"
#include "export/SaveTexture.h"
#include "support/TempFolder.h"
#include "texture/GenerateTexture.h"

using namespace velmora;
using namespace velmora::test;
namespace fs = std::filesystem;

namespace {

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
    std::size_t Write(const void* buffer, std::size_t count) override
    {
        const std::size_t passed = target_.Write(buffer, std::min(count, left_));
        left_ -= passed;
        return passed;
    }

private:
    TStream& target_;
    std::size_t left_;
};

class FileReplacement : public testing::Test {
protected:
    void SetUp() override { WriteAll(old_, "the user's earlier picture"); }
    // Everything in the folder, so a stray temporary file shows.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void ExpectOldFileUntouched()
    {
        EXPECT_EQ(ReadAll(old_), "the user's earlier picture");
        EXPECT_EQ(Entries(), std::vector<std::string>{"old.bmp"});
    }

    TempFolder temp_;
    const fs::path& folder_ = temp_.Path();
    const fs::path old_ = folder_ / "old.bmp";
};

TEST_F(FileReplacement, WriteFailingPartWayLeavesTheEarlierFile)
{
    const TextureBitmap texture = SampleTexture();
    for (std::size_t limit : {0, 500, 1078, 20000}) {
        {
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

// A file-size limit makes the system refuse the bytes as a full disk would.
TEST_F(FileReplacement, FullFileSystemLeavesTheEarlierFile)
{
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    for (TextureFormat format :
         {TextureFormat::Bmp24, TextureFormat::Bmp8, TextureFormat::Jpeg, TextureFormat::Png, TextureFormat::Webp})
        EXPECT_THROW(SaveTexture(SampleTexture(), format, old_.string()), StreamWriteError);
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
    for (const fs::path& target : {folder_ / "missing" / "t.bmp", folder_ / "a folder", readOnly}) {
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
    fs::permissions(old_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    SaveTexture(SampleTexture(), TextureFormat::Bmp8, old_.string());
    EXPECT_EQ(ReadAll(old_).size(), 1078u + 100 * 100);
    EXPECT_EQ(fs::status(old_).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(), std::vector<std::string>{"old.bmp"});
}

TEST_F(FileReplacement, FormatsWrittenByRowsReportEachRowOnce)
{
    for (TextureFormat format : {TextureFormat::Bmp24, TextureFormat::Bmp8, TextureFormat::Jpeg, TextureFormat::Gif,
                                 TextureFormat::Png, TextureFormat::Webp}) {
        const bool byRows = format != TextureFormat::Png && format != TextureFormat::Webp;
        Progress progress;
        progress.AddToTotal(100);  // a row counted twice would pass the half
        SaveTexture(SampleTexture(), format, old_.string(), &progress);
        EXPECT_EQ(progress.Total(), byRows ? 200 : 100);
        EXPECT_EQ(progress.Fraction(), byRows ? 0.5 : 0.0);
    }
}

TEST_F(FileReplacement, NewFileTakesTheUsualPermissions)
{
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
    fs::create_symlink("real/../old.bmp", link);
    SaveTexture(SampleTexture(), TextureFormat::Bmp8, link.string());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(old_).size(), 1078u + 100 * 100);
}

}  // namespace
