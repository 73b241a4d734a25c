/*
 * Pins down the rules of the in-memory GIF model before anything is saved: table sizes and
 * capacities, sub-image bounds, pixel access, the logical screen and the background index.
 * Sub-images are built against an image and report to it, so placing a frame can enlarge that
 * image's screen and send warnings to its handler. Recoverable trouble arrives as a warning and
 * the call still takes effect; trouble that cannot be repaired is thrown as a GIFException and
 * leaves the model as it was. The tests capture both by message text, which makes the exact
 * wording part of the contract.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GifTestSupport.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Records what reaches the image's warning handler.
struct WarningLog {
    // Takes over the image's handler and captures this, so the log must stay at its address for as
    // long as the image can warn. Sender and message are pushed together, which keeps index i in
    // both vectors on the same warning.
    explicit WarningLog(TGIFImage& image)
    {
        image.WarningHandler = [this](const void* sender, TGIFSeverity severity, const std::string& message) {
            senders.push_back(sender);
            EXPECT_EQ(severity, gsWarning);
            messages.push_back(message);
        };
    }
    std::vector<const void*> senders;
    std::vector<std::string> messages;
};

// Turns the thrown message into a value that EXPECT_EQ can compare; the text is copied out before
// the exception object dies. When nothing is thrown the fixed text makes the comparison fail
// readably. Exceptions of other types pass through and fail the test in the framework.
template <class F>
std::string ErrorOf(F&& action)
{
    try {
        action();
    } catch (const GIFException& e) {
        return e.what();
    }
    return "no exception";
}

struct BitsCase {
    int colors;
    int bits;
};

class BitsPerPixel : public testing::TestWithParam<BitsCase> {};

// Five colours need 3 bits, since 4 < 5 <= 8. A single colour still counts as 1 bit although 2^0
// would hold it, and only an empty table gives 0. The resolution is one less than the bits, so it
// is -1 for the empty table.
TEST_P(BitsPerPixel, IsTheSmallestPowerOfTwoThatHoldsTheCount)
{
    const auto palette = DistinctPalette(256);
    TGIFImage image;
    TGIFSubImage subImage(image);
    subImage.ColorMap().ImportPalette(palette.data(), GetParam().colors);
    EXPECT_EQ(subImage.ColorMap().GetBitsPerPixel(), GetParam().bits);
    EXPECT_EQ(subImage.GetBitsPerPixel(), GetParam().bits);
    EXPECT_EQ(subImage.GetColorResolution(), GetParam().bits - 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, BitsPerPixel,
                         testing::Values(BitsCase{0, 0}, BitsCase{1, 1}, BitsCase{2, 1}, BitsCase{3, 2}, BitsCase{4, 2},
                                         BitsCase{5, 3}, BitsCase{8, 3}, BitsCase{9, 4}, BitsCase{16, 4},
                                         BitsCase{17, 5}, BitsCase{128, 7}, BitsCase{129, 8}, BitsCase{256, 8}),
                         [](const testing::TestParamInfo<BitsCase>& info) {
                             return std::to_string(info.param.colors) + "Colors";
                         });

TEST(GIFImage, BitsPerPixelIsTheLargestOverAllTables)
{
    TGIFImage image;
    EXPECT_EQ(image.GetBitsPerPixel(), 0);
    EXPECT_EQ(image.GetColorResolution(), -1);
    // The tables need 2 bits for 3 colours, 5 for 20 and 4 for the 9 global ones. The maximum sits
    // in the second sub-image, so looking only at the first one or at the global table would give
    // a wrong answer.
    AddSubImage(image, 1, 1, {0}, 3);
    AddSubImage(image, 1, 1, {0}, 20);
    const auto palette = DistinctPalette(9);
    image.GetColorMap().ImportPalette(palette.data(), 9);
    EXPECT_EQ(image.GetBitsPerPixel(), 5);
    EXPECT_EQ(image.GetColorResolution(), 4);
}

struct CapacityCase {
    int first;
    int second;  // 0: no second request
    int capacity;
};

class Capacity : public testing::TestWithParam<CapacityCase> {};

// Requests up to 16 give 16; larger ones round up to a multiple of 32 and stop at 256, so 17 gives
// 32, 200 gives 224 and 300 gives 256. A smaller second request keeps what is there: 200 then 20
// stays at 224. Reserving room adds no entries, hence the count of 0.
TEST_P(Capacity, GrowsBy16ThenMultiplesOf32UpTo256)
{
    TGIFColorMap map;
    map.SetCapacity(GetParam().first);
    if (GetParam().second)
        map.SetCapacity(GetParam().second);
    EXPECT_EQ(map.Capacity(), GetParam().capacity);
    EXPECT_EQ(map.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Requests, Capacity,
                         testing::Values(CapacityCase{1, 0, 16}, CapacityCase{16, 0, 16}, CapacityCase{17, 0, 32},
                                         CapacityCase{33, 0, 64}, CapacityCase{200, 0, 224},
                                         CapacityCase{256, 0, 256}, CapacityCase{300, 0, 256},
                                         CapacityCase{200, 20, 224}, CapacityCase{20, 40, 64}),
                         [](const testing::TestParamInfo<CapacityCase>& info) {
                             const CapacityCase& c = info.param;
                             return std::to_string(c.first) + (c.second ? "Then" + std::to_string(c.second) : "");
                         });

TEST(GIFColorMap, ImportKeepsEntriesGrowthAndClearEmpties)
{
    const auto palette = DistinctPalette(40);
    TGIFColorMap map;
    map.ImportPalette(palette.data(), 20);
    EXPECT_EQ(map.Count(), 20);
    EXPECT_EQ(map.Capacity(), 32);
    EXPECT_EQ(map.Colors(19), (TGIFColor{palette[19].Red, palette[19].Green, palette[19].Blue}));
    // Importing zero entries also releases the capacity, unlike a smaller capacity request, which
    // keeps it.
    map.ImportPalette(palette.data(), 0);
    EXPECT_EQ(map.Count(), 0);
    EXPECT_EQ(map.Capacity(), 0);
}

struct BoundsCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    std::uint16_t left, top, width, height;
    std::vector<std::string> warnings;
    int finalWidth;
    int finalHeight;
};

class Bounds : public testing::TestWithParam<BoundsCase> {};

// A side is too small when offset plus size passes the screen: left 10 plus width 20 is 30 on a 25
// wide screen, which grows to 30. Each side that grows gives its own warning, width before height,
// followed by one common warning. A screen of 0 x 0 takes the frame's extent silently.
TEST_P(Bounds, GrowTheLogicalScreenWithWarnings)
{
    const BoundsCase& c = GetParam();
    TGIFImage image;
    image.SetWidth(c.screenWidth);
    image.SetHeight(c.screenHeight);
    // Installed only after the screen is set up, so the log holds nothing but what the bounds call
    // raises.
    WarningLog log(image);
    TGIFSubImage subImage(image);
    subImage.DoSetBounds(c.left, c.top, c.width, c.height);
    EXPECT_EQ(log.messages, c.warnings);
    for (const void* sender : log.senders)
        EXPECT_EQ(sender, &subImage);
    EXPECT_EQ(image.GetWidth(), c.finalWidth);
    EXPECT_EQ(image.GetHeight(), c.finalHeight);
    // The buffer follows the frame alone. A frame of 20 x 0 has no pixels, yet it still widens the
    // screen.
    EXPECT_EQ(subImage.PixelDataSize(), std::size_t{c.width} * c.height);
}

// The width and height texts serve two outcomes: as a warning when the screen can grow to hold the
// frame, and as an exception when the requested screen would cut a frame or a side would leave the
// 16-bit range.
const std::string Width = "Image width too small for contained frames";
const std::string Height = "Image height too small for contained frames";
const std::string Exceeds = "Image exceeds Logical Screen size";

INSTANTIATE_TEST_SUITE_P(
    Cases, Bounds,
    testing::Values(BoundsCase{"EmptyScreenIsTakenOver", 0, 0, 0, 0, 100, 80, {}, 100, 80},
                    BoundsCase{"TooNarrow", 25, 0, 10, 0, 20, 0, {Width, Exceeds}, 30, 0},
                    BoundsCase{"TooLow", 25, 40, 0, 30, 10, 20, {Height, Exceeds}, 25, 50},
                    BoundsCase{"TooSmallBothWays", 25, 40, 10, 30, 20, 20, {Width, Height, Exceeds}, 30, 50},
                    BoundsCase{"FitsInside", 50, 50, 10, 10, 20, 20, {}, 50, 50},
                    BoundsCase{"ScreenNeverShrinks", 50, 50, 0, 0, 5, 5, {}, 50, 50}),
    [](const testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

TEST(GIFSubImage, LeftThenWidthBeyondA25WideScreen)
{
    TGIFImage image;
    image.SetWidth(25);
    WarningLog log(image);
    TGIFSubImage subImage(image);
    // An offset of 10 with the width still 0 ends inside the 25 columns, so nothing is reported
    // until the width brings the right edge to 30.
    subImage.SetBounds(TGIFSubImage::BoundsLeft, 10);
    EXPECT_TRUE(log.messages.empty());
    subImage.SetBounds(TGIFSubImage::BoundsWidth, 20);
    EXPECT_EQ(log.messages, (std::vector<std::string>{Width, Exceeds}));
    EXPECT_EQ(image.GetWidth(), 30);
    EXPECT_EQ(subImage.GetBounds(TGIFSubImage::BoundsLeft), 10);
    EXPECT_EQ(subImage.GetBounds(TGIFSubImage::BoundsWidth), 20);
    // Index 5 names no side: it reads as 0, and writing through it is ignored without an error.
    EXPECT_EQ(subImage.GetBounds(5), 0);
    subImage.SetBounds(5, 99);
    EXPECT_EQ(subImage.GetBounds(TGIFSubImage::BoundsWidth), 20);
}

// Changing the width from 3 to 4 replaces the buffer of 6 pixels by one of 8 zeros. The old pixels
// are not carried over, so callers must set the size before they fill in the pixels.
TEST(GIFSubImage, NewWidthGivesAZeroFilledBuffer)
{
    TGIFImage image;
    TGIFSubImage& subImage = AddSubImage(image, 3, 2, {1, 2, 3, 4, 5, 6}, 8);
    subImage.SetBounds(TGIFSubImage::BoundsWidth, 4);
    ASSERT_EQ(subImage.PixelDataSize(), 8u);
    EXPECT_EQ(Bytes(subImage.PixelData(), subImage.PixelData() + 8), Bytes(8, 0));
    // Moving the image keeps its pixels.
    subImage.GetScanline(1)[3] = 9;
    // Pixel coordinates are relative to the sub-image, so the same pair finds the pixel after the
    // frame has moved down.
    subImage.SetBounds(TGIFSubImage::BoundsTop, 1);
    EXPECT_EQ(subImage.GetPixel(3, 1), 9);
}

TEST(GIFSubImage, SetInterlacedTouchesOnlyItsBit)
{
    TGIFImage image;
    TGIFSubImage subImage(image);
    subImage.SetInterlaced(true);
    EXPECT_EQ(subImage.Descriptor().ImageFlags, 0x40);
    EXPECT_TRUE(subImage.GetInterlaced());
    EXPECT_EQ(subImage.Descriptor().ImageSeparator, 0x2C);
    EXPECT_EQ(subImage.GetBounds(TGIFSubImage::BoundsWidth), 0);
    subImage.SetInterlaced(false);
    EXPECT_EQ(subImage.Descriptor().ImageFlags, 0);
}

// With four colours the flags are 0x80 for the local table, 0x40 for interlace and size field 1,
// together 0xC1. Preparing again after the table is cleared must take away the table bit and the
// size field set by the first call, which leaves 0x40.
TEST(GIFSubImage, PreparedFlagsWithoutALocalTableKeepOnlyInterlaceAndReservedBits)
{
    TGIFImage image;
    TGIFSubImage& subImage = AddSubImage(image, 1, 1, {0}, 4, true);
    subImage.Prepare();
    EXPECT_EQ(subImage.Descriptor().ImageFlags, 0xC1);
    subImage.ColorMap().Clear();
    subImage.Prepare();
    EXPECT_EQ(subImage.Descriptor().ImageFlags, 0x40);
}

// Valid coordinates run from 0 to size minus 1, so (3, 2) is the last pixel of a 4 x 3 frame while
// x = 4 and y = 3 both fail.
TEST(GIFSubImage, Errors)
{
    TGIFImage image;
    TGIFSubImage& subImage = AddSubImage(image, 4, 3, Bytes(12, 0), 2);
    EXPECT_EQ(ErrorOf([&] { subImage.GetScanline(3); }), "Invalid pixel coordinates");
    EXPECT_EQ(ErrorOf([&] { subImage.GetScanline(-1); }), "Invalid pixel coordinates");
    EXPECT_EQ(ErrorOf([&] { subImage.GetPixel(4, 0); }), "Invalid pixel coordinates");
    EXPECT_EQ(ErrorOf([&] { subImage.GetPixel(0, 3); }), "Invalid pixel coordinates");
    EXPECT_EQ(subImage.GetPixel(3, 2), 0);

    TGIFSubImage flat(image);
    // Height 3 with width 0 makes row 0 lie within the height, so the error has to come from the
    // frame being empty and not from the coordinate.
    flat.SetBounds(TGIFSubImage::BoundsHeight, 3);
    EXPECT_TRUE(flat.GetEmpty());
    EXPECT_EQ(ErrorOf([&] { flat.GetScanline(0); }), "Image is empty");
    EXPECT_EQ(ErrorOf([&] { flat.NeedImage(); }), "Image is empty");
}

// The limit is the frame's right edge, not its width: left 5 plus width 10 makes 15, so 14 is
// refused. The refused calls leave the size as it was, and growing past the edge is allowed.
TEST(GIFImage, ScreenCannotShrinkBelowASubImage)
{
    TGIFImage image;
    TGIFSubImage& subImage = AddSubImage(image, 10, 8, Bytes(80, 0), 2);
    subImage.SetBounds(TGIFSubImage::BoundsLeft, 5);
    ASSERT_EQ(image.GetWidth(), 15);
    EXPECT_EQ(ErrorOf([&] { image.SetWidth(14); }), Width);
    EXPECT_EQ(ErrorOf([&] { image.SetHeight(7); }), Height);
    EXPECT_EQ(image.GetWidth(), 15);
    EXPECT_EQ(image.GetHeight(), 8);
    image.SetWidth(40);
    EXPECT_EQ(image.GetWidth(), 40);
}

// Sizes are 16-bit in the file: a screen or a frame beyond 65535 is refused
// with the screen's errors, and nothing changes.
TEST(GIFImage, NothingReachesBeyondThe16BitSizes)
{
    TGIFImage image;
    TGIFSubImage& subImage = AddSubImage(image, 10, 8, Bytes(80, 7), 2);
    // The error member is a reference, which works because the texts it is bound to live at
    // namespace scope and outlast the array.
    const struct {
        const char* what;
        std::function<void()> action;
        const std::string& error;
    } cases[] = {
        {"screen 65536 wide", [&] { image.SetWidth(65536); }, Width},
        {"screen 65536 high", [&] { image.SetHeight(65536); }, Height},
        {"screen -1 wide", [&] { image.SetWidth(-1); }, Width},
        {"screen -1 high", [&] { image.SetHeight(-1); }, Height},
        {"frame to 65536 across", [&] { subImage.DoSetBounds(65000, 0, 536, 8); }, Width},
        {"frame to 65536 down", [&] { subImage.DoSetBounds(0, 65535, 10, 1); }, Height},
        {"left to 65536 across", [&] { subImage.SetBounds(TGIFSubImage::BoundsLeft, 65527); }, Width},
    };
    // All cases share one image and run in turn, so each must leave it unchanged or the later ones
    // would start from a wrong state.
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf(c.action), c.error) << c.what;
        EXPECT_EQ(image.GetWidth(), 10) << c.what;
        EXPECT_EQ(image.GetHeight(), 8) << c.what;
        const TImageDescriptor& d = subImage.Descriptor();
        EXPECT_EQ((std::vector<int>{d.ImageLeft, d.ImageTop, d.ImageWidth, d.ImageHeight}),
                  (std::vector<int>{0, 0, 10, 8}))
            << c.what;
        // The last pixel still holds 7. A width change applied and then undone would have left
        // zeros, because a new width brings a fresh buffer.
        EXPECT_EQ(subImage.GetPixel(9, 7), 7) << c.what;
    }
    // The edge itself still fits.
    subImage.DoSetBounds(65525, 0, 10, 8);
    // 65525 + 10 is 65535, the largest extent that is accepted.
    EXPECT_EQ(image.GetWidth(), 65535);
}

TEST(GIFImage, BackgroundIndexBeyondTheGlobalTableBecomesZero)
{
    TGIFImage image;
    WarningLog log(image);
    image.SetBackgroundColorIndex(200);
    EXPECT_EQ(image.GetBackgroundColorIndex(), 200);  // no global table: anything goes
    const auto palette = DistinctPalette(4);
    image.GetColorMap().ImportPalette(palette.data(), 4);
    image.SetBackgroundColorIndex(3);
    EXPECT_EQ(image.GetBackgroundColorIndex(), 3);
    EXPECT_TRUE(log.messages.empty());
    // With 4 entries the valid indices are 0 to 3, so an index equal to the count is already out
    // of range. It is replaced by 0 with a warning, and the sender is the header, not the image.
    image.SetBackgroundColorIndex(4);
    EXPECT_EQ(image.GetBackgroundColorIndex(), 0);
    EXPECT_EQ(log.messages, std::vector<std::string>{"Invalid color index"});
    EXPECT_EQ(log.senders, std::vector<const void*>{&image.Header()});
}

// The handler is a callable that may be unset, so the model has to check it before calling. The
// repair itself does not depend on it: the screen still grows from 5 to 10.
TEST(GIFImage, WarningsWithoutAHandlerAreDropped)
{
    TGIFImage image;
    image.SetWidth(5);
    TGIFSubImage subImage(image);
    EXPECT_NO_THROW(subImage.DoSetBounds(0, 0, 10, 1));
    EXPECT_EQ(image.GetWidth(), 10);
}

// Clearing drops the sub-images and the screen size but not the two header settings. The version
// turns unknown because it is worked out from the content.
TEST(GIFImage, ClearKeepsBackgroundAndAspectRatio)
{
    TGIFImage image;
    AddSubImage(image, 3, 3, Bytes(9, 1), 2);
    image.SetAspectRatio(49);
    image.SetBackgroundColorIndex(7);
    image.Clear();
    EXPECT_TRUE(image.GetEmpty());
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_EQ(image.GetAspectRatio(), 49);
    EXPECT_EQ(image.GetBackgroundColorIndex(), 7);
    EXPECT_EQ(image.GetVersion(), gvUnknown);
}

TEST(GIFImageList, DeleteAndClearFreeTheItems)
{
    TGIFImage image;
    AddSubImage(image, 1, 1, {0}, 2);
    TGIFSubImage& second = AddSubImage(image, 2, 1, {0, 1}, 2);
    EXPECT_EQ(image.Images().GetCount(), 2);
    image.Images().Delete(0);
    ASSERT_EQ(image.Images().GetCount(), 1);
    // The remaining item moves to index 0 but keeps its address, so references to other sub-images
    // survive a Delete.
    EXPECT_EQ(&image.Images().GetItem(0), &second);
    image.Images().Clear();
    EXPECT_EQ(image.Images().GetCount(), 0);
}

}  // namespace
