#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// The memory the system could give to programs without swapping, in bytes,
// as the kernel estimates it (MemAvailable of /proc/meminfo); none where the
// system does not tell.
std::optional<std::uint64_t> AvailableMemory();

// The MemAvailable line of a /proc/meminfo text, in bytes.
std::optional<std::uint64_t> MemAvailableOf(std::string_view meminfo);

}  // namespace velmora
