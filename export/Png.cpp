#include "Png.h"

#include <csetjmp>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>

#include <png.h>
#include <zlib.h>

#include "texture/PaletteColors.h"

namespace velmora {
namespace {

// libpng reports failures by a long jump back to the call that started the
// encoding, which raises from there: no exception travels through its frames.
struct PngSession {
    TStream* stream = nullptr;
    std::exception_ptr pending;
};

[[noreturn]] void ExitOnError(png_structp png, png_const_charp message)
{
    PngSession& session = *static_cast<PngSession*>(png_get_error_ptr(png));
    if (!session.pending)
        session.pending = std::make_exception_ptr(std::runtime_error(message));
    png_longjmp(png, 1);
}

void WriteData(png_structp png, png_bytep data, png_size_t length)
{
    PngSession& session = *static_cast<PngSession*>(png_get_io_ptr(png));
    try {
        session.stream->WriteBuffer(data, length);
    } catch (...) {
        session.pending = std::current_exception();
    }
    if (session.pending)
        ExitOnError(png, "");
}

// Kept free of objects with destructors: a failure jumps back into it.
void Compress(PngSession& session, const TextureBitmap& texture, const png_color* colors, png_text* text,
              int filters)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, ExitOnError, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::bad_alloc();
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return;
    }
    png_set_write_fn(png, &session, WriteData, nullptr);
    png_set_IHDR(png, info, texture.Width(), texture.Height(), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colors, 256);
    if (text)
        png_set_text(png, info, text, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    // The indices, filtered or not, are close to noise: long matches are rare,
    // and coding runs alone is both faster and smaller than a full search.
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    for (int row = 0; row < texture.Height(); ++row)
        png_write_row(png, texture.ScanLine(row));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

void Encode(const TextureBitmap& texture, const std::string& comment, int filters, TMemoryStream& memory)
{
    static_assert(sizeof(png_color) == 3);
    png_color colors[256];
    std::memcpy(colors, PaletteColorBytes(texture.Palette(), ByteOrder::Rgb).data(), sizeof colors);
    std::string keyword = "Comment", textCopy = comment;
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = keyword.data();
    text.text = textCopy.data();
    text.text_length = textCopy.size();
    PngSession session;
    session.stream = &memory;
    Compress(session, texture, colors, comment.empty() ? nullptr : &text, filters);
    if (session.pending)
        std::rethrow_exception(session.pending);
}

}  // namespace

void WritePng(const TextureBitmap& texture, TStream& stream, const std::string& comment)
{
    // The palette ramps from black to the tint, so the indices of a smooth
    // texture predict each other and the row filters pay; a noisy one only
    // grows by them. Both are made and the smaller is kept.
    TMemoryStream filtered, plain;
    Encode(texture, comment, PNG_ALL_FILTERS, filtered);
    Encode(texture, comment, PNG_FILTER_NONE, plain);
    const std::vector<std::uint8_t>& smaller =
        filtered.Data().size() <= plain.Data().size() ? filtered.Data() : plain.Data();
    stream.WriteBuffer(smaller.data(), smaller.size());
}

}  // namespace velmora
