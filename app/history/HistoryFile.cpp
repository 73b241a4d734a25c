#include "HistoryFile.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

#include "command/RenderOptions.h"
#include "command/TextureCommand.h"
#include "platform/Stream.h"
#include "texture/Limits.h"

namespace velmora {

namespace {

constexpr char Magic[] = {'V', 'L', 'M', 'H', 1};
constexpr std::size_t RecordSize = 17;
// A file larger than any history could be is not read.
constexpr std::size_t LargestFile = sizeof Magic + 100000 * RecordSize;

void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

std::uint32_t Get(const std::uint8_t* in, int bytes)
{
    std::uint32_t value = 0;
    for (int k = 0; k < bytes; ++k)
        value |= std::uint32_t{in[k]} << (8 * k);
    return value;
}

// Only a parameter the renderer takes, as it writes it.
bool Taken(float parameter)
{
    const auto read = TextureParameterOf(ParameterText(parameter));
    return read && std::bit_cast<std::uint32_t>(*read) == std::bit_cast<std::uint32_t>(parameter);
}

}  // namespace

std::vector<std::uint8_t> EncodeInputs(const std::vector<TTextureInputs>& textures)
{
    std::vector<std::uint8_t> out(std::begin(Magic), std::end(Magic));
    out.reserve(out.size() + textures.size() * RecordSize);
    for (const TTextureInputs& t : textures) {
        Put(out, std::bit_cast<std::uint32_t>(t.WaveGain), 4);
        Put(out, std::bit_cast<std::uint32_t>(t.RingFreq), 4);
        Put(out, static_cast<std::uint32_t>(t.Width), 2);
        Put(out, static_cast<std::uint32_t>(t.Height), 2);
        Put(out, static_cast<std::uint32_t>(t.Contrast), 1);
        Put(out, (t.Smooth ? 1 : 0) | (t.Dark ? 2 : 0), 1);
        Put(out, t.Color & 0xFFFFFF, 3);
    }
    return out;
}

std::vector<TTextureInputs> DecodeInputs(std::span<const std::uint8_t> bytes)
{
    std::vector<TTextureInputs> textures;
    if (bytes.size() < sizeof Magic || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0 || bytes.size() > LargestFile)
        return textures;
    for (std::size_t at = sizeof Magic; at + RecordSize <= bytes.size(); at += RecordSize) {
        const std::uint8_t* r = bytes.data() + at;
        TTextureInputs t;
        t.WaveGain = std::bit_cast<float>(Get(r, 4));
        t.RingFreq = std::bit_cast<float>(Get(r + 4, 4));
        t.Width = static_cast<int>(Get(r + 8, 2));
        t.Height = static_cast<int>(Get(r + 10, 2));
        t.Contrast = static_cast<int>(r[12]);
        t.Smooth = (r[13] & 1) != 0;
        t.Dark = (r[13] & 2) != 0;
        t.Color = Get(r + 14, 3);
        if (Taken(t.WaveGain) && Taken(t.RingFreq) && t.Width >= MinSide && t.Width <= MaxSide && t.Height >= MinSide &&
            t.Height <= MaxSide && t.Contrast >= MinContrast && t.Contrast <= MaxContrast && r[13] <= 3)
            textures.push_back(t);
    }
    return textures;
}

void WriteInputsFile(const std::string& name, const std::vector<TTextureInputs>& textures)
{
    const std::vector<std::uint8_t> bytes = EncodeInputs(textures);
    TFileStream file(name);
    file.WriteBuffer(bytes.data(), bytes.size());
    file.Close();
}

std::vector<TTextureInputs> ReadInputsFile(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    if (!file)
        return {};
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + file.gcount());
        if (bytes.size() > LargestFile)
            return {};
    }
    return DecodeInputs(bytes);
}

}  // namespace velmora
