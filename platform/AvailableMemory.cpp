/*
 * Turns the kernel's text report on memory into a byte count, parsing apart from file reading; a
 * missing file, line or number gives an empty result.
 */
#include "AvailableMemory.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace velmora {

std::optional<std::uint64_t> MemAvailableOf(std::string_view meminfo)
{
    constexpr std::string_view key = "MemAvailable:";
    std::size_t at = 0;
    // The key starts a line, never the middle of another.
    while ((at = meminfo.find(key, at)) != std::string_view::npos && at > 0 && meminfo[at - 1] != '\n')
        at += key.size();
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = meminfo.substr(at + key.size());
    // from_chars skips no blanks itself, so the padding before the number is stepped over here.
    const std::size_t digits = rest.find_first_not_of(' ');
    if (digits == std::string_view::npos)
        return std::nullopt;
    std::uint64_t kibibytes = 0;
    const auto [end, error] = std::from_chars(rest.data() + digits, rest.data() + rest.size(), kibibytes);
    // The bound keeps the product below from wrapping; "2048 kB" passes and gives 2097152.
    if (error != std::errc() || std::string_view(end, rest.data() + rest.size()).substr(0, 3) != " kB" ||
        kibibytes > UINT64_MAX / 1024)
        return std::nullopt;
    return kibibytes * 1024;
}

std::optional<std::uint64_t> AvailableMemory()
{
    std::ifstream file("/proc/meminfo");
    if (!file)
        return std::nullopt;
    // Files in /proc report a size of zero, so the text is read until it ends.
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return MemAvailableOf(text);
}

}  // namespace velmora
