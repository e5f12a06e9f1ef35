// A screenshot read back for checks: RGB pixels addressed like the UI's rectangles (origin at
// the bottom left), with the mean colour of a rectangle and the distinct colours in it.
#pragma once

#include <stb_image.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace testing_support {

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;

  // Empty (w == 0) when the file cannot be read.
  static Picture Load(const std::string& file) {
    Picture p;
    int comp = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &comp, 3);
    if (!data) return Picture{};
    p.rgb.assign(data, data + size_t(p.w) * size_t(p.h) * 3);
    stbi_image_free(data);
    return p;
  }
  engine::Vector3 At(int x, int y) const {
    size_t i = (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 3;
    return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f};
  }
  engine::Vector3 Mean(const engine::Rect& r) const {
    engine::Vector3 sum{0.0f};
    int n = 0;
    for (int y = int(r.y); y < int(r.y + r.height); ++y)
      for (int x = int(r.x); x < int(r.x + r.width); ++x, ++n) sum += At(x, y);
    return n ? sum / float(n) : sum;
  }
  // Colours at 4 bits a channel.
  std::set<std::tuple<int, int, int>> Colours(const engine::Rect& r) const {
    std::set<std::tuple<int, int, int>> out;
    for (int y = int(r.y); y < int(r.y + r.height); ++y)
      for (int x = int(r.x); x < int(r.x + r.width); ++x) {
        engine::Vector3 c = glm::round(At(x, y) * 15.0f);
        out.insert({int(c.x), int(c.y), int(c.z)});
      }
    return out;
  }
};

}  // namespace testing_support
