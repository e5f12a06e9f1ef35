/*
 * Reads the header for the limits, then decodes the same bytes in full; out is written only once
 * that succeeds.
 */
#include "engine/services/image_decoder.h"

#include <cstring>

#include <stb_image.h>

namespace engine {

bool DecodeImage(std::string_view bytes, int maxSide, DecodedImage& out, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // stb_image takes the length as an int, so larger buffers are refused before the cast.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("not a picture");
  auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) return fail("not a picture");
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
    return fail("a picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than " +
                std::to_string(maxSide) + " a side");
  // The 4 forces RGBA output; channels still receives the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) return fail(std::string("broken picture: ") + stbi_failure_reason());
  out.width = w;
  out.height = h;
  // Widened to size_t first, since 30000 x 30000 x 4 = 3.6 billion would overflow an int.
  out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace engine
