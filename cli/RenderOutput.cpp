#include "RenderOutput.h"

#include "command/TextureCommand.h"
#include "platform/StdoutStream.h"

namespace velmora {
namespace {

// Passes the bytes on, counting them, and keeps a copy when given a place for one.
class TCountingStream : public TStream {
public:
    TCountingStream(TStream& target, std::vector<std::uint8_t>* copy) : target_(target), copy_(copy) {}
    std::size_t Write(const void* buffer, std::size_t count) override
    {
        const std::size_t written = target_.Write(buffer, count);
        count_ += written;
        if (copy_)
            copy_->insert(copy_->end(), static_cast<const std::uint8_t*>(buffer),
                          static_cast<const std::uint8_t*>(buffer) + written);
        return written;
    }
    std::uint64_t Count() const { return count_; }

private:
    TStream& target_;
    std::vector<std::uint8_t>* copy_;
    std::uint64_t count_ = 0;
};

}  // namespace

TextureOutput::TextureOutput(const RenderOptions& options) : options_(options)
{
    if (options.Output != "-")
        file_.emplace(options.Output);
}

template <typename Step>
void TextureOutput::Named(Step step)
{
    try {
        step();
    } catch (const StreamWriteError& error) {
        // The stream knows no name; here is where the bytes were going.
        throw FileError(file_ ? "Cannot write file " + options_.Output : "Cannot write to standard output",
                        error.Reason().c_str());
    }
}

std::uint64_t TextureOutput::Write(const TextureBitmap& texture, const TextureParameters& parameters,
                                   std::vector<std::uint8_t>* copy)
{
    TextureFileOptions fileOptions;
    fileOptions.Comment = ReproducingCommand(options_, parameters);
    fileOptions.WebpEffort = options_.WebpEffort;
    if (options_.JpegQuality)
        fileOptions.JpegQuality = *options_.JpegQuality;
    std::uint64_t written = 0;
    Named([&] {
        TStdoutStream out;
        TCountingStream watched(file_ ? static_cast<TStream&>(*file_) : out, copy);
        WriteTexture(texture, OutputFormat(options_), watched, fileOptions);
        written = watched.Count();
    });
    return written;
}

void TextureOutput::Close()
{
    Named([&] {
        if (file_)
            file_->Close();
        else
            TStdoutStream().Close();
    });
}

void CloseTogether(TextureOutput& first, TextureOutput& second)
{
    // Flushed one by one, so that a failure names its file; put in place together.
    first.Named([&] { first.file_->Finish(); });
    second.Named([&] { second.file_->Finish(); });
    CloseTogether(*first.file_, *second.file_);
}

}  // namespace velmora
