/*
 * A gtest fixture that gives each test a 64 x 48 popup window, a graphics system, a device on it,
 * and by default a dynamic vertex buffer, plus helpers that draw pre-transformed quads and read
 * the back buffer back. SetUp makes the window first, then the system, then the device and buffer;
 * TearDown frees them in the reverse order. SetUp reads the two flags at the end of the class, so
 * a derived test must set them in its constructor. DrawQuads and DrawQuad need the vertex buffer,
 * so they fail on a null pointer when withVertexBuffer_ is false.
 */
#pragma once
// For the platform's tests: a window with an OpenGL device under the
// offscreen driver, and the pre-transformed two-stage vertex the game draws.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/graphics_device.h"
#include "platform/window.h"

namespace plat::testing {

struct QuadVertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  float u0, v0, u1, v1;
};
// Nine 4-byte fields with no padding; DrawQuads passes this size as the stream stride, so the
// layout must stay packed.
static_assert(sizeof(QuadVertex) == 36);
inline constexpr uint32_t kQuadFvf = kFvfXyzRhw | kFvfDiffuse | kFvfTex2;

struct Image {
  std::vector<uint32_t> pixels;
  uint32_t width = 0, height = 0;
  // Rows are stored top row first, y * width + x. The size_t{y} widens before the multiply so the
  // index cannot wrap in 32 bits. There is no bounds check.
  uint32_t At(uint32_t x, uint32_t y) const { return pixels[size_t{y} * width + x]; }
};

// Every message goes to the default procedure; the fixture needs a window class, not any handling
// of its own.
inline LResult FixtureProc(Window* window, uint32_t message, WParam wParam, LParam lParam) {
  return DefaultWindowProc(window, message, wParam, lParam);
}

class GlFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kWidth = 64;
  static constexpr uint32_t kHeight = 48;

  // Kept as a constant so that tests which make a device again pass the same flags as SetUp.
  static constexpr uint32_t kFlags = kCreateSoftwareVertexProcessing | kCreateMultithreaded | kCreateFpuPreserve;

  void SetUp() override {
    ResetMessageQueue();
    RegisterWindowClass({"GlFixture", 0, FixtureProc, 0});
    window_ = CreateAppWindow("GlFixture", "device", 0, kWsPopup | kWsVisible, 0, 0, kWidth, kHeight);
    // A failed ASSERT in SetUp ends SetUp and gtest skips the test body, but TearDown still runs;
    // it copes with null members.
    ASSERT_NE(window_, nullptr) << "the offscreen driver must give a window";
    system_.reset(CreateGraphicsSystem());
    ASSERT_NE(system_, nullptr) << "the offscreen driver must give OpenGL";
    PresentParams params = Params(kWidth, kHeight);
    GraphicsDevice* made = nullptr;
    // The device is adopted only after the call reports kOk and gives a pointer, so a failed
    // creation leaves device_ null.
    ASSERT_EQ(system_->CreateDevice(0, window_, kFlags, &params, &made), kOk);
    ASSERT_NE(made, nullptr);
    device_.reset(made);
    if (!withVertexBuffer_) return;
    // Room for 600 vertices, which is 100 quads at six vertices each.
    ASSERT_EQ(device_->CreateVertexBuffer(600 * sizeof(QuadVertex), kUsageDynamic | kUsageWriteOnly, kQuadFvf,
                                          kPoolDefault, &buffer_),
              kOk);
  }

  void TearDown() override {
    // The buffer goes before the device that made it, and the window goes last.
    delete buffer_;
    device_.reset();
    system_.reset();
    // A test may already have destroyed the window itself, so the handle is checked before it is
    // destroyed here.
    if (window_ && IsWindowValid(window_)) DestroyAppWindow(window_);
    ResetMessageQueue();
  }

  // A back buffer of the size in the fixture's window, with a depth buffer
  // where the test asks for one.
  PresentParams Params(uint32_t width, uint32_t height) const {
    PresentParams params;
    params.backBufferWidth = width;
    params.backBufferHeight = height;
    params.backBufferFormat = kFmtX8R8G8B8;
    // Uses window_, so Params is only meaningful once SetUp has made the window.
    params.deviceWindow = window_;
    if (withDepthBuffer_) {
      params.enableAutoDepthStencil = true;
      params.autoDepthStencilFormat = kFmtD16;
    }
    return params;
  }

  // The states the game's 2D drawing uses: blending by source alpha, alpha
  // test at 8, no culling, stage 0 texture times diffuse, stage 1 off.
  void Set2DStates() {
    device_->SetRenderState(kRsAlphaBlendEnable, 1);
    device_->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
    device_->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
    device_->SetRenderState(kRsAlphaTestEnable, 1);
    device_->SetRenderState(kRsAlphaRef, 8);
    device_->SetRenderState(kRsAlphaFunc, kCmpGreaterEqual);
    device_->SetRenderState(kRsCullMode, kCullNone);
    // Depth testing is off, so quads drawn at z 0.5 never depend on what the depth buffer holds.
    device_->SetRenderState(kRsZEnable, 0);
    device_->SetTextureStageState(0, kTssColourOp, kTopModulate);
    device_->SetTextureStageState(0, kTssColourArg1, kTaTexture);
    device_->SetTextureStageState(0, kTssColourArg2, kTaDiffuse);
    device_->SetTextureStageState(0, kTssAlphaOp, kTopModulate);
    device_->SetTextureStageState(0, kTssAlphaArg1, kTaTexture);
    device_->SetTextureStageState(0, kTssAlphaArg2, kTaDiffuse);
    device_->SetTextureStageState(0, kTssAddressU, kTaddressClamp);
    device_->SetTextureStageState(0, kTssAddressV, kTaddressClamp);
    device_->SetTextureStageState(1, kTssColourOp, kTopDisable);
    device_->SetTextureStageState(1, kTssAlphaOp, kTopDisable);
  }

  // Six vertices of the quad (x0, y0)-(x1, y1) in whole pixels, moved by
  // -0.5 as the game moves them, with its texture coordinates.
  static void Quad(QuadVertex* v, float x0, float y0, float x1, float y1, uint32_t colour, float u0 = 0.0f,
                   float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f) {
    // Each corner is moved by -0.5; the quad (0, 0)-(2, 2) spans -0.5 to 1.5 on both axes. Both
    // texture-coordinate pairs are the same, so stage 1 reads the same place as stage 0.
    const QuadVertex bl{x0 - 0.5f, y1 - 0.5f, 0.5f, 1.0f, colour, u0, v1, u0, v1};
    const QuadVertex tl{x0 - 0.5f, y0 - 0.5f, 0.5f, 1.0f, colour, u0, v0, u0, v0};
    const QuadVertex br{x1 - 0.5f, y1 - 0.5f, 0.5f, 1.0f, colour, u1, v1, u1, v1};
    const QuadVertex tr{x1 - 0.5f, y0 - 0.5f, 0.5f, 1.0f, colour, u1, v0, u1, v0};
    // Two triangles, bl-tl-br and tr-br-tl; their winding differs, which does not matter while
    // culling is off.
    v[0] = bl;
    v[1] = tl;
    v[2] = br;
    v[3] = tr;
    v[4] = br;
    v[5] = tl;
  }

  // Writes the quads at vertex 0 and draws them in one call.
  Status DrawQuads(const std::vector<QuadVertex>& vertices) {
    uint8_t* p = nullptr;
    const auto bytes = static_cast<uint32_t>(vertices.size() * sizeof(QuadVertex));
    // kLockDiscard is used since the whole range is rewritten. A failed lock returns kFail before
    // anything is drawn.
    if (Failed(buffer_->Lock(0, bytes, &p, kLockDiscard))) return kFail;
    std::memcpy(p, vertices.data(), bytes);
    buffer_->Unlock();
    device_->SetVertexShader(kQuadFvf);
    device_->SetStreamSource(0, buffer_, sizeof(QuadVertex));
    // The count is triangles: one quad of six vertices is two.
    return device_->DrawPrimitive(kPrimTriangleList, 0, static_cast<uint32_t>(vertices.size() / 3));
  }

  Status DrawQuad(float x0, float y0, float x1, float y1, uint32_t colour, float u0 = 0.0f, float v0 = 0.0f,
                  float u1 = 1.0f, float v1 = 1.0f) {
    std::vector<QuadVertex> v(6);
    Quad(v.data(), x0, y0, x1, y1, colour, u0, v0, u1, v1);
    return DrawQuads(v);
  }

  // A managed texture of the given texels.
  DeviceTexture* MakeTexture(uint32_t width, uint32_t height, const std::vector<uint32_t>& texels,
                             int32_t format = kFmtA8R8G8B8) {
    DeviceTexture* t = nullptr;
    EXPECT_EQ(device_->CreateTexture(width, height, 1, 0, format, kPoolManaged, &t), kOk);
    // EXPECT failures here do not stop the test, so null is returned for the caller to check when
    // creation failed.
    if (!t) return nullptr;
    Surface* level = nullptr;
    EXPECT_EQ(t->GetSurfaceLevel(0, &level), kOk);
    EXPECT_EQ(level->WritePixels(Rect{0, 0, int32_t(width), int32_t(height)}, texels.data()), kOk);
    // Only the level surface object is freed; the texels stay in the texture that is returned.
    delete level;
    return t;
  }

  Image Read() {
    Image image;
    EXPECT_EQ(device_->ReadBackBuffer(&image.pixels, &image.width, &image.height), kOk);
    // Checks that the device's width and height agree with the number of pixels it gave.
    EXPECT_EQ(image.pixels.size(), size_t{image.width} * image.height);
    return image;
  }

  // An ASSERT inside this void helper returns only from the helper, not from the test.
  void ClearTo(uint32_t colour) { ASSERT_EQ(device_->Clear(0, nullptr, kClearTarget, colour, 1.0f, 0), kOk); }

  Window* window_ = nullptr;
  std::unique_ptr<GraphicsSystem> system_;
  std::unique_ptr<GraphicsDevice> device_;
  VertexBuffer* buffer_ = nullptr;
  // What SetUp makes besides the device: set in a test's constructor.
  bool withDepthBuffer_ = false;
  bool withVertexBuffer_ = true;
};

}  // namespace plat::testing
