#pragma once
// Files named by outside input: reading only what is a regular file of a
// sane size.

#include <cstddef>
#include <optional>
#include <string>

namespace rt {

// Picture files larger than this are not read.
inline constexpr std::size_t kMaxPictureBytes = std::size_t{64} << 20;

// The bytes of the regular file at `path` when it holds at most maxBytes;
// nullopt for anything else: missing, a folder, a pipe, a device, a socket,
// larger, and a link unless links are followed. What is not a regular file
// is never opened, and the file is opened without blocking, so that no name
// can hold the program.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes,
                                           bool followLinks = true);

}  // namespace rt
