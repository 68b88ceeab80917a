// The OpenGL executor: targets live in GL textures and framebuffer
// objects; shadows stay the truth for everything the CPU writes.
//
// FBO row 0 holds the device's top row, so uploads, locks and read-backs
// never flip.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "core/names.h"
#include "executor/pixels.h"
#include "gl/gl.h"
#include "gl/gl_executor.h"
#include "gl/upload.h"
#include "gl/draw_state.h"
#include "gl/geometry.h"
#include "gl/programs.h"
#include "core/shader.h"
#include "core/state.h"
#include "resources/resources.h"

namespace d3d9lite {

namespace {

// A surface's pixels on the GL side: a texture level, or a renderbuffer
// for depth-stencil surfaces.
struct GlImage {
  GLuint texture = 0;
  GLint level = 0;
  GLuint renderbuffer = 0;
};

bool Is32Bit(D3DFORMAT format) { return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8; }

// Surfaces whose pixels the GL side holds: targets and the levels of
// textures that draws sample.
bool OnGpu(const Surface &surface) {
  return surface.IsRenderTarget() || (surface.parent() && surface.parent()->pool() != D3DPOOL_SYSTEMMEM);
}

class GlExecutor final : public Executor {
 public:
  GlExecutor(std::unique_ptr<GlContext> context, const GlOptions &options,
             std::function<void(const std::string &)> sink)
      : context_(std::move(context)), options_(options), sink_(std::move(sink)) {
    glGenSamplers(4, samplers_);
  }

  ~GlExecutor() override {
    glDeleteSamplers(4, samplers_);
    glDeleteTextures(1, &feedback_copy_);
    glDeleteTextures(1, &full_size_copy_);
    glDeleteFramebuffers(1, &full_size_fbo_);
    glDeleteTextures(1, &staging_);
    glDeleteFramebuffers(1, &staging_fbo_);
    glDeleteTextures(1, &scaled_staging_);
    glDeleteFramebuffers(1, &scaled_staging_fbo_);
    for (auto &entry : fbos_) glDeleteFramebuffers(1, &entry.second);
    for (auto &entry : textures_) glDeleteTextures(1, &entry.second);
    for (auto &entry : surfaces_) {
      glDeleteTextures(1, &entry.second.texture);
      glDeleteRenderbuffers(1, &entry.second.renderbuffer);
    }
  }

  void Note(const std::string &line) override {
    if (sink_) sink_(line);
  }

  void Clear(Surface *target, Surface *depth, const RECT &rect, DWORD flags, D3DCOLOR color, float z,
             DWORD stencil) override {
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) mask |= GL_COLOR_BUFFER_BIT;
    if (depth && (flags & D3DCLEAR_ZBUFFER)) mask |= GL_DEPTH_BUFFER_BIT;
    if (depth && (flags & D3DCLEAR_STENCIL)) mask |= GL_STENCIL_BUFFER_BIT;
    if (!mask) return;
    BindFramebuffer(GL_FRAMEBUFFER, target, depth);
    ClearRect(ScaleRect(rect, ScaleOf(target)), mask, color, z, stencil);
  }

  // Fills reach targets and plain surfaces (which only the CPU holds).
  void Fill(Surface *surface, const RECT &rect, D3DCOLOR color) override {
    if (surface->IsRenderTarget()) {
      BindFramebuffer(GL_FRAMEBUFFER, surface, nullptr);
      ClearRect(ScaleRect(rect, ScaleOf(surface)), GL_COLOR_BUFFER_BIT, color, 0, 0);
      return;
    }
    std::lock_guard<std::mutex> lock(surface->shadow().mutex);
    FillPixels(surface->image(), surface->shadow().bytes, rect, color);
  }

