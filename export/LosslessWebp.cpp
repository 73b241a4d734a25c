#include "LosslessWebp.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "PrefixCode.h"
#include "WebpCodes.h"
#include "WebpGroups.h"
#include "WebpRows.h"
#include "WebpTokens.h"
#include "platform/Parallel.h"
#include "texture/Limits.h"

namespace velmora {
namespace {

using namespace webp;
using Bytes = std::vector<std::uint8_t>;

constexpr int LargestSide = 16384;
constexpr int PredictorBlockBits = 9;  // the largest blocks: the whole image has one predictor

// ---- Tokens counted

// The costs under codes made for the tally; a symbol it never saw costs a
// bit more than its longest code.
Costs CostsOf(const Tally& tally)
{
    Costs costs;
    const auto fill = [](std::span<const std::uint32_t> counts, std::span<std::uint32_t> out) {
        const std::vector<int> lengths = DataLengths(counts);
        const int unseen = *std::max_element(lengths.begin(), lengths.end()) + 1;
        for (std::size_t s = 0; s < out.size(); ++s)
            out[s] = 16 * (lengths[s] > 0 ? lengths[s] : unseen);
    };
    fill(tally.Green, costs.Green);
    fill(tally.Distance, costs.Distance);
    costs.CostLengths();
    return costs;
}

// ---- Rows parsed

// How the rows are coded: their predictor, and whether backward references
// are sought, weighed by what symbols cost.
struct Coding {
    int Predictor = 0;
    bool References = false;
    Costs Weights;
    std::bitset<NearCodes> Near = std::bitset<NearCodes>().set();  // the neighbours whose runs are sought
};

// The neighbours that a sample's references copy from most, `Sought` at
// most, and the two nearest: each costs a pass over every row, and most
// textures copy from a few.
std::bitset<NearCodes> MostCopied(const Tally& sample)
{
    constexpr int Sought = 40;
    std::array<int, NearCodes> codes;
    for (int c = 0; c < NearCodes; ++c)
        codes[c] = c;
    std::stable_sort(codes.begin(), codes.end(),
                     [&](int a, int b) { return sample.NearUses[a] > sample.NearUses[b]; });
    std::bitset<NearCodes> near;
    near.set(0), near.set(1);
    for (int k = 0; k < Sought && sample.NearUses[codes[k]] > 0; ++k)
        near.set(codes[k]);
    return near;
}

// Each coded row as tokens, for a thread of its own. Besides near and
// earlier pixels, a reference in the lower half may copy the row as far
// above the middle: a texture made without smoothing is mirrored top to
// bottom, further back than the window of earlier pixels reaches.
class RowParser {
public:
    // Without references the rows are only read: no search and no mirrored
    // rows, whose memory a texture of literals alone need not take.
    RowParser(const TextureBitmap& texture, const ColorTable& table, const Coding& coding)
        : coding_(coding), height_(texture.Height()),
          matcher_(coding.References ? std::make_optional<Matcher>(table.CodedWidth(texture.Width()), coding.Near)
                                     : std::nullopt),
          rows_(texture, table, coding.Predictor, matcher_ ? matcher_->History() : 0),
          mirrors_(coding.References ? std::make_optional<ResidualRows>(texture, table, coding.Predictor, 0)
                                     : std::nullopt)
    {
    }

