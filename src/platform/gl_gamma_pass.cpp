/*
 * Presents the game's back buffer in the window: FitPicture places the picture in the drawable,
 * any bars around it are cleared to black and each colour channel goes through a 256-entry 16-bit
 * gamma ramp held in an integer texture. Init must run before Draw; SetRamp only fills the CPU
 * copy and marks it dirty, and Draw uploads it when needed. When the ramp maps every level to
 * itself and the scale is whole, Draw uses a framebuffer blit instead of the shader. SavedState
 * records the bindings and switches Draw changes and puts them back before it returns.
 */
#include "platform/gl_gamma_pass.h"
#include "platform/gl_program.h"
#include "platform/picture_fit.h"

namespace plat::gl {
namespace {

// Texture units of the pass, above the two stages the game draws with, so
// presenting never disturbs what the drawing code has bound.
constexpr GLint kSourceUnit = 14;
// Units 14 and 15 sit above the units the game's drawing code uses, as the comment above states.
constexpr GLint kRampUnit = 15;

// One triangle that covers the whole target: (0,0), (2,0), (0,2) in uv.
constexpr const char* kGammaVertexSource = R"(#version 330 core
out vec2 uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The window's bottom row shows the back buffer's last row.
constexpr const char* kGammaFragmentSource = R"(#version 330 core
in vec2 uv;
uniform sampler2D source;
uniform usampler2D ramp;
out vec4 colour;
void main() {
  vec4 c = texture(source, vec2(uv.x, 1.0 - uv.y));
  ivec3 level = ivec3(clamp(c.rgb * 255.0 + 0.5, 0.0, 255.0));
  uint r = texelFetch(ramp, ivec2(level.r, 0), 0).r;
  uint g = texelFetch(ramp, ivec2(level.g, 0), 0).g;
  uint b = texelFetch(ramp, ivec2(level.b, 0), 0).b;
  colour = vec4(vec3(uvec3(r, g, b) >> 8u) / 255.0, 1.0);
}
)";

// The GL state the pass changes and gives back.
struct SavedState {
  // The zeros and GL_FALSE values are overwritten by Save before Restore uses them.
  GLint program = 0, vertexArray = 0, activeTexture = 0;
  GLint sourceUnitTexture = 0, rampUnitTexture = 0;
  GLboolean blend = GL_FALSE, depthTest = GL_FALSE, stencilTest = GL_FALSE, cullFace = GL_FALSE;
  GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};

  void Save() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    // Save has to switch the active unit to query each unit's binding, which is why the active
    // unit itself is read first.
    glActiveTexture(GL_TEXTURE0 + kSourceUnit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &sourceUnitTexture);
    glActiveTexture(GL_TEXTURE0 + kRampUnit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &rampUnitTexture);
    blend = glIsEnabled(GL_BLEND);
    depthTest = glIsEnabled(GL_DEPTH_TEST);
    stencilTest = glIsEnabled(GL_STENCIL_TEST);
    cullFace = glIsEnabled(GL_CULL_FACE);
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
  }

  static void Toggle(GLenum cap, GLboolean on) {
    if (on)
      glEnable(cap);
    else
      glDisable(cap);
  }

  void Restore() const {
    glActiveTexture(GL_TEXTURE0 + kSourceUnit);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(sourceUnitTexture));
    glActiveTexture(GL_TEXTURE0 + kRampUnit);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(rampUnitTexture));
    // The active unit is set last because rebinding the two units changes it.
    glActiveTexture(static_cast<GLenum>(activeTexture));
    glUseProgram(static_cast<GLuint>(program));
    glBindVertexArray(static_cast<GLuint>(vertexArray));
    Toggle(GL_BLEND, blend);
    Toggle(GL_DEPTH_TEST, depthTest);
    Toggle(GL_STENCIL_TEST, stencilTest);
    Toggle(GL_CULL_FACE, cullFace);
    glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
  }
};

}  // namespace

// Returns false if linking fails or if any GL call leaves an error. The vertex array stays empty
// because the vertex shader builds its triangle from gl_VertexID. The ramp texture gets storage
// for 256 × 1 RGB16UI texels, and the unit 15 binding is put back afterwards.
bool GammaPass::Init() {
  program_ = LinkProgram(kGammaVertexSource, kGammaFragmentSource);
  if (!program_) return false;
  sourceLocation_ = glGetUniformLocation(program_, "source");
  rampLocation_ = glGetUniformLocation(program_, "ramp");
  glGenVertexArrays(1, &vertexArray_);
  glGenTextures(1, &rampTexture_);

  GLint previousActive = 0, previousTexture = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &previousActive);
  glActiveTexture(GL_TEXTURE0 + kRampUnit);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
  glBindTexture(GL_TEXTURE_2D, rampTexture_);
  // Integer textures are only complete with nearest filtering.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // Only storage is allocated here; the texels arrive through UploadRamp on the first Draw, since
  // SetRamp marks them dirty.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16UI, 256, 1, 0, GL_RGB_INTEGER, GL_UNSIGNED_SHORT, nullptr);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
  glActiveTexture(static_cast<GLenum>(previousActive));

  GammaRamp identity;
  for (int i = 0; i < 256; ++i) {
    // Multiplying by 257 spreads 0 to 255 over the full 16-bit range: 255 × 257 = 65535, and 1
    // becomes 257, whose high byte is 1.
    const auto v = static_cast<uint16_t>(i * 257);
    identity.red[i] = identity.green[i] = identity.blue[i] = v;
  }
  SetRamp(identity);
  return glGetError() == GL_NO_ERROR;
}