  // Destinations are targets: GL blits into them. Sources GL cannot blit
  // as they read (formats other than 32-bit, plain surfaces) go through
  // a 32-bit staging texture first.
  void Stretch(Surface *source, const RECT &from, Surface *dest, const RECT &to,
               D3DTEXTUREFILTERTYPE filter) override {
    if (source->parent() && source->parent()->TakePending()) Upload(source->parent());
    RECT f = ScaleRect(from, ScaleOf(source));
    if (OnGpu(*source) && Is32Bit(source->desc().Format)) {
      BindFramebuffer(GL_READ_FRAMEBUFFER, source, nullptr);
    } else {
      Stage(*source, from);
      f = RECT{0, 0, from.right - from.left, from.bottom - from.top};
    }
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, dest, nullptr);
    glDisable(GL_SCISSOR_TEST);
    RECT t = ScaleRect(to, ScaleOf(dest));
    glBlitFramebuffer(f.left, f.top, f.right, f.bottom, t.left, t.top, t.right, t.bottom, GL_COLOR_BUFFER_BIT,
                      filter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
  }

  void ReadBack(Surface *surface) override {
    if (!surface->IsRenderTarget() || !Is32Bit(surface->desc().Format)) return;
    if (surface->parent() && surface->parent()->TakePending()) Upload(surface->parent());
    BindFramebuffer(GL_READ_FRAMEBUFFER, surface, nullptr);
    const Image &image = surface->image();
    const Image scaled = Scaled(image, ScaleOf(surface));
    // The GL texture holds whatever alpha the clears and blends left; the
    // device's X8 pixels read as opaque.
    const uint32_t opaque = surface->desc().Format == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0;
    std::lock_guard<std::mutex> lock(surface->shadow().mutex);
    if (scaled.width * 2 == image.width && scaled.height * 2 == image.height) {
      ReadHalfSize(scaled, image, opaque, surface->shadow().bytes.data());
      return;
    }
    if (ScaleOf(surface) != 1.0f) BindFullSizeCopy(image);
    ReadPixels(image.width, image.height, image.pitch, surface->shadow().bytes.data());
    if (!opaque) return;
    for (unsigned y = 0; y < image.height; y++) {
      auto *row = (uint32_t *)(surface->shadow().bytes.data() + y * image.pitch);
      for (unsigned x = 0; x < image.width; x++) row[x] |= opaque;
    }
  }

  void Upload(Texture *texture) override {
    for (unsigned i = 0; i < texture->levels(); i++) UploadLevel(*texture, i);
    if (texture->usage() & D3DUSAGE_AUTOGENMIPMAP) GenerateMips(texture);
  }

  void GenerateMips(Texture *texture) override {
    glBindTexture(GL_TEXTURE_2D, TextureOf(*texture));
    glGenerateMipmap(GL_TEXTURE_2D);
  }

  void Draw(const DrawCall &draw) override {
    const State &s = *draw.state;
    ShaderPort port = s.pixel_shader ? s.pixel_shader->port() : ShaderPort::None;
    std::string error;
    Program *program = programs_.Get(port, s, &error);
    if (!program) {
      Note(Format("%s not drawn: program refused: %s", draw.call, error.c_str()));
      return;
    }
    // A draw that neither tests nor writes depth or stencil leaves the
    // depth-stencil surface out: the software rasteriser then skips its
    // tiles altogether, and the result is the same.
    bool uses_depth = s.render[D3DRS_ZENABLE] != D3DZB_FALSE || s.render[D3DRS_STENCILENABLE];
    Surface *depth = uses_depth ? draw.depth : nullptr;
    BindFramebuffer(GL_FRAMEBUFFER, draw.target, depth);
    glUseProgram(program->name);
    SetUniforms(*program, s);
    BindTextures(draw);
    ApplyOutputState(s, depth != nullptr, ScaleOf(draw.target));
    geometry_->Draw(draw);
  }

  // The back buffer, flipped (GL's window rows run bottom-up) and scaled
  // to fit the window with black bars.
  void Present() override {
    int width = 0, height = 0;
    context_->DrawableSize(&width, &height);
    if (back_buffer_ && width > 0 && height > 0) {
      const Image image = Scaled(back_buffer_->image(), options_.render_scale);
      double scale = std::min((double)width / image.width, (double)height / image.height);
      int w = (int)(image.width * scale), h = (int)(image.height * scale);
      int x = (width - w) / 2, y = (height - h) / 2;
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glDisable(GL_SCISSOR_TEST);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      BindFramebuffer(GL_READ_FRAMEBUFFER, back_buffer_, nullptr);
      glBlitFramebuffer(0, 0, (GLint)image.width, (GLint)image.height, x, y + h, x + w, y, GL_COLOR_BUFFER_BIT,
                        GL_LINEAR);
    }
    context_->Swap();
    ExitIfLost();
  }