    template <typename Sink>
    void Parse(int y, Sink& sink)
    {
        const std::uint8_t* row = rows_.Row(y);
        const int width = rows_.Width();
        if (!coding_.References)
            return sink.Literals(row, width);
        const int mirror = height_ - 1 - y;
        const bool mirrored = mirror < y - Matcher::NearRows && std::int64_t{y - mirror} * width <= FarthestCopy;
        matcher_->Parse(row, y, coding_.Weights, mirrored ? mirrors_->Row(mirror) : nullptr,
                       (y - mirror) * width + NearCodes, tokens_);
        for (const Token& token : tokens_)
            if (token.Length > 0)
                sink.Copy(token.Length, token.Value);
            else
                sink.Literal(static_cast<std::uint8_t>(token.Value));
    }

private:
    const Coding& coding_;
    int height_;
    std::optional<Matcher> matcher_;
    ResidualRows rows_;
    std::optional<ResidualRows> mirrors_;
    std::vector<Token> tokens_;
};

// ---- The coding chosen

// Row k of a sample of `rows`, each from the middle of its strip.
int SampleRow(int k, int rows, int height)
{
    return static_cast<int>((2 * std::int64_t{k} + 1) * height / (2 * rows));
}

// The tokens of an even sample of `rows` rows.
Tally SampleTally(const TextureBitmap& texture, const ColorTable& table, const Coding& coding, int rows)
{
    rows = std::min(rows, texture.Height());
    RowParser parser(texture, table, coding);
    Tally tally;
    for (int k = 0; k < rows; ++k)
        parser.Parse(SampleRow(k, rows, texture.Height()), tally);
    return tally;
}

// Runs work(k) for every k below `count` on every core.
template <typename Work>
void OnEveryCore(int count, Progress* progress, Work work)
{
    std::atomic<int> next{0};
    OnAllThreads(std::min(count, CoreCount()), [&](int) {
        for (int k; (k = next++) < count;) {
            if (progress && progress->Cancelled())
                throw WorkCancelled();
            work(k);
        }
    });
}

// Whether references may pay at all: whether they save a sixteenth of the
// sample, weighed by what literals cost there. Most textures are near
// noise, where they find next to nothing and would cost the time of a parse.
bool ReferencesMayPay(const TextureBitmap& texture, const ColorTable& table, int predictor, const Tally& plain)
{
    const Tally referring = SampleTally(texture, table, {predictor, true, CostsOf(plain)}, FilterSampleRows);
    return EstimatedBits(referring) < EstimatedBits(plain) / 16 * 15;
}

// The coding that makes a sample of the rows smallest: every predictor with
// literals alone, then, where references may pay, references with no
// predictor, with the left neighbour's, which keeps a row's repeats, and with
// the best of the others. References are weighed first by what literals cost
// in the sample, then by what their own parse costs; they are taken only
// when they gain more than 1 in 64, for the time they take in every row.
Coding ChooseCoding(const TextureBitmap& texture, const ColorTable& table,
                    const detail::LosslessWebpLayout& layout, Progress* progress)
{
    std::vector<int> predictors;
    for (int p = 0; p <= Unpredicted; ++p)
        if (layout.Predictor < 0 || p == layout.Predictor)
            predictors.push_back(p);
    std::vector<Tally> plain(predictors.size());
    OnEveryCore(static_cast<int>(predictors.size()), progress, [&](int k) {
        plain[k] = SampleTally(texture, table, {predictors[k], false, {}}, FilterSampleRows);
    });
    std::size_t bestPlain = 0;
    std::vector<std::uint64_t> plainBits(predictors.size());
    for (std::size_t k = 0; k < predictors.size(); ++k)
        if ((plainBits[k] = EstimatedBits(plain[k])) < plainBits[bestPlain])
            bestPlain = k;
    Coding chosen{predictors[bestPlain], false, {}};
    if (layout.References == 0 ||
        (layout.References < 0 && !ReferencesMayPay(texture, table, predictors.back(), plain.back())))
        return chosen;

    std::vector<std::size_t> tried;
    for (const int p : {Unpredicted, 1, predictors[bestPlain]})
        for (std::size_t k = 0; k < predictors.size(); ++k)
            if (predictors[k] == p && std::find(tried.begin(), tried.end(), k) == tried.end())
                tried.push_back(k);
    std::vector<Coding> referring(tried.size());
    std::vector<std::uint64_t> referringBits(tried.size());
    OnEveryCore(static_cast<int>(tried.size()), progress, [&](int t) {
        Coding& coding = referring[t] = {predictors[tried[t]], true, CostsOf(plain[tried[t]])};
        const Tally sample = SampleTally(texture, table, coding, FilterSampleRows);
        coding.Weights = CostsOf(sample);
        coding.Near = MostCopied(sample);
        const std::uint64_t bits = EstimatedBits(SampleTally(texture, table, coding, FilterSampleRows));
        referringBits[t] = bits + bits / 64;
    });
    // Without a predictor first, then the left one: a predictor must gain
    // more than 1 in 32 over them, which a sample of near-empty rows cannot
    // tell apart.
    std::uint64_t least = layout.References == 1 ? UINT64_MAX : plainBits[bestPlain];
    for (std::size_t t = 0; t < tried.size(); ++t)
        if (referringBits[t] < least - (least == UINT64_MAX || !chosen.References ? 0 : least / 32))
            chosen = referring[t], least = referringBits[t];
    return chosen;
}

// ---- Bands of rows

// A band of rows coded on its own, its bits to follow those before it.
struct Band {
    int FirstRow = 0, EndRow = 0;
    int FirstBlock = 0;  // the first of the blocks its rows lie in
    std::vector<Tally> Counts;  // of each of those blocks
    // The tokens as counted, where they are few enough to keep, so that
    // they need not be parsed again; where each row's end.
    std::vector<Token> Kept;
    std::vector<std::uint32_t> RowEnds;
    std::uint64_t FirstBit = 0, Bits = 0;  // in the whole bit stream
    Bytes Packed;  // from the byte holding FirstBit; bits before it are 0
};

// Bands of `bandRows` whole rows, the last of those left, each counting
// the tokens of the blocks its rows lie in.
std::vector<Band> Bands(int height, int bandRows, const Blocks& blocks)
{
    std::vector<Band> bands((height + bandRows - 1) / bandRows);
    for (std::size_t k = 0; k < bands.size(); ++k) {
        Band& band = bands[k];
        band.FirstRow = static_cast<int>(k) * bandRows;
        band.EndRow = std::min(height, band.FirstRow + bandRows);
        band.FirstBlock = blocks.RowStart(band.FirstRow);
        band.Counts.resize(blocks.RowStart(band.EndRow - 1) + blocks.Columns - band.FirstBlock);
    }
    return bands;
}

// Each band to whichever thread is free next, with a parser of the thread's
// own. Cancelled or failed, every thread stops at its next band.
template <typename Work>
void OnEveryBand(const TextureBitmap& texture, const ColorTable& table, const Coding& coding, std::vector<Band>& bands,
                 Progress* progress, Work work)
{
    const int threads = static_cast<int>(std::min<std::size_t>(CoreCount(), bands.size()));
    std::atomic<std::size_t> next{0};
    OnAllThreads(threads, [&](int) {
        try {
            RowParser parser(texture, table, coding);
            for (std::size_t k; (k = next++) < bands.size();) {
                if (progress && progress->Cancelled())
                    throw WorkCancelled();
                work(parser, k);
                if (progress)
                    progress->Advance(bands[k].EndRow - bands[k].FirstRow);
            }
        } catch (...) {
            next = bands.size();
            throw;
        }
    });
}

// A row's first and last reference, where one may join across the rows'
// border; `Single` when the row is one token.
struct RowEnds {
    Reference First, Last;
    int LastX = 0;  // where the last one starts
    bool Single = false;
};

// A row's tokens counted into the tallies of the blocks they start in
// (`blocks`, those of the row's row of blocks, 2^bits pixels wide), its ends
// noted, and kept while `kept` is given.
class RowCounter {
public:
    RowCounter(Tally* blocks, int bits, std::vector<Token>* kept) : blocks_(blocks), bits_(bits), kept_(kept) {}

