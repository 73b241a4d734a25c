#include "GenerateTexture.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <vector>

#include "ExactArithmetic.h"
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

// The field rows are made in mirrored pairs, top pair first, by whichever
// thread is free; the smoothing, which must run in row order on one thread,
// follows them down and lends a hand whenever it would have to wait.
class FieldRows {
public:
    FieldRows(TextureField& field, const FieldGeometry& geometry, Progress* progress)
        : field_(field), geometry_(geometry), progress_(progress), done_(static_cast<std::size_t>(geometry.PairCount()))
    {
    }

    // Makes a pair that nobody has taken yet, taking in its values when
    // `extremes` is given; false when none is left or the work is cancelled.
    // A pair taken is always made, so that whoever waits for it is woken.
    bool MakeNextPair(Extremes* extremes)
    {
        if (Cancelled())
            return false;
        const int pair = next_.fetch_add(1), mirror = geometry_.Height - 1 - pair;
        if (pair >= geometry_.PairCount())
            return false;
        const Extremes made = MakeFieldPair(field_.data(), geometry_, pair);
        if (extremes)
            extremes->Include(made);
        done_[pair].store(true, std::memory_order_release);
        done_[pair].notify_all();
        if (progress_)
            progress_->Advance(pair == mirror ? 1 : 2);
        return true;
    }

    // Waits, working meanwhile, until the field row is made.
    void Await(int row)
    {
        std::atomic<bool>& done = done_[std::min(row, geometry_.Height - 1 - row)];
        while (!done.load(std::memory_order_acquire))
            if (!MakeNextPair(nullptr)) {
                // Cancelled, the pair may never be taken.
                if (Cancelled())
                    throw WorkCancelled();
                done.wait(false, std::memory_order_acquire);
            }
    }

    bool Cancelled() const { return progress_ && progress_->Cancelled(); }

private:
    TextureField& field_;
    const FieldGeometry& geometry_;
    Progress* progress_;
    std::atomic<int> next_{0};
    std::vector<std::atomic<bool>> done_;
};

Extremes SmoothInRowOrder(TextureField& field, int W, int H, FieldRows& rows, Progress* progress)
{
    rows.Await(H - 1);
    rows.Await(0);
    Extremes extremes;
    for (int i = 0; i < H; ++i) {
        if (rows.Cancelled())
            throw WorkCancelled();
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
    FieldRows rows(field, geometry, progress);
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
        while (rows.MakeNextPair(Smooth ? nullptr : &own)) {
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
            if (progress && progress->Cancelled())
                throw WorkCancelled();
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
    if (progress && progress->Cancelled())
        throw WorkCancelled();
    MapField(field.Values, field.Range, bitmap, Contrast, progress);
}

float ContrastOf(int position) { return static_cast<float>(position * 0.01L); }

}  // namespace velmora
