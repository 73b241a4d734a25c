#include "GenerateTexture.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "TextureField.h"

namespace velmora {
namespace {

// Small textures are done before another thread would have started.
int ThreadCount(std::size_t pixels)
{
    constexpr std::size_t SmallTexture = 1 << 18;
    return pixels < SmallTexture ? 1 : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
}

// Runs work(thread) on every thread, the calling one included.
template <typename Work>
void OnAllThreads(int threads, Work work)
{
    std::vector<std::jthread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work, t);
    work(0);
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

    // Makes a run of pairs that nobody has taken yet; false when none is left.
    // Neighbouring pairs of a square write neighbouring columns of the same
    // rows, so each thread takes a cache line's worth of them at once.
    bool MakeNextPairs()
    {
        constexpr int Run = 16;
        const int first = next_.fetch_add(Run);
        const int end = std::min(first + Run, geometry_.PairCount());
        for (int pair = first; pair < end; ++pair) {
            MakeFieldPair(field_.data(), geometry_, pair);
            done_[pair].store(true, std::memory_order_release);
            if (progress_)
                progress_->Advance(pair == geometry_.Height - 1 - pair ? 1 : 2);
        }
        return first < end;
    }

    void MakeAll()
    {
        while (MakeNextPairs()) {
        }
    }

    // Waits, working meanwhile, until the field row is complete: every pair
    // up to its own is done. Called by one thread only.
    void Await(int row)
    {
        const int pair = std::min(row, geometry_.Height - 1 - row);
        while (complete_ <= pair) {
            if (done_[complete_].load(std::memory_order_acquire))
                ++complete_;
            else if (!MakeNextPairs())
                std::this_thread::yield();
        }
    }

private:
    TextureField& field_;
    const FieldGeometry& geometry_;
    Progress* progress_;
    std::atomic<int> next_{0};
    std::vector<std::atomic<bool>> done_;
    int complete_ = 0;  // pairs known done from the first on
};

void SmoothInRowOrder(TextureField& field, int W, int H, FieldRows& rows, Progress* progress)
{
    rows.Await(H - 1);
    rows.Await(0);
    for (int i = 0; i < H; ++i) {
        rows.Await(std::min(i + 1, H - 1));
        SmoothRow(field.data(), W, H, i);
        if (progress)
            progress->Advance();
    }
}

// Progress counts rows: each is made, smoothed when asked, and mapped.
TextureField MakeField(int width, int height, bool Smooth, float WaveGain, float RingFreq, Progress* progress)
{
    TextureField field(static_cast<std::size_t>(width) * height);
    const FieldGeometry geometry(width, height, WaveGain, RingFreq);
    FieldRows rows(field, geometry, progress);
    OnAllThreads(ThreadCount(field.size()), [&](int thread) {
        if (thread == 0 && Smooth)
            SmoothInRowOrder(field, width, height, rows, progress);
        else
            rows.MakeAll();
    });
    return field;
}

void MapField(const TextureField& field, TextureBitmap& bitmap, float Contrast, Progress* progress)
{
    const int W = bitmap.Width(), H = bitmap.Height();
    const int threads = ThreadCount(field.size());
    std::vector<std::pair<float, float>> extremes(threads, {field[0], field[0]});
    OnAllThreads(threads, [&](int thread) {
        const std::size_t begin = field.size() * thread / threads, end = field.size() * (thread + 1) / threads;
        // Written out so that it vectorises; the values hold no NaN.
        float low = field[0], high = field[0];
        for (std::size_t k = begin; k < end; ++k) {
            low = field[k] < low ? field[k] : low;
            high = field[k] > high ? field[k] : high;
        }
        extremes[thread] = {low, high};
    });
    float least = field[0], greatest = field[0];
    for (const auto& [low, high] : extremes)
        least = std::min(least, low), greatest = std::max(greatest, high);
    const IndexMap map(least, greatest, Contrast);
    OnAllThreads(threads, [&](int thread) {
        for (int i = thread; i < H; i += threads) {
            map.MapRow(&field[static_cast<std::size_t>(i) * W], bitmap.ScanLine(i), W);
            if (progress)
                progress->Advance();
        }
    });
}

}  // namespace

TextureField MakeTextureField(int width, int height, bool Smooth, float WaveGain, float RingFreq)
{
    return MakeField(width, height, Smooth, WaveGain, RingFreq, nullptr);
}

void MapFieldToIndices(const TextureField& field, TextureBitmap& bitmap, float Contrast)
{
    MapField(field, bitmap, Contrast, nullptr);
}

void GenerateTexture(TextureBitmap& bitmap, bool Smooth, float WaveGain, float RingFreq, float Contrast,
                     Progress* progress)
{
    if (bitmap.Empty())
        return;
    const int H = bitmap.Height();
    if (progress)
        progress->AddToTotal(Smooth ? 3 * H : 2 * H);
    const TextureField field = MakeField(bitmap.Width(), H, Smooth, WaveGain, RingFreq, progress);
    MapField(field, bitmap, Contrast, progress);
}

float ContrastOf(int position) { return static_cast<float>(position * 0.01L); }

}  // namespace velmora
