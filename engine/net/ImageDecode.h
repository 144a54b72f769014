#pragma once
// Pictures from untrusted bytes: JPEG (libjpeg-turbo) and PNG (libpng), told apart by their signature.
// Images over maxImagePixels are refused once the header is read, before any pixel memory is taken;
// a JPEG of more than maxJpegScans progressive scans is abandoned; a PNG whose image data goes on past
// its last row is refused without inflating the rest; a damaged or truncated file is an error, never a
// partly grey picture.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/data/Texture.h"

namespace engine {

inline constexpr long maxImagePixels = 4L * 1024 * 1024;
inline constexpr int maxJpegScans = 100;

std::optional<Texture> decodeImage(std::span<const std::uint8_t> bytes, std::string& error);
std::optional<Texture> decodeJpeg(std::span<const std::uint8_t> bytes, std::string& error);
std::optional<Texture> decodePng(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace engine