// Only nonzero names are deleted, and each is then zeroed, so a second call deletes nothing.
void GammaPass::Release() {
  if (rampTexture_) glDeleteTextures(1, &rampTexture_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (program_) glDeleteProgram(program_);
  rampTexture_ = vertexArray_ = program_ = 0;
}

void GammaPass::SetRamp(const GammaRamp& ramp) {
  identity_ = true;
  for (int i = 0; i < 256; ++i) {
    const auto level = static_cast<uint16_t>(i);
    // The shader keeps only the high byte of each entry, so a ramp counts as identity when every
    // high byte equals its index: red[10] may be anything from 2560 to 2815.
    identity_ = identity_ && (ramp.red[i] >> 8) == level && (ramp.green[i] >> 8) == level && (ramp.blue[i] >> 8) == level;
    // The texels are interleaved RGB, three unsigned shorts to each of the 256 levels.
    rampTexels_[i * 3 + 0] = ramp.red[i];
    rampTexels_[i * 3 + 1] = ramp.green[i];
    rampTexels_[i * 3 + 2] = ramp.blue[i];
  }
  rampDirty_ = true;
}

// Writes to whatever texture is bound on the active unit, so Draw binds the ramp texture first. An
// alignment of 2 matches the unsigned-short rows, and 4 is restored afterwards.
void GammaPass::UploadRamp() {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGB_INTEGER, GL_UNSIGNED_SHORT, rampTexels_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  rampDirty_ = false;
}

void GammaPass::Draw(const BackBuffer& source, int drawableWidth, int drawableHeight) {
  // Draw does nothing if Init failed or the drawable has no area.
  if (!program_ || drawableWidth <= 0 || drawableHeight <= 0) return;
  const uint32_t sourceWidth = source.width, sourceHeight = source.height;
  SavedState saved;
  saved.Save();

  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const PictureFit fit = FitPicture(static_cast<int32_t>(sourceWidth), static_cast<int32_t>(sourceHeight),
                                    drawableWidth, drawableHeight);
  // When the fit does not fill the drawable, the whole drawable is cleared to black for the bars,
  // and the caller's clear colour is put back.
  if (fit.width != drawableWidth || fit.height != drawableHeight) {
    glViewport(0, 0, drawableWidth, drawableHeight);
    GLfloat previousClear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previousClear);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(previousClear[0], previousClear[1], previousClear[2], previousClear[3]);
  }
  // The blit path returns here, restoring the same saved state.
  if (identity_ && fit.WholeScale()) {
    Blit(source, fit, drawableHeight);
    saved.Restore();
    return;
  }
  // GL counts rows from the bottom; the fit's top bar is as tall as its bottom one, give or take a pixel.
  glViewport(fit.left, drawableHeight - fit.top - fit.height, fit.width, fit.height);
  // A whole-number scale samples nearest to keep pixels sharp; any other scale filters linearly.
  const GLint filter = fit.WholeScale() ? GL_NEAREST : GL_LINEAR;
  glActiveTexture(GL_TEXTURE0 + kSourceUnit);
  glBindTexture(GL_TEXTURE_2D, source.colour);
  // These filters are set on the source texture itself and stay on it after Draw.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glActiveTexture(GL_TEXTURE0 + kRampUnit);
  glBindTexture(GL_TEXTURE_2D, rampTexture_);
  if (rampDirty_) UploadRamp();

  glUseProgram(program_);
  // The samplers take the unit numbers, not the texture names.
  glUniform1i(sourceLocation_, kSourceUnit);
  glUniform1i(rampLocation_, kRampUnit);
  glBindVertexArray(vertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);

  saved.Restore();
}

// The identity ramp at a whole-number scale changes no pixel, so a blit
// turned upright shows the same picture: on a software renderer the ramp's
// three lookups a pixel took a third of every frame.
void GammaPass::Blit(const BackBuffer& source, const PictureFit& fit, int drawableHeight) {
  // Copies from the source's framebuffer into the window's and puts the read binding back.
  GLint readFramebuffer = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer);
  const auto w = static_cast<GLint>(source.width), h = static_cast<GLint>(source.height);
  // With top 40 in a drawable 1080 high, the destination runs from row 1040 down to 40; giving y0
  // above y1 turns the picture upright.
  const GLint top = drawableHeight - fit.top;  // GL row above the picture's top row
  glBlitFramebuffer(0, 0, w, h, fit.left, top, fit.left + fit.width, top - fit.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
  // A negative value means the window's alpha depth is not known yet; it is queried once, and a
  // query error counts as 1 so the alpha gets cleared.
  if (windowAlpha_ < 0) {
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                          &bits);
    windowAlpha_ = glGetError() == GL_NO_ERROR ? bits : 1;
  }
  // A window with no alpha bits needs no alpha cleared.
  if (windowAlpha_ == 0) return;
  // The back buffer's alpha is not shown: the window's stays opaque, as the
  // ramp's pass writes it.
  GLfloat previousClear[4] = {};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, previousClear);
  // Only alpha is written, across the whole drawable because the scissor test is off; Draw's
  // Restore puts the caller's colour mask back.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(previousClear[0], previousClear[1], previousClear[2], previousClear[3]);
}

}  // namespace plat::gl
