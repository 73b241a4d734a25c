// The textures kept between runs on disk: written and read back exactly,
// and a broken or hostile file gives only what a texture can be made from.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/history/HistoryFile.h"
#include "app/history/HistorySteps.h"

using namespace velmora;

namespace {

std::vector<TTextureInputs> Some(int count)
{
    std::vector<TTextureInputs> textures;
    for (int k = 0; k < count; ++k)
        textures.push_back({0.001f * float(k + 1), 32768.0f / float(k + 1), 5 + k, 10000 - k, 10 + k % 41, k % 2 == 0,
                            TColor(0x10203 * k) & 0xFFFFFF, k % 3 == 0});
    return textures;
}

}  // namespace

TEST(HistoryFile, WritesAndReadsBackExactly)
{
    const std::vector<TTextureInputs> textures = Some(1000);
    const std::vector<std::uint8_t> bytes = EncodeInputs(textures);
    EXPECT_EQ(bytes.size(), 5u + 17u * 1000u);
    EXPECT_EQ(DecodeInputs(bytes), textures);

    const std::string name = (std::filesystem::temp_directory_path() / "velmora-history-test").string();
    WriteInputsFile(name, textures);
    EXPECT_EQ(ReadInputsFile(name), textures);
    std::remove(name.c_str());
    EXPECT_TRUE(ReadInputsFile(name).empty());
    EXPECT_TRUE(ReadInputsFile(std::filesystem::temp_directory_path().string()).empty());  // a folder
}

// Records that no texture has are left out, the others kept; a file of
// another kind gives nothing.
TEST(HistoryFile, LeavesOutWhatMakesNoTexture)
{
    const std::vector<TTextureInputs> good = Some(3);
    struct Spoil {
        const char* What;
        std::size_t Offset;  // within the middle record
        std::uint8_t Byte;
    };
    const Spoil spoils[] = {
        {"parameter not a number", 3, 0x7F},  // the high byte of the wave gain: NaN with the rest
        {"width below the least", 8, 4},     {"height above the most", 11, 0xFF},
        {"contrast below the least", 12, 9}, {"contrast above the most", 12, 51},
        {"switches beyond smoothing and dark", 13, 4},
    };
    for (const Spoil& spoil : spoils) {
        SCOPED_TRACE(spoil.What);
        std::vector<std::uint8_t> bytes = EncodeInputs(good);
        if (spoil.Offset == 3)
            bytes[5 + 17 + 2] = 0xC0;  // with 0x7F above: an exponent of all ones
        bytes[5 + 17 + spoil.Offset] = spoil.Byte;
        EXPECT_EQ(DecodeInputs(bytes), (std::vector<TTextureInputs>{good[0], good[2]}));
    }
    std::vector<std::uint8_t> bytes = EncodeInputs(good);
    bytes.resize(bytes.size() - 5);  // the last record cut short
    EXPECT_EQ(DecodeInputs(bytes), (std::vector<TTextureInputs>{good[0], good[1]}));
    bytes[0] = 'X';
    EXPECT_TRUE(DecodeInputs(bytes).empty());
    EXPECT_TRUE(DecodeInputs({}).empty());
}

// An earlier run's steps are restored with the user on the newest, and
// the next texture goes on from there.
TEST(HistorySteps, RestoresAnEarlierRun)
{
    THistorySteps steps;
    steps.SetLimit(4);
    steps.Restore(Some(6));
    ASSERT_EQ(steps.Steps().size(), 4u);
    EXPECT_EQ(steps.Current(), Some(6)[5]);
    steps.Record(Some(7)[6]);
    EXPECT_EQ(steps.GoBack(), Some(6)[5]);
}