    void Literal(std::uint8_t value)
    {
        blocks_[x_++ >> bits_].Literal(value);
        if (kept_)
            kept_->push_back({0, value});
        ends_.Last = {};
        ++tokens_;
    }
    // A row of literals alone, never kept: a texture where references do
    // not pay, counted a block at a time.
    void Literals(const std::uint8_t* values, int count)
    {
        for (const int end = x_ + count; x_ < end;) {
            const int block = x_ >> bits_, stop = std::min(end, (block + 1) << bits_);
            blocks_[block].Literals(values, stop - x_);
            values += stop - x_;
            x_ = stop;
        }
        ends_.Last = {};
        tokens_ += count;
    }
    void Copy(int length, int code)
    {
        blocks_[x_ >> bits_].Copy(length, code);
        if (kept_)
            kept_->push_back({length, code});
        if (tokens_++ == 0)
            ends_.First = {length, code};
        ends_.Last = {length, code};
        ends_.LastX = x_;
        x_ += length;
    }
    RowEnds Ends()
    {
        ends_.Single = tokens_ == 1;
        return ends_;
    }

private:
    Tally* blocks_;
    int bits_;
    std::vector<Token>* kept_;
    RowEnds ends_;
    int tokens_ = 0, x_ = 0;
};

// Where a row's reference joins the one before or after it: its first one
// taken into the row before's last, and the length of its last one with
// those of the rows after it taken in (0 where it is as parsed).
struct Seam {
    bool FirstTaken = false;
    int LastLength = 0;
};

// Joins each reference that ends a row to the one that starts the next,
// where both copy from the same distance and together they are no longer
// than the longest: a flat texture then takes a reference per 4096 pixels,
// not one a row. The tallies of the blocks they start in lose the
// references taken in and trade the one that takes them for the joined one.
std::vector<Seam> JoinRows(const std::vector<RowEnds>& ends, std::vector<Band>& bands, int bandRows,
                           const Blocks& blocks)
{
    std::vector<Seam> seams(ends.size());
    const auto tallyAt = [&](int y, int x) -> Tally& {
        Band& band = bands[y / bandRows];
        return band.Counts[blocks.RowStart(y) - band.FirstBlock + (x >> blocks.Bits)];
    };
    struct Open {
        int Row, X;
        Reference AsParsed;
        int Length;
    };
    std::optional<Open> open;
    const auto close = [&] {
        if (open && open->Length != open->AsParsed.Length) {
            Tally& tally = tallyAt(open->Row, open->X);
            tally.Drop(open->AsParsed);
            tally.Copy(open->Length, open->AsParsed.Code);
            seams[open->Row].LastLength = open->Length;
        }
        open.reset();
    };
    for (int y = 0; y < static_cast<int>(ends.size()); ++y) {
        const RowEnds& row = ends[y];
        if (open && row.First.Length > 0 && row.First.Code == open->AsParsed.Code &&
            open->Length + row.First.Length <= LongestCopy) {
            seams[y].FirstTaken = true;
            tallyAt(y, 0).Drop(row.First);
            open->Length += row.First.Length;
            if (row.Single)
                continue;  // still open at the row's end
        }
        close();
        if (row.Last.Length > 0)
            open = Open{y, row.LastX, row.Last, row.Last.Length};
    }
    close();
    return seams;
}

// ---- Bits written

// The green and distance codes of each group.
struct Codes {
    std::vector<Code> Green, Distance;
};

// Tokens in the bits of the green and distance codes of the group of the
// block each starts in.
class TokenWriter {
public:
    TokenWriter(BitPacker& bits, const Codes& codes, const Grouping& grouping)
        : bits_(bits), codes_(codes), grouping_(grouping)
    {
    }

