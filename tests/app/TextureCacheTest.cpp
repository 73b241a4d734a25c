// The textures kept for Undo and Redo, without a window: which are kept
// within the budget, which go first, and that none stay while the system is
// short of memory.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/history/TextureCache.h"

using namespace velmora;

namespace {

// The inputs of a texture, told apart by their contrast alone.
TTextureInputs Inputs(int contrast)
{
    TTextureInputs inputs;
    inputs.Contrast = contrast;
    return inputs;
}

// A texture of `side` × `side`: its pixels do not matter here.
std::shared_ptr<const TextureBitmap> Texture(int side) { return std::make_shared<TextureBitmap>(side, side); }

const std::uint64_t Side100 = TTextureCache::BytesOf(TextureBitmap(100, 100));

// The contrasts whose textures the cache keeps, in increasing order.
std::vector<int> Kept(TTextureCache& cache, int upTo)
{
    std::vector<int> kept;
    for (int contrast = 0; contrast <= upTo; ++contrast)
        if (cache.Find(Inputs(contrast)))
            kept.push_back(contrast);
    return kept;
}

struct Case {
    const char* What;
    std::uint64_t Budget;
    std::vector<int> Sides;  // kept one after another, of the contrasts 1, 2, ...
    std::vector<int> Kept;   // the contrasts found kept then
};

const Case Cases[] = {
    {"all within the budget", 3 * Side100, {100, 100, 100}, {1, 2, 3}},
    {"the oldest go beyond it", 2 * Side100, {100, 100, 100}, {2, 3}},
    {"one larger than the budget is not kept", 3 * Side100, {100, 200, 100}, {1, 3}},
    {"a large one pushes out several", 5 * Side100, {100, 100, 100, 200}, {3, 4}},
    {"no budget keeps none", 0, {100, 100}, {}},
};

TEST(TextureCache, KeepsTheNewestWithinTheBudget)
{
    for (const Case& c : Cases) {
        TTextureCache cache([] { return std::nullopt; });
        cache.SetBudget(c.Budget);
        for (std::size_t i = 0; i < c.Sides.size(); ++i)
            cache.Keep(Inputs(int(i) + 1), Texture(c.Sides[i]));
        EXPECT_LE(cache.Bytes(), c.Budget) << c.What;
        EXPECT_EQ(Kept(cache, int(c.Sides.size())), c.Kept) << c.What;
    }
}

TEST(TextureCache, ATextureFoundGoesLast)
{
    TTextureCache cache([] { return std::nullopt; });
    cache.SetBudget(2 * Side100);
    cache.Keep(Inputs(1), Texture(100));
    cache.Keep(Inputs(2), Texture(100));
    ASSERT_TRUE(cache.Find(Inputs(1)));
    cache.Keep(Inputs(3), Texture(100));
    EXPECT_EQ(Kept(cache, 3), (std::vector<int>{1, 3}));
}

TEST(TextureCache, GivesBackTheTextureItselfAndKeepsNoSecondCopy)
{
    TTextureCache cache([] { return std::nullopt; });
    const auto texture = Texture(100);
    cache.Keep(Inputs(1), texture);
    cache.Keep(Inputs(1), texture);
    EXPECT_EQ(cache.Find(Inputs(1)), texture);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Bytes(), Side100);
    EXPECT_EQ(cache.Find(Inputs(2)), nullptr);
}

TEST(TextureCache, ALowerBudgetDropsTheOldest)
{
    TTextureCache cache([] { return std::nullopt; });
    for (int contrast = 1; contrast <= 4; ++contrast)
        cache.Keep(Inputs(contrast), Texture(100));
    cache.SetBudget(Side100);
    EXPECT_EQ(Kept(cache, 4), std::vector<int>{4});
    EXPECT_EQ(cache.Bytes(), Side100);
}

TEST(TextureCache, NoMoreThanTheHistoryHasSteps)
{
    TTextureCache cache([] { return std::nullopt; });
    for (int contrast = 0; contrast <= int(TTextureCache::MaxCount); ++contrast)
        cache.Keep(Inputs(contrast), Texture(5));
    EXPECT_EQ(cache.Count(), TTextureCache::MaxCount);
    EXPECT_FALSE(cache.Find(Inputs(0)));
}

// The memory the system has to spare decides at each texture kept.
TEST(TextureCache, DropsAllWhileTheSystemHasLessToSpareThanTheBudget)
{
    std::optional<std::uint64_t> spare = std::uint64_t{1} << 40;
    TTextureCache cache([&] { return spare; });
    cache.Keep(Inputs(1), Texture(100));
    cache.Keep(Inputs(2), Texture(100));
    EXPECT_EQ(cache.Count(), 2u);

    spare = TTextureCache::DefaultBudget - 1;
    const auto texture = Texture(100);
    cache.Keep(Inputs(3), texture);
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
    EXPECT_EQ(texture.use_count(), 1);  // nothing holds it but its maker

    spare = std::nullopt;  // a system that does not tell: the budget alone
    cache.Keep(Inputs(4), Texture(100));
    EXPECT_EQ(Kept(cache, 4), std::vector<int>{4});
}

}  // namespace
