// The deflate coder is checked against zlib's inflate: every stream it
// writes, alone or joined to others, must inflate to the bytes it was given
// and end exactly where the coder said it ends.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "export/Deflate.h"

using namespace velmora;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes a raw deflate stream inflates to; fails the test unless the
// stream ends at its final block, with nothing after it.
Bytes Inflate(const Bytes& deflated, std::size_t expected)
{
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    Bytes out(expected + 1);
    z.next_in = const_cast<Bytef*>(deflated.data());
    z.avail_in = static_cast<uInt>(deflated.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END) << (z.msg ? z.msg : "");
    EXPECT_EQ(z.avail_in, 0u);
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

Bytes Deflate(const Bytes& data, DeflateRuns runs, bool last)
{
    Bytes out(DeflateBound(data.size()));
    out.resize(DeflateBytes(data, runs, last, out.data()));
    return out;
}

// Noise over `symbols` values, with runs of each length up to `longestRun`
// mixed in.
Bytes Sample(std::size_t size, int symbols, std::size_t longestRun, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes data;
    while (data.size() < size) {
        const auto byte = static_cast<std::uint8_t>(random() % symbols);
        const std::size_t run = longestRun > 1 ? 1 + random() % longestRun : 1;
        data.insert(data.end(), std::min(run, size - data.size()), byte);
    }
    return data;
}

struct DeflateCase {
    const char* name;
    Bytes data;
};

std::vector<DeflateCase> Cases()
{
    return {
        {"empty", {}},
        {"one byte", {42}},
        {"noise over every value", Sample(5000, 256, 1, 1)},
        {"noise over two values", Sample(5000, 2, 1, 2)},
        {"flat", Bytes(100000, 7)},
        {"runs up to 300", Sample(40000, 256, 300, 3)},
        {"runs of 2 to 4", Sample(20000, 4, 4, 4)},
        {"one block and a byte", Sample((1 << 16) + 1, 256, 1, 5)},
        {"several blocks, skewed", Sample(300000, 13, 3, 6)},
    };
}

TEST(Deflate, ZlibInflatesEveryStreamToItsBytes)
{
    for (const DeflateCase& c : Cases())
        for (const DeflateRuns runs : {DeflateRuns::Apart, DeflateRuns::Copied}) {
            SCOPED_TRACE(std::string(c.name) + (runs == DeflateRuns::Copied ? ", runs copied" : ", bytes apart"));
            const Bytes deflated = Deflate(c.data, runs, true);
            EXPECT_LE(deflated.size(), DeflateBound(c.data.size()));
            EXPECT_TRUE(Inflate(deflated, c.data.size()) == c.data);
        }
}

TEST(Deflate, StreamsThatAreNotLastJoinTheNext)
{
    for (const DeflateCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<std::size_t> ends;  // pieces of 1, 4, 20, 100... bytes, cut anywhere
        for (std::size_t end = 1; end < c.data.size(); end = end * 5)
            ends.push_back(end);
        ends.push_back(c.data.size());
        Bytes joined;
        for (std::size_t k = 0, begin = 0; k < ends.size(); begin = ends[k++]) {
            const Bytes piece(c.data.begin() + begin, c.data.begin() + ends[k]);
            const Bytes deflated = Deflate(piece, DeflateRuns::Copied, k + 1 == ends.size());
            joined.insert(joined.end(), deflated.begin(), deflated.end());
        }
        EXPECT_TRUE(Inflate(joined, c.data.size()) == c.data);
    }
}

// Bytes apart cost each their code; runs copied cost next to nothing.
TEST(Deflate, RunsCopiedCodeAFlatStretchInAFewBytes)
{
    const Bytes flat(100000, 200);
    EXPECT_LT(Deflate(flat, DeflateRuns::Copied, true).size(), 1000u);
    EXPECT_GT(Deflate(flat, DeflateRuns::Apart, true).size(), flat.size() / 8);
    const Bytes noise = Sample(100000, 256, 1, 7);
    EXPECT_LT(Deflate(noise, DeflateRuns::Apart, true).size(), noise.size() + noise.size() / 50);
}

}  // namespace