  void Destroyed(unsigned id) override {
    geometry_->Forget(id);
    auto found = textures_.find(id);
    if (found != textures_.end()) {
      ForgetFramebuffersOf(found->second, 0);
      glDeleteTextures(1, &found->second);
      textures_.erase(found);
    }
    for (auto it = surfaces_.lower_bound({id, 0.0f}); it != surfaces_.end() && it->first.first == id;) {
      ForgetFramebuffersOf(it->second.texture, it->second.renderbuffer);
      glDeleteTextures(1, &it->second.texture);
      glDeleteRenderbuffers(1, &it->second.renderbuffer);
      it = surfaces_.erase(it);
    }
  }

 private:
  // A GL texture with storage for `levels` levels of `format`, sampled as
  // the device's format reads.
  static GLuint MakeTexture(D3DFORMAT format, const Image *levels, unsigned count) {
    const GlFormat &gl = *GlFormatOf(format);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    for (unsigned i = 0; i < count; i++)
      glTexImage2D(GL_TEXTURE_2D, (GLint)i, gl.internal_format, (GLsizei)levels[i].width, (GLsizei)levels[i].height,
                   0, gl.format, gl.type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, (GLint)count - 1);
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, gl.swizzle);
    return name;
  }

  GLuint TextureOf(Texture &texture) {
    GLuint &name = textures_[texture.id()];
    if (name) return name;
    std::vector<Image> levels;
    for (unsigned i = 0; i < texture.levels(); i++)
      levels.push_back(Scaled(texture.level(i).image(), ScaleOfTexture(texture)));
    name = MakeTexture(texture.format(), levels.data(), texture.levels());
    return name;
  }

  // The back buffer and the textures drawn into are drawn at the render
  // scale, and so are depth surfaces while they are drawn with them: such
  // a depth surface has a storage of each size. Draws sample a texture
  // by its own coordinates, so its storage's size shows nowhere else.
  float ScaleOf(const Surface *target) const {
    if (!target) return 1.0f;
    if (target->parent()) return ScaleOfTexture(*target->parent());
    return target->kind() == SurfaceKind::BackBuffer ? options_.render_scale : 1.0f;
  }

  float ScaleOfTexture(const Texture &texture) const {
    return (texture.usage() & D3DUSAGE_RENDERTARGET) ? options_.render_scale : 1.0f;
  }

  static Image Scaled(const Image &image, float scale) {
    Image out = image;
    out.width = std::max(1u, (unsigned)std::ceil(image.width * scale));
    out.height = std::max(1u, (unsigned)std::ceil(image.height * scale));
    return out;
  }

