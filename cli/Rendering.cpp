#include "Rendering.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

#include "RenderOutput.h"
#include "texture/DarkVariant.h"
#include "texture/GenerateTexture.h"

namespace velmora {
namespace {

// One render per core, as far as half the memory holds them: each needs its
// field of floats and its picture, five bytes a pixel, and its encoder.
int WorkerCount(const RenderOptions& options)
{
    const double perRender = 8.0 * options.Width * options.Height;
    const double memory = double(sysconf(_SC_PHYS_PAGES)) * double(sysconf(_SC_PAGESIZE));
    const double fitting = memory > 0 ? memory / 2 / perRender : 1;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(static_cast<int>(std::min<double>(fitting, cores)), 1, *options.Count);
}

// Writes the texture and keeps what its report needs.
WrittenFile Written(TextureOutput& output, const TextureBitmap& texture, const RenderOptions& options,
                    const TextureParameters& parameters)
{
    WrittenFile file;
    file.Name = options.Output;
    // Before the file: once it is written, little is left that could fail before its report.
    if (options.Json || options.Css != CssForm::None)
        file.Colors.emplace(texture);
    file.Bytes = output.Write(texture, parameters, options.Css == CssForm::Data ? &file.Copy : nullptr);
    return file;
}

}  // namespace

RenderedTexture RenderTexture(const RenderOptions& options, const TextureParameters& parameters)
{
    TextureBitmap texture(options.Width, options.Height);
    texture.SetPalette(MakeTintPalette(options.Color));
    GenerateTexture(texture, options.Smooth, parameters.WaveGain, parameters.RingFreq, ContrastOf(options.Contrast));
    RenderedTexture rendered{parameters, {}, {}};
    if (!options.Pair) {
        if (options.Dark)
            MakeDark(texture, ContrastOf(options.Contrast));
        TextureOutput output(options);
        rendered.File = Written(output, texture, options, parameters);
        output.Close();
        return rendered;
    }
    // Both names are opened first: one that cannot be written stops the
    // pair before a byte is written. The twin is made in place of the texture.
    const RenderOptions dark = DarkTwinOptions(options);
    TextureOutput light(options), twin(dark);
    rendered.File = Written(light, texture, options, parameters);
    MakeDark(texture, ContrastOf(options.Contrast));
    rendered.DarkTwin = Written(twin, texture, dark, parameters);
    CloseTogether(light, twin);
    return rendered;
}

std::string SeedFileName(const std::string& output, std::uint32_t seed)
{
    static const std::string mark = "{seed}";
    const std::string number = std::to_string(seed);
    std::string name;
    std::size_t from = 0;
    for (std::size_t at; (at = output.find(mark, from)) != std::string::npos; from = at + mark.size())
        name += output.substr(from, at - from) + number;
    return name + output.substr(from);
}

std::uint32_t RandomFirstSeed(int count)
{
    std::random_device device;
    return std::uniform_int_distribution<std::uint32_t>(0, 0xFFFFFFFFu - std::uint32_t(count - 1))(device);
}

void RenderBatch(const RenderOptions& options, std::uint32_t first,
                 const std::function<void(const std::string&)>& report, const std::function<void(int)>& finished)
{
    const int count = *options.Count;
    std::atomic<int> next{0};
    std::atomic<bool> stopped{false};
    std::mutex lock;  // guards what follows
    std::exception_ptr failure;
    std::vector<std::optional<std::string>> lines(count);
    int reported = 0, done = 0;

    const auto work = [&] {
        for (int i; !stopped && (i = next++) < count;) {
            try {
                RenderOptions one = options;
                one.Seed = first + std::uint32_t(i);
                one.Output = SeedFileName(options.Output, *one.Seed);
                RandomGenerator random;  // the program's generator as a single run seeds it
                random.Seed(*one.Seed);
                std::string line = RenderReport(one, RenderTexture(one, DrawTextureParameters(random)));
                const std::lock_guard hold(lock);
                lines[i] = std::move(line);
                for (; reported < count && lines[reported]; ++reported) {
                    report(*lines[reported]);
                    lines[reported].reset();
                }
                finished(++done);
            } catch (...) {
                const std::lock_guard hold(lock);
                if (!failure)
                    failure = std::current_exception();
                stopped = true;
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        try {
            for (int t = 1; t < WorkerCount(options); ++t)
                helpers.emplace_back(work);
        } catch (const std::system_error&) {  // a thread refused: fewer work
        }
        work();
    }
    if (!failure)
        return;
    // Past the failed seed, the files finished since: each is reported, none is left unnamed.
    for (; reported < count; ++reported)
        if (lines[reported])
            report(*lines[reported]);
    std::rethrow_exception(failure);
}

}  // namespace velmora
