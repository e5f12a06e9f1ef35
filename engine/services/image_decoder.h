// Pictures from downloaded bytes: PNG or JPEG decoded with stb_image into RGBA. The size in the
// header is checked before anything is decoded, so a small file claiming a huge picture costs
// nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DecodedImage {
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
  int width = 0;
  int height = 0;
};

// False with *error saying why for bytes that are not a picture or one wider or taller than
// maxSide pixels.
bool DecodeImage(std::string_view bytes, int maxSide, DecodedImage& out, std::string* error = nullptr);

}  // namespace engine
