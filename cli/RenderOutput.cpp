#include "RenderOutput.h"

#include <cstdio>

#include "export/FileNames.h"
#include "platform/StdoutStream.h"

namespace velmora {

TextureFormat OutputFormat(const RenderOptions& options)
{
    return options.Format ? *options.Format : FormatByExtension(options.Output, WebFormats::Included);
}

std::string ReproducingCommand(const RenderOptions& options, const TextureParameters& parameters)
{
    // The parameters as the renderer prints them: nine digits give a float back exactly.
    char line[160];
    std::snprintf(line, sizeof line, "velmora-render --size %dx%d --params %.9g,%.9g --contrast %d --color %02X%02X%02X%s",
                  options.Width, options.Height, parameters.WaveGain, parameters.RingFreq, options.Contrast,
                  RedOf(options.Color), GreenOf(options.Color), BlueOf(options.Color),
                  options.Smooth ? "" : " --no-smooth");
    return line;
}

void WriteRenderedTexture(const TextureBitmap& texture, const RenderOptions& options,
                          const TextureParameters& parameters)
{
    TextureFileOptions fileOptions;
    fileOptions.Comment = ReproducingCommand(options, parameters);
    fileOptions.WebpEffort = options.WebpEffort;
    const auto writeTo = [&](auto& stream) {
        WriteTexture(texture, OutputFormat(options), stream, fileOptions);
        stream.Close();
    };
    if (options.Output == "-") {
        TStdoutStream out;
        writeTo(out);
    } else {
        TFileStream file(options.Output);
        writeTo(file);
    }
}

}  // namespace velmora
