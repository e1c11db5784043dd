/*
 * Makes OpenGL textures and back-buffer surfaces for the device and moves pixels in and out of
 * them. A TextureImage held by shared_ptr carries the GL name and the description; the GlTexture
 * and every LevelSurface taken from it share that image, so the GL texture is deleted when its
 * last holder goes, and only while the link can still make its context current. Each transfer
 * makes the link's context current, drains old GL errors, binds on a unit of its own and returns
 * kFail if GL raised an error. The back-buffer surface reads from the link's framebuffer and
 * writes into its colour texture. ImageOf gives back a texture's image only for textures whose
 * owner is the same link.
 */
#include "platform/gl_texture.h"

#include <memory>
#include <new>
#include <vector>

#include "platform/fpenv.h"
#include "platform/pixel_formats.h"
#include "platform/sdl_window_internal.h"

namespace plat::gl {
namespace {

// Uploads and reads go through a unit of their own, so that they never
// disturb what the drawing stages have bound.
constexpr GLint kTransferUnit = 12;

// Refuses negative corners and empty or inverted rectangles; right and bottom are exclusive. The
// 64-bit compare avoids mixing signed and unsigned. For a 64 x 48 image, {0, 0, 64, 48} fits and
// {0, 0, 65, 48} does not.
bool FitsIn(const Rect& r, uint32_t width, uint32_t height) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && int64_t{r.right} <= int64_t{width} &&
         int64_t{r.bottom} <= int64_t{height};
}

// Drains every queued error, so the check after a transfer sees only errors that the transfer
// raised.
void ClearErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

void BindForTransfer(GLuint name) {
  glActiveTexture(GL_TEXTURE0 + kTransferUnit);
  glBindTexture(GL_TEXTURE_2D, name);
  // 32-bit texels keep each row on a 4-byte boundary, so with this alignment rows are packed with
  // no gaps.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

SurfaceDesc DescOf(const TextureImage& image) {
  SurfaceDesc desc;
  desc.format = image.format;
  desc.type = kResourceSurface;
  desc.usage = image.usage;
  desc.pool = image.pool;
  desc.width = image.width;
  desc.height = image.height;
  desc.size = image.width * image.height * FormatBytesPerPixel(image.format);
  return desc;
}

class LevelSurface final : public Surface {
 public:
  explicit LevelSurface(std::shared_ptr<TextureImage> image) : image_(std::move(image)) {}

  Status GetDesc(SurfaceDesc* desc) override {
    if (!desc) return kInvalidArg;
    *desc = DescOf(*image_);
    return kOk;
  }

  Status ReadPixels(const Rect& rect, uint32_t* argb) override {
    if (!argb || !FitsIn(rect, image_->width, image_->height)) return kInvalidArg;
    // MakeCurrent gives null once the device or the window is gone, and any read then fails.
    if (!image_->link->MakeCurrent()) return kFail;
    NearestRoundingScope nearest;
    const auto w = static_cast<GLsizei>(rect.right - rect.left), h = static_cast<GLsizei>(rect.bottom - rect.top);
    ClearErrors();
    BindForTransfer(image_->name);
    // A driver that reads a part of a texture is asked for just the part:
    // a small cell of a large sheet costs no copy of the whole sheet.
    if (image_->link->readsTexturePart) {
      // The byte limit is the size of the caller's rectangle: a 16 x 8 cell is 16 * 8 * 4 = 512
      // bytes.
      glGetTextureSubImage(image_->name, 0, rect.left, rect.top, 0, w, h, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                           static_cast<GLsizei>(size_t(w) * size_t(h) * sizeof(uint32_t)), argb);
      return glGetError() == GL_NO_ERROR ? kOk : kFail;
    }
    // Without a partial read, the whole level is read into a temporary buffer and the rectangle is
    // copied out row by row. For the rect (2, 1)-(4, 3) the copy takes all[w+2], all[w+3],
    // all[2w+2] and all[2w+3], packed two wide.
    std::vector<uint32_t> all(size_t{image_->width} * image_->height);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, all.data());
    if (glGetError() != GL_NO_ERROR) return kFail;
    for (int32_t y = rect.top; y < rect.bottom; ++y)
      for (int32_t x = rect.left; x < rect.right; ++x) *argb++ = all[size_t(y) * image_->width + size_t(x)];
    return kOk;
  }

  Status WritePixels(const Rect& rect, const uint32_t* argb) override {
    if (!argb || !FitsIn(rect, image_->width, image_->height)) return kInvalidArg;
    if (!image_->link->MakeCurrent()) return kFail;
    NearestRoundingScope nearest;
    // The number of pixels in the rectangle, and the number that the caller's array must hold.
    const size_t count = size_t(rect.right - rect.left) * size_t(rect.bottom - rect.top);
    // A full-colour texture keeps every pixel as it comes; another format
    // keeps what its bits hold, written into a buffer that is not cleared
    // first as every pixel is written.
    std::unique_ptr<uint32_t[]> kept;
    const uint32_t* pixels = argb;
    if (image_->format != kFmtA8R8G8B8) {
      kept = std::make_unique_for_overwrite<uint32_t[]>(count);
      for (size_t i = 0; i < count; ++i) kept[i] = QuantiseToFormat(argb[i], image_->format);
      pixels = kept.get();
    }
    ClearErrors();
    BindForTransfer(image_->name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    return glGetError() == GL_NO_ERROR ? kOk : kFail;
  }

 private:
  std::shared_ptr<TextureImage> image_;
};

class GlTexture final : public DeviceTexture {
 public:
  // The base is given the link pointer; ImageOf compares it through owner() before it casts back.
  explicit GlTexture(std::shared_ptr<TextureImage> image) : DeviceTexture(image->link.get()), image_(std::move(image)) {}

  // Every texture has a single level; GetLevelDesc and GetSurfaceLevel refuse any level other than
  // 0.
  uint32_t GetLevelCount() override { return 1; }

  Status GetLevelDesc(uint32_t level, SurfaceDesc* desc) override {
    if (!desc || level != 0) return kInvalidArg;
    *desc = DescOf(*image_);
    return kOk;
  }

  Status GetSurfaceLevel(uint32_t level, Surface** surface) override {
    if (!surface) return kInvalidArg;
    *surface = nullptr;
    // The output is set to null before the level is checked, so a refused call never leaves an old
    // pointer in it.
    if (level != 0) return kInvalidArg;
    *surface = new (std::nothrow) LevelSurface(image_);
    return *surface ? kOk : kFail;
  }

  // Lost when it is in the default pool and was made before the latest reset.
  bool IsLost() override { return image_->lost(); }

  const std::shared_ptr<TextureImage>& image() const { return image_; }

 private:
  std::shared_ptr<TextureImage> image_;
};

class BackBufferSurface final : public Surface {
 public:
  explicit BackBufferSurface(std::shared_ptr<DeviceLink> link) : link_(std::move(link)) {}

  // Built from the link on every call, so after a reset it reports the new back buffer's size and
  // format.
  Status GetDesc(SurfaceDesc* desc) override {
    if (!desc) return kInvalidArg;
    *desc = SurfaceDesc{};
    desc->format = link_->backBufferFormat;
    desc->type = kResourceSurface;
    desc->usage = kUsageRenderTarget;
    desc->pool = kPoolDefault;
    desc->width = link_->backBuffer.width;
    desc->height = link_->backBuffer.height;
    desc->size = desc->width * desc->height * FormatBytesPerPixel(desc->format);
    return kOk;
  }

  Status ReadPixels(const Rect& rect, uint32_t* argb) override {
    const BackBuffer& bb = link_->backBuffer;
    if (!argb || !FitsIn(rect, bb.width, bb.height)) return kInvalidArg;
    if (!link_->MakeCurrent()) return kFail;
    NearestRoundingScope nearest;
    ClearErrors();
    // Reads the colour attachment of the back buffer's framebuffer, not the window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, bb.framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Back-buffer rows are GL rows: no turning over.
    glReadPixels(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    return glGetError() == GL_NO_ERROR ? kOk : kFail;
  }

  Status WritePixels(const Rect& rect, const uint32_t* argb) override {
    const BackBuffer& bb = link_->backBuffer;
    if (!argb || !FitsIn(rect, bb.width, bb.height)) return kInvalidArg;
    if (!link_->MakeCurrent()) return kFail;
    NearestRoundingScope nearest;
    ClearErrors();
    // Writes go straight into the back buffer's colour texture on the transfer unit, not through
    // the framebuffer.
    BindForTransfer(bb.colour);
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    return glGetError() == GL_NO_ERROR ? kOk : kFail;
  }

 private:
  std::shared_ptr<DeviceLink> link_;
};

}  // namespace

SDL_Window* DeviceLink::MakeCurrent() {
  if (!alive) return nullptr;
  SDL_Window* sdl = NativeSdlWindow(window);
  if (!sdl) return nullptr;
  // The context is switched only when it or its window differs from the current one, so repeated
  // calls cost nothing. A failed switch gives null.
  if (SDL_GL_GetCurrentContext() != context || SDL_GL_GetCurrentWindow() != sdl) {
    if (SDL_GL_MakeCurrent(sdl, context) != 0) return nullptr;
  }
  return sdl;
}

TextureImage::~TextureImage() {
  // Nothing is deleted when there is no name or the context cannot be made current, so an image
  // that outlives its device frees nothing.
  if (name && link && link->MakeCurrent()) {
    NearestRoundingScope nearest;
    glDeleteTextures(1, &name);
  }
}

// For example, an image made at resets 2 is lost once a reset raises the count to 3; a managed
// texture is never lost.
bool TextureImage::lost() const { return pool == kPoolDefault && madeAtReset != link->resets; }

Status MakeTexture(const std::shared_ptr<DeviceLink>& link, uint32_t width, uint32_t height, uint32_t usage,
                   int32_t format, uint32_t pool, DeviceTexture** texture) {
  auto image = std::make_shared<TextureImage>();
  image->link = link;
  image->width = width;
  image->height = height;
  image->format = format;
  image->usage = usage;
  image->pool = pool;
  image->madeAtReset = link->resets;
  // A new texture is transparent black, as the format keeps it: cleared by
  // the driver where it can, without an image-sized buffer of our own.
  const uint32_t black = QuantiseToFormat(0, format);
  const bool driverClears = link->clearsTextures;
  std::vector<uint32_t> blank;
  // The blank buffer of width * height texels is filled only when the driver cannot clear the
  // texture itself.
  if (!driverClears) blank.assign(size_t{width} * height, black);
  ClearErrors();
  glGenTextures(1, &image->name);
  BindForTransfer(image->name);
  // A single level with a maximum level of 0 makes the texture complete without mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, driverClears ? nullptr : blank.data());
  if (driverClears) glClearTexImage(image->name, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &black);
  // On an error *texture is not written.
  if (glGetError() != GL_NO_ERROR) return kFail;  // the image's destructor frees the name
  *texture = new (std::nothrow) GlTexture(std::move(image));
  return *texture ? kOk : kFail;
}

std::shared_ptr<TextureImage> ImageOf(const std::shared_ptr<DeviceLink>& link, DeviceTexture* texture) {
  // Gives null for a null texture or one made by another device's link; this owner check is what
  // the static_cast below rests on.
  if (!texture || texture->owner() != link.get()) return nullptr;
  return static_cast<GlTexture*>(texture)->image();
}

Surface* MakeBackBufferSurface(const std::shared_ptr<DeviceLink>& link) {
  // Null when the allocation fails.
  return new (std::nothrow) BackBufferSurface(link);
}

}  // namespace plat::gl
