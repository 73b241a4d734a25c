#include "GenerateTexture.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <vector>

#include "TextureField.h"
#include "platform/Parallel.h"

namespace velmora {
namespace {

// Small textures are done before another thread would have started.
int ThreadCount(std::size_t pixels)
{
    constexpr std::size_t SmallTexture = 1 << 18;
    return pixels < SmallTexture ? 1 : CoreCount();
}

// The field is made in pieces, each by whichever thread is free: without
// smoothing in mirrored pairs of rows, which share their values; with it row
// by row in the order the smoothing reads them (row 0, the last row above
// it, then down from row 1), so that making them, mostly the kernel zeroing
// their fresh pages, spreads over the whole smoothing instead of having to
// outrun it to the middle row. The smoothing, which must run in row order on
// one thread, follows them down and lends a hand whenever it would have to
// wait.
class FieldRows {
public:
    FieldRows(TextureField& field, const FieldGeometry& geometry, bool byRow, Progress* progress)
        : field_(field), geometry_(geometry), byRow_(byRow), progress_(progress),
          done_(static_cast<std::size_t>(byRow ? geometry.Height : geometry.PairCount()))
    {
    }

    // Makes a piece that nobody has taken yet, taking in its values when
    // `extremes` is given; false when none is left.
    bool MakeNext(Extremes* extremes)
    {
        const std::size_t piece = next_.fetch_add(1);
        if (piece >= done_.size())
            return false;
        const int H = geometry_.Height, row = byRow_ ? RowOf(static_cast<int>(piece)) : -1;
        const int pair = byRow_ ? std::min(row, H - 1 - row) : static_cast<int>(piece);
        const Extremes made = MakeFieldPair(field_.data(), geometry_, pair, row);
        if (extremes)
            extremes->Include(made);
        done_[piece].store(true, std::memory_order_release);
        done_[piece].notify_all();
        if (progress_)
            progress_->Advance(byRow_ || pair == H - 1 - pair ? 1 : 2);
        return true;
    }

    // Waits, working meanwhile, until the field row is made.
    void Await(int row)
    {
        const int H = geometry_.Height;
        std::atomic<bool>& done = done_[byRow_ ? PieceOf(row) : std::min(row, H - 1 - row)];
        while (!done.load(std::memory_order_acquire))
            if (!MakeNext(nullptr))
                done.wait(false, std::memory_order_acquire);
    }

private:
    int RowOf(int piece) const { return piece == 0 ? 0 : piece == 1 ? geometry_.Height - 1 : piece - 1; }
    int PieceOf(int row) const { return row == 0 ? 0 : row == geometry_.Height - 1 ? 1 : row + 1; }

    TextureField& field_;
    const FieldGeometry& geometry_;
    bool byRow_;
    Progress* progress_;
    std::atomic<std::size_t> next_{0};
    std::vector<std::atomic<bool>> done_;
};

Extremes SmoothInRowOrder(TextureField& field, int W, int H, FieldRows& rows, Progress* progress)
{
    rows.Await(H - 1);
    rows.Await(0);
    Extremes extremes;
    for (int i = 0; i < H; ++i) {
        rows.Await(std::min(i + 1, H - 1));
        SmoothRow(field.data(), W, H, i, extremes);
        if (progress)
            progress->Advance();
    }
    return extremes;
}

struct Field {
    TextureField Values;
    Extremes Range;
};

// Progress counts rows: each is made, smoothed when asked, and mapped. Given
// the bitmap, threads left with nothing to do while the smoothing runs write
// its rows once, so that the mapping after it does not wait for the kernel
// to hand out their pages.
Field MakeField(int width, int height, bool Smooth, float WaveGain, float RingFreq, Progress* progress,
                TextureBitmap* bitmap)
{
    TextureField field(static_cast<std::size_t>(width) * height);
    const FieldGeometry geometry(width, height, WaveGain, RingFreq);
    FieldRows rows(field, geometry, Smooth, progress);
    const int threads = ThreadCount(field.size());
    // Each thread takes in the values it makes, or the smoothing those it smooths.
    std::vector<Extremes> extremes(threads);
    std::atomic<int> nextBitmapRow{0};
    OnAllThreads(threads, [&](int thread) {
        Extremes& own = extremes[thread];
        if (thread == 0 && Smooth) {
            own = SmoothInRowOrder(field, width, height, rows, progress);
            return;
        }
        while (rows.MakeNext(Smooth ? nullptr : &own)) {
        }
        if (Smooth && bitmap)
            for (int i; (i = nextBitmapRow.fetch_add(1)) < height;)
                std::memset(bitmap->ScanLine(i), 0, width);
    });
    Extremes range;
    for (const Extremes& own : extremes)
        range.Include(own);
    return {std::move(field), range};
}

void MapField(const TextureField& field, const Extremes& range, TextureBitmap& bitmap, float Contrast,
              Progress* progress)
{
    const int W = bitmap.Width(), H = bitmap.Height();
    const IndexMap map(range.Least, range.Greatest, Contrast);
    const int threads = ThreadCount(field.size());
    OnAllThreads(threads, [&](int thread) {
        for (int i = H * thread / threads; i < H * (thread + 1) / threads; ++i) {
            map.MapRow(&field[static_cast<std::size_t>(i) * W], bitmap.ScanLine(i), W);
            if (progress)
                progress->Advance();
        }
    });
}

}  // namespace

TextureField MakeTextureField(int width, int height, bool Smooth, float WaveGain, float RingFreq)
{
    return MakeField(width, height, Smooth, WaveGain, RingFreq, nullptr, nullptr).Values;
}

void MapFieldToIndices(const TextureField& field, TextureBitmap& bitmap, float Contrast)
{
    // Four running extremes side by side, so that no comparison waits for the one before.
    std::array<Extremes, 4> lanes;
    std::size_t k = 0;
    for (; k + lanes.size() <= field.size(); k += lanes.size())
        for (std::size_t lane = 0; lane < lanes.size(); ++lane)
            lanes[lane].Include(field[k + lane]);
    for (; k < field.size(); ++k)
        lanes[0].Include(field[k]);
    for (const Extremes& lane : lanes)
        lanes[0].Include(lane);
    MapField(field, lanes[0], bitmap, Contrast, nullptr);
}

void GenerateTexture(TextureBitmap& bitmap, bool Smooth, float WaveGain, float RingFreq, float Contrast,
                     Progress* progress)
{
    if (bitmap.Empty())
        return;
    const int H = bitmap.Height();
    if (progress)
        progress->AddToTotal(Smooth ? 3 * H : 2 * H);
    const Field field = MakeField(bitmap.Width(), H, Smooth, WaveGain, RingFreq, progress, &bitmap);
    MapField(field.Values, field.Range, bitmap, Contrast, progress);
}

float ContrastOf(int position) { return static_cast<float>(position * 0.01L); }

}  // namespace velmora