    void Row(int y)
    {
        groups_ = grouping_.Group.data() + grouping_.Grid.RowStart(y);
        x_ = border_ = 0;
    }
    void Literal(std::uint8_t value)
    {
        Enter();
        bits_.Put(green_->Bits[value], green_->Lengths[value]);
        ++x_;
    }
    void Literals(const std::uint8_t* values, int count)
    {
        for (const int end = x_ + count; x_ < end;) {
            Enter();
            for (const int stop = std::min(end, border_); x_ < stop; ++x_, ++values)
                bits_.Put(green_->Bits[*values], green_->Lengths[*values]);
        }
    }
    void Copy(int length, int code)
    {
        Enter();
        const Prefixed l = Prefix(length), d = Prefix(code);
        bits_.Put(green_->Bits[256 + l.Symbol], green_->Lengths[256 + l.Symbol]);
        bits_.Put(l.Extra, l.ExtraBits);
        bits_.Put(distance_->Bits[d.Symbol], distance_->Lengths[d.Symbol]);
        bits_.Put(d.Extra, d.ExtraBits);
        x_ += length;
    }
    // A reference that the row before wrote for this one too.
    void Skip(int length) { x_ += length; }

private:
    // The codes of the block that pixel x lies in, once it leaves the last one.
    void Enter()
    {
        if (x_ < border_)
            return;
        const int block = x_ >> grouping_.Grid.Bits;
        green_ = &codes_.Green[groups_[block]];
        distance_ = &codes_.Distance[groups_[block]];
        border_ = (block + 1) << grouping_.Grid.Bits;
    }

