#include <gtest/gtest.h>

#include "GifTestSupport.h"
#include "gif/GIFWriter.h"

using namespace velmora;
using namespace velmora::test;

namespace {

class SubBlocks : public testing::TestWithParam<int> {};

TEST_P(SubBlocks, AreFullUpToTheLastAndNeverEmpty)
{
    const int count = GetParam();
    TMemoryStream stream;
    TGIFWriter writer(stream);
    Bytes expected;
    for (int i = 0; i < count; ++i) {
        if (i % 255 == 0)
            expected.push_back(static_cast<std::uint8_t>(std::min(255, count - i)));
        expected.push_back(static_cast<std::uint8_t>(i * 13));
        writer.WriteByte(static_cast<std::uint8_t>(i * 13));
    }
    writer.Close();
    EXPECT_EQ(stream.Data(), expected);
    EXPECT_EQ(stream.Data().size(), std::size_t(count + (count + 254) / 255));
}

INSTANTIATE_TEST_SUITE_P(ByteCounts, SubBlocks, testing::Values(0, 1, 254, 255, 256, 510, 511),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Bytes"; });

TEST(SubBlocks, FullBlockLeavesBeforeClose)
{
    TMemoryStream stream;
    TGIFWriter writer(stream);
    for (int i = 0; i < 255; ++i)
        writer.WriteByte(1);
    EXPECT_EQ(stream.Data().size(), 256u);
    EXPECT_EQ(stream.Data()[0], 255);
    writer.WriteByte(2);
    EXPECT_EQ(stream.Data().size(), 256u);
    writer.Close();
    EXPECT_EQ(Bytes(stream.Data().end() - 2, stream.Data().end()), (Bytes{1, 2}));
}

}  // namespace
