// A WebP reports its encoder's progress and stops when the work is cancelled.
#include <gtest/gtest.h>

#include "export/SaveTexture.h"
#include "texture/GenerateTexture.h"

using namespace velmora;

namespace {

TEST(WebpProgress, RunsToTheEndAndStopsWhenCancelled)
{
    TextureBitmap t(64, 64);
    t.SetPalette(MakeTintPalette(0x00336699));
    GenerateTexture(t, true, 0.6f, 0.11f, ContrastOf(30));
    TMemoryStream plain, watched;
    WriteTexture(t, TextureFormat::Webp, plain);
    Progress progress;
    WriteTexture(t, TextureFormat::Webp, watched, {}, &progress);
    EXPECT_EQ(watched.Data(), plain.Data());
    EXPECT_EQ(progress.Total(), 100);
    EXPECT_EQ(progress.Fraction(), 1.0);

    Progress cancelled;
    cancelled.Cancel();
    TMemoryStream nothing;
    EXPECT_THROW(WriteTexture(t, TextureFormat::Webp, nothing, {}, &cancelled), WorkCancelled);
    EXPECT_TRUE(nothing.Data().empty());
}

}  // namespace
