/*
 * Compresses a texture to JPEG through libjpeg, a row at a time, and hands the output to a stream
 * in buffers of 64 KiB. One session object ties the library's callbacks to the stream, the buffer
 * and the first failure. Whatever fails in the library or the stream is stored there, control
 * jumps out of the library, and the exception is raised again once its C frames are gone.
 */
#include "Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

#include "texture/PaletteColors.h"

namespace velmora {
namespace {

// libjpeg reports failures by calling error_exit, which must not return. We
// jump back to the call that started the compression and raise from there,
// so no exception ever travels through the library's C frames.
struct JpegSession {
    // The library holds pointers into this object (client_data, err, dest), so it must stay in
    // place until the compression is destroyed.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    jpeg_destination_mgr destination{};
    std::jmp_buf failed{};
    TStream* stream = nullptr;
    std::exception_ptr pending;
    std::vector<JOCTET> buffer = std::vector<JOCTET>(1 << 16);
};

JpegSession& SessionOf(j_common_ptr cinfo) { return *static_cast<JpegSession*>(cinfo->client_data); }

[[noreturn]] void ExitOnError(j_common_ptr cinfo)
{
    JpegSession& session = SessionOf(cinfo);
    // A stream's own exception, stored by Flush, takes precedence over a library message.
    if (!session.pending) {
        char message[JMSG_LENGTH_MAX];
        (*cinfo->err->format_message)(cinfo, message);
        session.pending = std::make_exception_ptr(std::runtime_error(message));
    }
    std::longjmp(session.failed, 1);
}

// Writes the first `count` bytes of the buffer and makes all of it free again; a failed write does
// not return to the library.
void Flush(j_compress_ptr cinfo, std::size_t count)
{
    JpegSession& session = SessionOf(reinterpret_cast<j_common_ptr>(cinfo));
    try {
        session.stream->WriteBuffer(session.buffer.data(), count);
    } catch (...) {
        session.pending = std::current_exception();
    }
    // The jump waits until the catch block has ended, since leaving a handler by longjmp would
    // skip the end of its exception.
    if (session.pending)
        ExitOnError(reinterpret_cast<j_common_ptr>(cinfo));
    cinfo->dest->next_output_byte = session.buffer.data();
    cinfo->dest->free_in_buffer = session.buffer.size();
}

void InitDestination(j_compress_ptr cinfo)
{
    JpegSession& session = SessionOf(reinterpret_cast<j_common_ptr>(cinfo));
    cinfo->dest->next_output_byte = session.buffer.data();
    cinfo->dest->free_in_buffer = session.buffer.size();
}

boolean EmptyBuffer(j_compress_ptr cinfo)
{
    // The library calls this with the buffer full, so the whole of it is written, whatever
    // free_in_buffer says.
    Flush(cinfo, SessionOf(reinterpret_cast<j_common_ptr>(cinfo)).buffer.size());
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    // The last buffer is usually part full: with 65536 bytes and 65000 still free, 536 are
    // written.
    const std::size_t used = SessionOf(reinterpret_cast<j_common_ptr>(cinfo)).buffer.size() - cinfo->dest->free_in_buffer;
    if (used > 0)
        Flush(cinfo, used);
}

// Kept free of objects with destructors: a failure jumps back into it.
void Compress(JpegSession& session, const TextureBitmap& texture, JSAMPROW row, Progress* progress, int quality)
{
    jpeg_compress_struct& cinfo = session.cinfo;
    // Zero on the first pass; after a failure control arrives here again with 1, and only the
    // library's memory is left to release.
    if (setjmp(session.failed)) {
        jpeg_destroy_compress(&cinfo);
        return;
    }
    // Set before the create call, which may itself fail and needs the session to find its way
    // back.
    cinfo.client_data = &session;
    jpeg_create_compress(&cinfo);
    cinfo.dest = &session.destination;
    cinfo.image_width = texture.Width();
    cinfo.image_height = texture.Height();
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const ColorBytes colors = PaletteColorBytes(texture.Palette(), ByteOrder::Rgb);
    // jpeg_write_scanlines moves next_scanline on, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        IndicesToColors(colors, texture.ScanLine(static_cast<int>(cinfo.next_scanline)), texture.Width(), row);
        jpeg_write_scanlines(&cinfo, &row, 1);
        if (progress)
            progress->Advance();
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
}

}  // namespace

void WriteJpeg(const TextureBitmap& texture, TStream& stream, Progress* progress, int quality)
{
    JpegSession session;
    session.stream = &stream;
    session.cinfo.err = jpeg_std_error(&session.errors);
    // Must follow jpeg_std_error, which fills in every handler, its own error_exit included.
    session.errors.error_exit = ExitOnError;
    session.destination.init_destination = InitDestination;
    session.destination.empty_output_buffer = EmptyBuffer;
    session.destination.term_destination = TermDestination;
    // Owned here rather than in Compress, so that a jump passes over no destructor and the row is
    // freed on failure too.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(texture.Width()) * 3);
    Compress(session, texture, row.data(), progress, quality);
    if (session.pending)
        std::rethrow_exception(session.pending);
}

}  // namespace velmora