    BitPacker& bits_;
    const Codes& codes_;
    const Grouping& grouping_;
    const std::uint16_t* groups_ = nullptr;  // of the row's blocks
    const Code *green_ = nullptr, *distance_ = nullptr;
    int x_ = 0, border_ = 0;
};

// A row's tokens as its seam joins them: the first reference left out when
// the row before took it in, the last one lengthened when it takes in the
// rows after. The last reference waits until the row ends.
class SeamedRow {
public:
    SeamedRow(TokenWriter& out, Seam seam) : out_(out), seam_(seam) {}

    void Literal(std::uint8_t value)
    {
        Flush(waiting_.Length);
        out_.Literal(value);
        ++tokens_;
    }
    void Literals(const std::uint8_t* values, int count)
    {
        Flush(waiting_.Length);
        out_.Literals(values, count);
        tokens_ += count;
    }
    void Copy(int length, int code)
    {
        Flush(waiting_.Length);
        if (tokens_++ == 0 && seam_.FirstTaken)
            return out_.Skip(length);
        waiting_ = {length, code};
    }
    void End() { Flush(seam_.LastLength > 0 ? seam_.LastLength : waiting_.Length); }

private:
    void Flush(int length)
    {
        if (waiting_.Length > 0)
            out_.Copy(length, waiting_.Code);
        waiting_ = {};
    }

    TokenWriter& out_;
    Seam seam_;
    Reference waiting_;
    int tokens_ = 0;
};

// The bands joined into the stream in order, each written by the thread
// that finishes the one next due: a thread claims its turn under the lock
// and writes outside it, so that the others go on coding meanwhile. Each
// band's first byte takes the bits left over from the one before, and its
// buffer goes as soon as it is written.
class BandWriter {
public:
    BandWriter(TStream& stream, std::vector<Band>& bands, Bytes carried)
        : stream_(stream), bands_(bands), finished_(bands.size()), carried_(std::move(carried))
    {
    }

    void Finished(std::size_t k)
    {
        {
            const std::lock_guard hold(lock_);
            finished_[k] = true;
            if (writing_ || k != next_)
                return;
            writing_ = true;
        }
        for (;;) {
            Write(bands_[k]);
            const std::lock_guard hold(lock_);
            k = ++next_;
            if (k == bands_.size() || !finished_[k])
                return void(writing_ = false);
        }
    }

    // The bits that the last band leaves open, once all are written.
    const Bytes& Carried() const { return carried_; }

private:
    void Write(Band& band)
    {
        if (band.Packed.empty())
            return;
        if (!carried_.empty())
            band.Packed[0] |= carried_[0];
        const bool open = (band.FirstBit + band.Bits) % 8 != 0;
        if (band.Packed.size() > open)
            stream_.WriteBuffer(band.Packed.data(), band.Packed.size() - open);
        carried_.assign(open ? 1 : 0, band.Packed.back());
        Bytes().swap(band.Packed);
    }

