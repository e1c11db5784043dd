#pragma once
// The window's last frame as the tests read it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/gfx/renderer.h"
#include "platform/status.h"
#include "platform/window.h"

// The back buffer's pixel at (x, y), 0 off the buffer; a failed read fails
// the test.
inline uint32_t BackBufferPixelAt(int32_t x, int32_t y) {
  std::vector<uint32_t> pixels;
  uint32_t width = 0, height = 0;
  EXPECT_EQ(g_renderer.device->ReadBackBuffer(&pixels, &width, &height), plat::kOk);
  const size_t at = static_cast<size_t>(y) * width + static_cast<size_t>(x);
  return at < pixels.size() ? pixels[at] : 0u;
}

// Pixels of the frame read back (width by height) inside the rectangle that
// have the colour, whatever their alpha.
inline int32_t PixelsInRect(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height, const plat::Rect& r,
                            uint32_t colour) {
  int32_t n = 0;
  for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, static_cast<int32_t>(height)); ++y)
    for (int32_t x = std::max(r.left, 0); x < std::min(r.right, static_cast<int32_t>(width)); ++x)
      n += (pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)] | 0xFF000000u) == colour;
  return n;
}

// Pixels of the frame read back inside the rectangle that differ from its
// top-left one: none where nothing is drawn over a plain ground.
inline int32_t PixelsUnlikeTheCorner(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height,
                                     const plat::Rect& box) {
  int32_t drawn = 0;
  for (int32_t y = box.top; y < box.bottom && y < static_cast<int32_t>(height); ++y)
    for (int32_t x = box.left; x < box.right && x < static_cast<int32_t>(width); ++x)
      drawn += pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)] !=
               pixels[static_cast<size_t>(box.top) * width + static_cast<size_t>(box.left)];
  return drawn;
}

// Pixels of the last frame inside the rectangle that differ from its
// top-left one; a failed read fails the test.
inline int32_t DrawnPixelsIn(const plat::Rect& box) {
  std::vector<uint32_t> pixels;
  uint32_t width = 0, height = 0;
  EXPECT_EQ(g_renderer.device->ReadBackBuffer(&pixels, &width, &height), plat::kOk);
  return PixelsUnlikeTheCorner(pixels, width, height, box);
}

// Pixels of the last frame inside the rectangle within 8 of the colour in
// each of red, green and blue, -1 when the frame cannot be read; `inside`
// takes how many pixels of the rectangle lie on the frame.
inline int32_t PixelsNearColour(const plat::Rect& r, uint32_t colour, int32_t* inside = nullptr) {
  std::vector<uint32_t> pixels;
  uint32_t width = 0, height = 0;
  if (g_renderer.device->ReadBackBuffer(&pixels, &width, &height) != plat::kOk) return -1;
  int32_t near = 0, all = 0;
  for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, static_cast<int32_t>(height)); ++y)
    for (int32_t x = std::max(r.left, 0); x < std::min(r.right, static_cast<int32_t>(width)); ++x, ++all) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
      bool close = true;
      for (int shift : {0, 8, 16})
        close = close && std::abs(int((p >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) <= 8;
      near += close;
    }
  if (inside) *inside = all;
  return near;
}