  GlImage ImageOf(Surface &surface, float scale) {
    if (surface.parent()) return GlImage{TextureOf(*surface.parent()), (GLint)surface.level(), 0};
    GlImage &image = surfaces_[{surface.id(), scale}];
    if (image.texture || image.renderbuffer) return image;
    if (surface.kind() == SurfaceKind::BackBuffer) back_buffer_ = &surface;
    const Image layout = Scaled(surface.image(), scale);
    if (surface.desc().Usage & D3DUSAGE_DEPTHSTENCIL) {
      glGenRenderbuffers(1, &image.renderbuffer);
      glBindRenderbuffer(GL_RENDERBUFFER, image.renderbuffer);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, (GLsizei)layout.width, (GLsizei)layout.height);
      return image;
    }
    image.texture = MakeTexture(surface.desc().Format, &layout, 1);
    return image;
  }

  // Textures only draws read, in a format GL holds as the device lays
  // it out, keep no CPU copy once GL has theirs.
  static bool Droppable(const Texture &texture) {
    return texture.pool() == D3DPOOL_DEFAULT &&
           !(texture.usage() & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC | D3DUSAGE_AUTOGENMIPMAP)) &&
           !GlFormatOf(texture.format())->converted;
  }

  // Upload and drop happen under one hold of the shadow's mutex, so that
  // a picture replaced meanwhile by another thread is never dropped
  // unseen: it marks the texture pending again.
  void UploadLevel(Texture &texture, unsigned level) {
    if (ScaleOfTexture(texture) != 1.0f) {
      UploadScaledLevel(texture, level);
      return;
    }
    const GlFormat &gl = *GlFormatOf(texture.format());
    glBindTexture(GL_TEXTURE_2D, TextureOf(texture));
    Surface &surface = texture.level(level);
    const Image &image = surface.image();
    Shadow &shadow = surface.shadow();
    std::lock_guard<std::mutex> lock(shadow.mutex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (shadow.dropped || !shadow.patches.empty()) {
      for (const Patch &patch : shadow.patches) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, (GLint)(patch.pitch / gl.bytes));
        glTexSubImage2D(GL_TEXTURE_2D, (GLint)level, patch.rect.left, patch.rect.top,
                        patch.rect.right - patch.rect.left, patch.rect.bottom - patch.rect.top, gl.format, gl.type,
                        patch.rows.data());
      }
      shadow.patches.clear();
    } else if (IsPart(shadow.written, image) && !gl.converted) {
      UploadPart(level, image, shadow, gl);
    } else if (!IsEmpty(shadow.written)) {
      std::vector<uint8_t> converted;
      if (gl.converted) converted = ConvertForUpload(image, shadow.bytes.data(), shadow.bytes.size());
      glPixelStorei(GL_UNPACK_ROW_LENGTH, gl.converted ? 0 : (GLint)(image.pitch / gl.bytes));
      glTexSubImage2D(GL_TEXTURE_2D, (GLint)level, 0, 0, (GLsizei)image.width, (GLsizei)image.height, gl.format,
                      gl.type, gl.converted ? converted.data() : shadow.bytes.data());
      if (Droppable(texture)) {
        std::vector<uint8_t>().swap(shadow.bytes);
        shadow.dropped = true;
      }
    }
    shadow.written = RECT{};
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }

  static bool IsEmpty(const RECT &rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

  static bool IsPart(const RECT &rect, const Image &image) {
    return !IsEmpty(rect) && (rect.left > 0 || rect.top > 0 || (unsigned)rect.right < image.width ||
                              (unsigned)rect.bottom < image.height);
  }

  // Only the rectangle the CPU wrote goes up: a glyph added to a large
  // atlas costs its own rows, not the atlas's.
  static void UploadPart(unsigned level, const Image &image, const Shadow &shadow, const GlFormat &gl) {
    const RECT &r = shadow.written;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, (GLint)(image.pitch / gl.bytes));
    glTexSubImage2D(GL_TEXTURE_2D, (GLint)level, r.left, r.top, r.right - r.left, r.bottom - r.top, gl.format,
                    gl.type, shadow.bytes.data() + (size_t)r.top * image.pitch + (size_t)r.left * gl.bytes);
  }

  // A scaled level takes the CPU's pixels at full size in the staging
  // texture, blitted down into it.
  void UploadScaledLevel(Texture &texture, unsigned level) {
    Surface &surface = texture.level(level);
    const Image &image = surface.image();
    Shadow &shadow = surface.shadow();
    std::lock_guard<std::mutex> lock(shadow.mutex);
    if (shadow.patches.empty())
      BlitDown(surface, RECT{0, 0, (LONG)image.width, (LONG)image.height}, image.pitch, shadow.bytes.data());
    for (const Patch &patch : shadow.patches) BlitDown(surface, patch.rect, patch.pitch, patch.rows.data());
    shadow.patches.clear();
  }

  void BlitDown(Surface &surface, const RECT &rect, size_t pitch, const uint8_t *rows) {
    const GlFormat &gl = *GlFormatOf(surface.desc().Format);
    const unsigned w = (unsigned)(rect.right - rect.left), h = (unsigned)(rect.bottom - rect.top);
    const Image part = MakeImage(*surface.image().info, w, h);
    std::vector<uint8_t> converted;
    if (gl.converted) {
      Image laid_out = part;
      laid_out.pitch = pitch;
      converted = ConvertForUpload(laid_out, rows, laid_out.Size());
      rows = converted.data();
    }
    glDeleteTextures(1, &scaled_staging_);
    scaled_staging_ = MakeTexture(surface.desc().Format, &part, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, gl.converted ? 0 : (GLint)(pitch / gl.bytes));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, (GLsizei)w, (GLsizei)h, gl.format, gl.type, rows);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (!scaled_staging_fbo_) glGenFramebuffers(1, &scaled_staging_fbo_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled_staging_fbo_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scaled_staging_, 0);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, &surface, nullptr);
    glDisable(GL_SCISSOR_TEST);
    const RECT to = ScaleRect(rect, ScaleOf(&surface));
    glBlitFramebuffer(0, 0, (GLint)w, (GLint)h, to.left, to.top, to.right, to.bottom, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }

  // The level's pixels back from GL, patches included.
  void RestoreShadow(Surface &surface) {
    UploadLevel(*surface.parent(), surface.level());
    std::lock_guard<std::mutex> lock(surface.shadow().mutex);
    if (!surface.shadow().dropped) return;
    const GlFormat &gl = *GlFormatOf(surface.desc().Format);
    const Image &image = surface.image();
    surface.shadow().bytes.resize(image.Size());
    glBindTexture(GL_TEXTURE_2D, TextureOf(*surface.parent()));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, (GLint)(image.pitch / gl.bytes));
    glGetTexImage(GL_TEXTURE_2D, (GLint)surface.level(), gl.format, gl.type, surface.shadow().bytes.data());
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    surface.shadow().dropped = false;
  }

  void DropShadow(Surface &surface) {
    std::lock_guard<std::mutex> lock(surface.shadow().mutex);
    if (!Droppable(*surface.parent()) || surface.shadow().dropped) return;
    std::vector<uint8_t>().swap(surface.shadow().bytes);
    surface.shadow().dropped = true;
  }

  // Framebuffers are cached per (colour, depth) pair.
  void BindFramebuffer(GLenum binding, Surface *colour, Surface *depth) {
    float scale = ScaleOf(colour);
    GlImage c = colour ? ImageOf(*colour, scale) : GlImage{};
    GlImage d = depth ? ImageOf(*depth, scale) : GlImage{};
    auto key = std::make_tuple(c.texture, c.level, d.renderbuffer);
    GLuint &fbo = fbos_[key];
    if (!fbo) glGenFramebuffers(1, &fbo);
    glBindFramebuffer(binding, fbo);
    if (!attached_.insert(fbo).second) return;
    // Attach through the same binding only: a blit has the other one set.
    if (c.texture) glFramebufferTexture2D(binding, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.texture, c.level);
    if (d.renderbuffer) glFramebufferRenderbuffer(binding, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d.renderbuffer);
  }

  // Framebuffers with the colour texture or the depth renderbuffer (0
  // matches neither).
  void ForgetFramebuffersOf(GLuint texture, GLuint renderbuffer) {
    for (auto it = fbos_.begin(); it != fbos_.end();) {
      bool colour = texture && std::get<0>(it->first) == texture;
      bool depth = renderbuffer && std::get<2>(it->first) == renderbuffer;
      if (colour || depth) {
        glDeleteFramebuffers(1, &it->second);
        attached_.erase(it->second);
        it = fbos_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Uniforms go up when any of them changed since this program last drew.
  void SetUniforms(Program &program, const State &s) {
    ProgramUniforms u;
    VertexPath path = (s.fvf & D3DFVF_XYZRHW) ? VertexPath::Pretransformed
                      : s.vertex_shader       ? VertexPath::Vertex2D
                                              : VertexPath::FixedFunction;
    u.mode = (GLint)path;
    memcpy(u.vs, s.vs_constants[0].data(), sizeof u.vs);
    D3DMATRIX mvp = Multiply(Multiply(s.transforms[0], s.transforms[1]), s.transforms[2]);
    memcpy(u.mvp, &mvp._11, sizeof u.mvp);
    const D3DVIEWPORT9 &v = s.viewport;
    const float viewport[4] = {(float)v.X, (float)v.Y, (float)v.Width, (float)v.Height};
    memcpy(u.viewport, viewport, sizeof viewport);
    memcpy(u.c, s.ps_constants[0].data(), sizeof u.c);
    D3DCOLOR f = s.render[D3DRS_TEXTUREFACTOR];
    const float tfactor[4] = {((f >> 16) & 0xFF) / 255.0f, ((f >> 8) & 0xFF) / 255.0f, (f & 0xFF) / 255.0f,
                              (f >> 24) / 255.0f};
    memcpy(u.tfactor, tfactor, sizeof tfactor);
    u.alpha[0] = s.render[D3DRS_ALPHATESTENABLE] ? (GLint)s.render[D3DRS_ALPHAFUNC] : 0;
    u.alpha[1] = (GLint)(s.render[D3DRS_ALPHAREF] & 0xFF);
    if (program.applied && memcmp(&*program.applied, &u, sizeof u) == 0) return;
    program.applied = u;
    glUniform1i(program.mode, u.mode);
    glUniform4fv(program.vs, 5, u.vs);
    glUniformMatrix4fv(program.mvp, 1, GL_FALSE, u.mvp);
    glUniform4fv(program.viewport, 1, u.viewport);
    glUniform4fv(program.c, 8, u.c);
    glUniform4fv(program.tfactor, 1, u.tfactor);
    glUniform2iv(program.alpha, 1, u.alpha);
  }

  static D3DMATRIX Multiply(const D3DMATRIX &a, const D3DMATRIX &b) {
    D3DMATRIX out{};
    const float *x = &a._11, *y = &b._11;
    float *o = &out._11;
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++)
        for (int k = 0; k < 4; k++) o[i * 4 + j] += x[i * 4 + k] * y[k * 4 + j];
    return out;
  }

  // A texture that is also the bound target is sampled from a copy taken
  // before the draw: GL leaves reading and writing one image undefined.
  // Sampler objects are the executor's own: their parameters change only
  // when the stage's states did.
  void BindTextures(const DrawCall &draw) {
    const State &s = *draw.state;
    for (unsigned i = 0; i < 4; i++) {
      unsigned unit = kProgramSamplers[i];
      Texture *texture = s.textures[unit];
      glActiveTexture(GL_TEXTURE0 + unit);
      GLuint name = 0;
      if (texture) name = texture == draw.target->parent() ? CopyOfTarget(*draw.target) : TextureOf(*texture);
      glBindTexture(GL_TEXTURE_2D, name);
      glBindSampler(unit, samplers_[i]);
      if (applied_samplers_[i] == s.sampler[unit]) continue;
      ApplySampler(s, unit, samplers_[i], options_.anisotropy);
      applied_samplers_[i] = s.sampler[unit];
    }
  }

  GLuint CopyOfTarget(Surface &target) {
    if (!feedback_noted_) {
      Note(Format("Draw samples its own target %s: sampling a copy", target.Name().c_str()));
      feedback_noted_ = true;
    }
    const Image image = Scaled(target.image(), ScaleOf(&target));
    if (!feedback_copy_ || feedback_width_ != image.width || feedback_height_ != image.height) {
      glDeleteTextures(1, &feedback_copy_);
      feedback_copy_ = MakeTexture(target.desc().Format, &image, 1);
      feedback_width_ = image.width;
      feedback_height_ = image.height;
    }
    glBindTexture(GL_TEXTURE_2D, feedback_copy_);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, (GLsizei)image.width, (GLsizei)image.height);
    return feedback_copy_;
  }

  // The game's device is never lost: after a reset nothing it made is
  // left to draw with, so the process ends, saying why.
  void ExitIfLost() {
    if (!context_->Lost()) return;
    const char *line = "GL context lost: the device cannot go on";
    Note(line);
    std::fprintf(stderr, "%s\n", line);
    std::abort();
  }

  // `rect` of the source as A8R8G8B8 in the staging texture, bound for
  // reading at its top-left.
  void Stage(Surface &source, const RECT &rect) {
    if (source.IsRenderTarget()) ReadBack(&source);
    if (source.parent()) RestoreShadow(source);
    unsigned w = (unsigned)(rect.right - rect.left), h = (unsigned)(rect.bottom - rect.top);
    Image argb = MakeImage(*FindFormat(D3DFMT_A8R8G8B8), w, h);
    std::vector<uint8_t> bytes(argb.Size());
    {
      std::lock_guard<std::mutex> lock(source.shadow().mutex);
      StretchPixels(source.image(), source.shadow().bytes, rect, argb, bytes, RECT{0, 0, (LONG)w, (LONG)h},
                    D3DTEXF_POINT);
    }
    if (source.parent()) DropShadow(source);
    if (!staging_) {
      glGenTextures(1, &staging_);
      glGenFramebuffers(1, &staging_fbo_);
    }
    glBindTexture(GL_TEXTURE_2D, staging_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, (GLsizei)w, (GLsizei)h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 bytes.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, staging_fbo_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, staging_, 0);
  }

  // Reads of a scaled target whose sides are not twice its drawn ones
  // come from a full-size copy, each pixel the scaled pixel it lies in.
  void BindFullSizeCopy(const Image &image) {
    if (!full_size_copy_ || full_size_width_ != image.width || full_size_height_ != image.height) {
      glDeleteTextures(1, &full_size_copy_);
      full_size_copy_ = MakeTexture(D3DFMT_A8R8G8B8, &image, 1);
      full_size_width_ = image.width;
      full_size_height_ = image.height;
      if (!full_size_fbo_) glGenFramebuffers(1, &full_size_fbo_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, full_size_fbo_);
      glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, full_size_copy_, 0);
    }
    const Image scaled = Scaled(image, options_.render_scale);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, full_size_fbo_);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, (GLint)scaled.width, (GLint)scaled.height, 0, 0, (GLint)image.width,
                      (GLint)image.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, full_size_fbo_);
  }

  static void ReadPixels(unsigned width, unsigned height, size_t pitch, uint8_t *into) {
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, (GLint)(pitch / 4));
    glReadPixels(0, 0, (GLsizei)width, (GLsizei)height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, into);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  }

  // A target drawn at half size reads as each of its pixels twice in
  // each direction, as the full-size copy's nearest blit gives it, without
  // drawing that copy: a quarter of the pixels cross from GL, and the
  // rasteriser draws none.
  void ReadHalfSize(const Image &scaled, const Image &image, uint32_t opaque, uint8_t *into) {
    half_size_pixels_.resize((size_t)scaled.width * scaled.height);
    ReadPixels(scaled.width, scaled.height, (size_t)scaled.width * 4, (uint8_t *)half_size_pixels_.data());
    for (unsigned y = 0; y < image.height; y += 2) {
      const uint32_t *from = half_size_pixels_.data() + (size_t)(y / 2) * scaled.width;
      auto *row = (uint32_t *)(into + y * image.pitch);
      for (unsigned x = 0; x < image.width; x++) row[x] = from[x / 2] | opaque;
      memcpy(into + (y + 1) * image.pitch, row, (size_t)image.width * 4);
    }
  }

  static void ClearRect(const RECT &rect, GLbitfield mask, D3DCOLOR color, float z, DWORD stencil) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                 (color >> 24) / 255.0f);
    glClearDepth(z);
    glClearStencil((GLint)(stencil & 0xFF));
    glClear(mask);
  }

  std::unique_ptr<GlContext> context_;
  GlOptions options_;
  std::function<void(const std::string &)> sink_;
  std::map<unsigned, GLuint> textures_;
  std::map<std::pair<unsigned, float>, GlImage> surfaces_;  // by surface and scale
  std::map<std::tuple<GLuint, GLint, GLuint>, GLuint> fbos_;
  std::set<GLuint> attached_;
  ProgramCache programs_;
  std::unique_ptr<Geometry> geometry_ = std::make_unique<Geometry>();
  GLuint samplers_[4] = {};
  std::optional<std::array<DWORD, kSamplerStates>> applied_samplers_[4];  // what each sampler object holds
  Surface *back_buffer_ = nullptr;  // met at its first use; lives as long as the device
  GLuint feedback_copy_ = 0;
  unsigned feedback_width_ = 0, feedback_height_ = 0;
  bool feedback_noted_ = false;
  GLuint full_size_copy_ = 0, full_size_fbo_ = 0;
  GLuint staging_ = 0, staging_fbo_ = 0;
  GLuint scaled_staging_ = 0, scaled_staging_fbo_ = 0;
  unsigned full_size_width_ = 0, full_size_height_ = 0;
  std::vector<uint32_t> half_size_pixels_;
};

}  // namespace

std::unique_ptr<Executor> MakeGlExecutor(std::unique_ptr<GlContext> context, const GlOptions &options,
                                         std::function<void(const std::string &)> sink) {
  return std::make_unique<GlExecutor>(std::move(context), options, std::move(sink));
}

}  // namespace d3d9lite