    TStream& stream_;
    std::vector<Band>& bands_;
    std::mutex lock_;  // guards the three that follow
    std::vector<bool> finished_;
    std::size_t next_ = 0;
    bool writing_ = false;
    Bytes carried_;  // only for the thread whose turn it is
};

void PutLittleEndian(std::uint32_t value, TStream& stream)
{
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    stream.WriteBuffer(bytes, 4);
}

// ---- The file

// Everything before the pixels: the size, the colour table and predictor
// transforms, the entropy image where there are several groups, and each
// group's prefix codes, made for its tallies.
Codes PutHead(BitWriter& head, const TextureBitmap& texture, const ColorTable& table, const Coding& coding,
              const Grouping& grouping, const std::vector<Tally>& groups)
{
    const int width = texture.Width(), height = texture.Height();
    head.Put(0x2F, 8);  // the signature
    head.Put(width - 1, 14);
    head.Put(height - 1, 14);
    head.Put(0, 1);  // no alpha
    head.Put(0, 3);  // version 0
    head.Put(1, 1), head.Put(3, 2);  // the colour table
    head.Put(table.Size() - 1, 8);
    PutSmallImage(head, table.Differences(texture.Palette()), table.Size());
    if (coding.Predictor != Unpredicted) {
        head.Put(1, 1), head.Put(0, 2);  // the predictor, the same in every block
        head.Put(PredictorBlockBits - 2, 3);
        const int codedWidth = table.CodedWidth(width);
        const std::size_t blocks = std::size_t((codedWidth - 1) >> PredictorBlockBits) + 1;
        const std::size_t blockRows = std::size_t((height - 1) >> PredictorBlockBits) + 1;
        PutSmallImage(head, std::vector<std::uint32_t>(blocks * blockRows, std::uint32_t(coding.Predictor) << 8),
                      static_cast<int>(blocks));
    }
    head.Put(0, 1);  // no more transforms
    head.Put(0, 1);  // no colour cache
    head.Put(grouping.Groups > 1, 1);
    if (grouping.Groups > 1)
        PutGroupImage(head, grouping);
    Codes codes;
    for (const Tally& group : groups) {
        codes.Green.push_back(PutCode(head, group.Green, GreenSymbols));
        for (int c = 0; c < 3; ++c)  // red, blue and alpha are 0 throughout
            PutCode(head, {}, ChannelSymbols);
        codes.Distance.push_back(PutCode(head, group.Distance, DistanceSymbols));
    }
    return codes;
}

// The RIFF container and its one VP8L chunk up to the head's last whole
// byte; returns the bits of the head left open.
Bytes PutStart(TStream& stream, const BitWriter& head, std::uint64_t bits)
{
    const std::uint64_t payload = (bits + 7) / 8;
    if (payload > 0xFFFFFFF0u)
        throw std::invalid_argument("The texture is too large for a WebP file");
    stream.WriteBuffer("RIFF", 4);
    PutLittleEndian(static_cast<std::uint32_t>(4 + 8 + payload + payload % 2), stream);
    stream.WriteBuffer("WEBPVP8L", 8);
    PutLittleEndian(static_cast<std::uint32_t>(payload), stream);
    Bytes bytes = head.Bytes();
    const bool open = head.BitCount() % 8 != 0;
    stream.WriteBuffer(bytes.data(), bytes.size() - open);
    return open ? Bytes{bytes.back()} : Bytes{};
}

// The bits the last band left open, and the pad byte of a chunk of odd size.
void PutEnd(TStream& stream, Bytes carried, std::uint64_t bits)
{
    carried.resize(carried.size() + (bits + 7) / 8 % 2, 0);
    if (!carried.empty())
        stream.WriteBuffer(carried.data(), carried.size());
}

}  // namespace

void WriteLosslessWebp(const TextureBitmap& texture, TStream& stream, Progress* progress)
{
    detail::WriteLosslessWebp(texture, stream, {}, progress);
}

void detail::WriteLosslessWebp(const TextureBitmap& texture, TStream& stream, const LosslessWebpLayout& layout,
                               Progress* progress)
{
    if (texture.Empty() || texture.Width() > LargestSide || texture.Height() > LargestSide)
        throw std::invalid_argument("A WebP holds 1 to 16384 pixels a side");
    if (layout.Predictor > Unpredicted)
        throw std::invalid_argument("No such WebP predictor");
    if (progress)
        progress->AddToTotal(2 * std::int64_t{texture.Height()});
    const ColorTable table(texture);
    const Coding coding = ChooseCoding(texture, table, layout, progress);
    // Where references pay, the texture has areas of few values or runs
    // that codes of their own may take smaller: their tokens are counted by
    // blocks, and each band of rows holds whole rows of blocks, so that no
    // two bands count the same ones.
    const int codedWidth = table.CodedWidth(texture.Width());
    const bool grouped = coding.References && layout.Grouped;
    const Blocks blocks = grouped ? CountedBlocks(codedWidth, texture.Height()) : Blocks{};
    int bandRows = std::max(1, layout.BandPixels / texture.Width());
    if (grouped)
        bandRows = (((bandRows - 1) >> blocks.Bits) + 1) << blocks.Bits;
    std::vector<Band> bands = Bands(texture.Height(), bandRows, blocks);

    // Counted first: the codes, and so where each band's bits start, follow
    // from the counts alone, so that all bands can then be coded at once.
    // A band's tokens are kept where they are fewer than 1 in 128 of its
    // pixels: a texture of few and wide areas, which takes the longest to
    // parse.
    std::vector<RowEnds> ends(texture.Height());
    OnEveryBand(texture, table, coding, bands, progress, [&](RowParser& parser, std::size_t k) {
        Band& band = bands[k];
        const std::size_t keep = coding.References ? std::size_t(band.EndRow - band.FirstRow) * texture.Width() / 128 : 0;
        for (int y = band.FirstRow; y < band.EndRow; ++y) {
            const bool keeping = keep > 0 && band.RowEnds.size() == std::size_t(y - band.FirstRow);
            RowCounter counter(band.Counts.data() + (blocks.RowStart(y) - band.FirstBlock), blocks.Bits,
                               keeping ? &band.Kept : nullptr);
            parser.Parse(y, counter);
            ends[y] = counter.Ends();
            if (band.Kept.size() > keep)
                std::vector<Token>().swap(band.Kept), std::vector<std::uint32_t>().swap(band.RowEnds);
            else if (keeping)
                band.RowEnds.push_back(static_cast<std::uint32_t>(band.Kept.size()));
        }
    });
    const std::vector<Seam> seams = JoinRows(ends, bands, bandRows, blocks);
    std::vector<Tally> counts(blocks.Count(texture.Height()));
    for (const Band& band : bands)
        for (std::size_t b = 0; b < band.Counts.size(); ++b)
            counts[band.FirstBlock + b].Add(band.Counts[b]);
    const Grouping grouping = GroupBlocks(counts, blocks, codedWidth, texture.Height());
    std::vector<Tally> groups(grouping.Groups);
    for (std::size_t b = 0; b < counts.size(); ++b)
        groups[grouping.GroupOf(b, blocks)].Add(counts[b]);
    BitWriter head;
    const Codes codes = PutHead(head, texture, table, coding, grouping, groups);
    std::uint64_t bits = head.BitCount();
    for (Band& band : bands) {
        band.FirstBit = bits;
        band.Bits = 0;
        for (std::size_t b = 0; b < band.Counts.size(); ++b) {
            const int group = grouping.GroupOf(band.FirstBlock + b, blocks);
            band.Bits += band.Counts[b].Bits(codes.Green[group].Lengths, codes.Distance[group].Lengths);
        }
        bits += band.Bits;
    }

    BandWriter writer(stream, bands, PutStart(stream, head, bits));
    OnEveryBand(texture, table, coding, bands, progress, [&](RowParser& parser, std::size_t k) {
        Band& band = bands[k];
        const int shift = static_cast<int>(band.FirstBit % 8);
        const std::size_t size = (shift + band.Bits + 7) / 8;
        band.Packed.assign(size + 8, 0);
        BitPacker packer(band.Packed.data(), shift);
        TokenWriter tokens(packer, codes, grouping);
        const bool kept = band.RowEnds.size() == std::size_t(band.EndRow - band.FirstRow);
        for (int y = band.FirstRow; y < band.EndRow; ++y) {
            tokens.Row(y);
            SeamedRow row(tokens, seams[y]);
            if (kept)
                for (std::uint32_t t = y > band.FirstRow ? band.RowEnds[y - band.FirstRow - 1] : 0;
                     t < band.RowEnds[y - band.FirstRow]; ++t)
                    if (band.Kept[t].Length > 0)
                        row.Copy(band.Kept[t].Length, band.Kept[t].Value);
                    else
                        row.Literal(static_cast<std::uint8_t>(band.Kept[t].Value));
            else
                parser.Parse(y, row);
            row.End();
        }
        std::vector<Token>().swap(band.Kept);
        if (packer.Finish() != band.Packed.data() + size)
            throw std::logic_error("A WebP band came out at another size than counted");
        band.Packed.resize(size);
        writer.Finished(k);
    });
    PutEnd(stream, writer.Carried(), bits);
}

}  // namespace velmora
