// A texture being made can be given up at any moment: the generator stops
// soon, on all its threads, and says so; it never waits for work nobody does.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "texture/GenerateTexture.h"

using namespace velmora;

namespace {

struct Moment {
    bool Smooth;
    double Fraction;  // how far the work is when it is cancelled
};

class Cancelled : public testing::TestWithParam<Moment> {};

}  // namespace

TEST(Cancelled, BeforeItStartsNothingIsMade)
{
    TextureBitmap texture(2000, 2000);
    Progress progress;
    progress.Cancel();
    EXPECT_THROW(GenerateTexture(texture, true, 0.5f, 0.25f, ContrastOf(20), &progress), WorkCancelled);
}

// Cancelled from another thread while the field is made, smoothed or mapped,
// it either stops with WorkCancelled or, having finished first, made the
// texture whole.
TEST_P(Cancelled, MidwayItStopsOrFinishesWhole)
{
    const Moment moment = GetParam();
    TextureBitmap texture(2000, 2000), whole(2000, 2000);
    GenerateTexture(whole, moment.Smooth, 0.5f, 0.25f, ContrastOf(20));
    Progress progress;
    std::atomic<bool> over = false;
    std::jthread canceller([&] {
        while (!over && progress.Fraction() < moment.Fraction)
            std::this_thread::yield();
        progress.Cancel();
    });
    try {
        GenerateTexture(texture, moment.Smooth, 0.5f, 0.25f, ContrastOf(20), &progress);
        for (int row = 0; row < texture.Height(); ++row)
            ASSERT_EQ(0, std::memcmp(texture.ScanLine(row), whole.ScanLine(row), texture.Width())) << row;
    } catch (const WorkCancelled&) {
    }
    over = true;
}

INSTANTIATE_TEST_SUITE_P(Moments, Cancelled,
                         testing::Values(Moment{true, 0.05}, Moment{true, 0.5}, Moment{true, 0.9},
                                         Moment{false, 0.2}, Moment{false, 0.8}),
                         [](const testing::TestParamInfo<Moment>& info) {
                             return std::string(info.param.Smooth ? "Smoothed" : "Unsmoothed") + "At" +
                                    std::to_string(static_cast<int>(info.param.Fraction * 100)) + "Percent";
                         });
