#pragma once
// The window's last frame as the tests read it back.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/gfx/renderer.h"
#include "platform/status.h"

// The back buffer's pixel at (x, y), 0 off the buffer; a failed read fails
// the test.
inline uint32_t BackBufferPixelAt(int32_t x, int32_t y) {
  std::vector<uint32_t> pixels;
  uint32_t width = 0, height = 0;
  EXPECT_EQ(g_renderer.device->ReadBackBuffer(&pixels, &width, &height), plat::kOk);
  const size_t at = static_cast<size_t>(y) * width + static_cast<size_t>(x);
  return at < pixels.size() ? pixels[at] : 0u;
}
