#include "Png.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include <zlib.h>

#include "platform/Parallel.h"
#include "texture/PaletteColors.h"

namespace velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The row filters, by their numbers in the file.
enum Filter : std::uint8_t { None, Sub, Up, Average, Paeth };

// A row as `filter` codes it, after its filter's number. Each index is
// predicted from its neighbours to the left (a), above (b) and above left
// (c); those outside the image count as 0.
void FilterRow(Filter filter, const std::uint8_t* row, const std::uint8_t* above, int width, std::uint8_t* out)
{
    *out++ = filter;
    switch (filter) {
    case None: std::memcpy(out, row, width); break;
    case Sub:
        out[0] = row[0];
        for (int x = 1; x < width; ++x)
            out[x] = row[x] - row[x - 1];
        break;
    case Up:
        for (int x = 0; x < width; ++x)
            out[x] = row[x] - above[x];
        break;
    case Average:
        out[0] = row[0] - (above[0] >> 1);
        for (int x = 1; x < width; ++x)
            out[x] = row[x] - ((row[x - 1] + above[x]) >> 1);
        break;
    case Paeth:
        out[0] = row[0] - above[0];
        for (int x = 1; x < width; ++x) {
            const int a = row[x - 1], b = above[x], c = above[x - 1];
            const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
            out[x] = row[x] - (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
        }
        break;
    }
}

// How the rows are coded: their filter, and whether the deflater codes runs
// of a byte (Z_RLE) or each byte alone (Z_HUFFMAN_ONLY). The indices,
// filtered or not, are close to noise: long matches are rare, and either is
// both faster and smaller than a full search; runs pay only in flat textures.
struct Coding {
    Filter RowFilter;
    int Strategy;
};

// A raw deflate stream written into `out` from byte `from` on, ended either
// by the final block or by a flush to a byte border, after which another
// stream may follow. `out` only ever grows, so that one buffer serves one
// stream after another without being cleared or faulted in again.
class Deflater {
public:
    Deflater(int strategy, std::size_t inputBytes, Bytes& out, std::size_t from = 0) : out_(out), used_(from)
    {
        if (deflateInit2(&z_, Z_BEST_SPEED, Z_DEFLATED, -15, 9, strategy) != Z_OK)
            throw std::bad_alloc();
        out_.resize(std::max(out_.size(), used_ + deflateBound(&z_, inputBytes) + 16));
    }
    ~Deflater() { deflateEnd(&z_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void Add(const std::uint8_t* data, std::size_t size) { Run(data, size, Z_NO_FLUSH); }
    // The end of the stream in `out`.
    std::size_t End(bool final)
    {
        Run(nullptr, 0, final ? Z_FINISH : Z_SYNC_FLUSH);
        return used_;
    }

private:
    void Run(const std::uint8_t* data, std::size_t size, int flush)
    {
        z_.next_in = const_cast<std::uint8_t*>(data);
        z_.avail_in = static_cast<uInt>(size);
        for (;;) {
            if (used_ == out_.size())
                out_.resize(2 * out_.size());
            z_.next_out = out_.data() + used_;
            z_.avail_out = static_cast<uInt>(std::min<std::size_t>(out_.size() - used_, 1u << 30));
            const int result = deflate(&z_, flush);
            used_ = static_cast<std::size_t>(z_.next_out - out_.data());
            if (result == Z_STREAM_END || (flush != Z_FINISH && z_.avail_in == 0 && z_.avail_out > 0))
                return;
            if (result == Z_STREAM_ERROR)
                throw std::runtime_error("PNG compression failed");
        }
    }

    z_stream z_{};
    Bytes& out_;
    std::size_t used_;
};

// The image data as the file holds it before deflating: each row its
// filter's number and its filtered indices. `Take` hands out any stretch of
// it, rows cut anywhere.
class FilteredRows {
public:
    FilteredRows(const TextureBitmap& texture, Filter filter)
        : texture_(texture), filter_(filter), zeros_(texture.Width()), row_(RowBytes())
    {
    }

    std::size_t RowBytes() const { return texture_.Width() + std::size_t{1}; }
    std::size_t Size() const { return RowBytes() * texture_.Height(); }

    template <typename Use>
    void Take(std::size_t begin, std::size_t end, Use use)
    {
        for (std::size_t row = begin / RowBytes(), start = row * RowBytes(); start < end; ++row, start += RowBytes()) {
            Filtered(static_cast<int>(row));
            const std::size_t from = std::max(begin, start) - start, to = std::min(end, start + RowBytes()) - start;
            use(row_.data() + from, to - from);
        }
    }

    const std::uint8_t* Filtered(int row)
    {
        FilterRow(filter_, texture_.ScanLine(row), row > 0 ? texture_.ScanLine(row - 1) : zeros_.data(),
                  texture_.Width(), row_.data());
        return row_.data();
    }

private:
    const TextureBitmap& texture_;
    Filter filter_;
    Bytes zeros_, row_;
};

// The coding that makes an even sample of the rows smallest, the first of
// equals: bytes alone before runs, as the faster, and filters by number. The
// sample keeps to the middle of its strips: the top row, with nothing above
// it, would favour the filters that ignore the row above.
Coding ChooseCoding(const TextureBitmap& texture)
{
    constexpr int SampleRows = 16;
    const int rows = std::min(SampleRows, texture.Height());
    Coding best{None, Z_HUFFMAN_ONLY};
    std::size_t bestSize = SIZE_MAX;
    for (const int strategy : {Z_HUFFMAN_ONLY, Z_RLE})
        for (const Filter filter : {None, Sub, Up, Average, Paeth}) {
            FilteredRows filtered(texture, filter);
            Bytes deflated;
            Deflater deflater(strategy, filtered.RowBytes() * rows, deflated);
            for (int k = 0; k < rows; ++k)
                deflater.Add(filtered.Filtered((2 * k + 1) * texture.Height() / (2 * rows)), filtered.RowBytes());
            if (const std::size_t size = deflater.End(true); size < bestSize)
                best = {filter, strategy}, bestSize = size;
        }
    return best;
}

void PutBigEndian(std::uint32_t value, std::uint8_t* out)
{
    for (int k = 0; k < 4; ++k)
        out[k] = static_cast<std::uint8_t>(value >> (24 - 8 * k));
}

uLong ChunkCrc(const char* type, const Bytes& data)
{
    const uLong typeCrc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    // Given no bytes at all, crc32 returns its starting value instead.
    return data.empty() ? typeCrc : crc32(typeCrc, data.data(), static_cast<uInt>(data.size()));
}

void WriteChunk(TStream& stream, const char* type, const Bytes& data, uLong crc)
{
    std::uint8_t head[8], tail[4];
    PutBigEndian(static_cast<std::uint32_t>(data.size()), head);
    std::memcpy(head + 4, type, 4);
    PutBigEndian(static_cast<std::uint32_t>(crc), tail);
    stream.WriteBuffer(head, sizeof head);
    if (!data.empty())  // an empty vector may hold no address to pass on
        stream.WriteBuffer(data.data(), data.size());
    stream.WriteBuffer(tail, sizeof tail);
}

void WriteChunk(TStream& stream, const char* type, const Bytes& data) { WriteChunk(stream, type, data, ChunkCrc(type, data)); }

// One piece of the zlib stream, an IDAT chunk of its own.
struct Piece {
    Bytes Deflated;
    uLong Crc = 0;           // of the chunk: its type and Deflated
    uLong Adler = 1;         // of the filtered bytes it holds
    std::size_t Length = 0;  // how many those are
};

// The first piece opens the zlib stream: deflate with a 32 KiB window, the
// fastest level, no dictionary. `scratch` is the thread's buffer to deflate
// into.
Piece DeflatePiece(const TextureBitmap& texture, Coding coding, std::size_t begin, std::size_t end, bool last,
                   Bytes& scratch)
{
    Piece piece;
    piece.Length = end - begin;
    FilteredRows rows(texture, coding.RowFilter);
    const std::size_t header = begin == 0 ? 2 : 0;
    Deflater deflater(coding.Strategy, piece.Length, scratch, header);
    if (header)
        scratch[0] = 0x78, scratch[1] = 0x01;
    rows.Take(begin, end, [&](const std::uint8_t* data, std::size_t size) {
        piece.Adler = adler32(piece.Adler, data, static_cast<uInt>(size));
        deflater.Add(data, size);
    });
    piece.Deflated.assign(scratch.begin(), scratch.begin() + deflater.End(last));
    piece.Crc = ChunkCrc("IDAT", piece.Deflated);
    return piece;
}

Bytes Header(const TextureBitmap& texture)
{
    Bytes header(13);
    PutBigEndian(texture.Width(), &header[0]);
    PutBigEndian(texture.Height(), &header[4]);
    header[8] = 8;  // bits a pixel
    header[9] = 3;  // palette indices; compression, filtering and interlacing are 0
    return header;
}

}  // namespace

void WritePng(const TextureBitmap& texture, TStream& stream, const std::string& comment, std::size_t pieceBytes)
{
    if (texture.Empty())
        throw std::invalid_argument("A PNG needs at least one pixel");
    const Coding coding = ChooseCoding(texture);
    const std::size_t total = FilteredRows(texture, coding.RowFilter).Size();
    pieceBytes = std::clamp<std::size_t>(pieceBytes, 1, total);
    const std::size_t count = (total + pieceBytes - 1) / pieceBytes;
    std::vector<Piece> pieces(count);
    std::atomic<std::size_t> next{0};
    OnAllThreads(static_cast<int>(std::min<std::size_t>(CoreCount(), count)), [&](int) {
        Bytes scratch;
        for (std::size_t k; (k = next++) < count;)
            pieces[k] = DeflatePiece(texture, coding, k * pieceBytes, std::min(total, (k + 1) * pieceBytes),
                                     k + 1 == count, scratch);
    });

    static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    stream.WriteBuffer(signature, sizeof signature);
    WriteChunk(stream, "IHDR", Header(texture));
    const ColorBytes colors = PaletteColorBytes(texture.Palette(), ByteOrder::Rgb);
    WriteChunk(stream, "PLTE", Bytes(colors.begin(), colors.end()));
    if (!comment.empty()) {
        Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
        text.insert(text.end(), comment.begin(), comment.end());
        WriteChunk(stream, "tEXt", text);
    }
    // The zlib stream ends with the checksum of all the filtered bytes.
    uLong adler = adler32(0, nullptr, 0);
    for (const Piece& piece : pieces)
        adler = adler32_combine(adler, piece.Adler, static_cast<z_off_t>(piece.Length));
    Piece& last = pieces.back();
    std::uint8_t trailer[4];
    PutBigEndian(static_cast<std::uint32_t>(adler), trailer);
    last.Deflated.insert(last.Deflated.end(), trailer, trailer + 4);
    last.Crc = crc32(last.Crc, trailer, 4);
    for (const Piece& piece : pieces)
        WriteChunk(stream, "IDAT", piece.Deflated, piece.Crc);
    WriteChunk(stream, "IEND", {});
}

}  // namespace velmora
