// The recording executor: a line per call, pixels in the shadows.
#include <algorithm>
#include <cstdio>

#include "core/names.h"
#include "core/shader.h"
#include "core/state.h"
#include "executor/executor.h"
#include "executor/pixels.h"
#include "resources/resources.h"

namespace d3d9lite {

namespace {

// Does the pixel work of clears, fills, stretches and mip levels on the CPU shadows, while
// uploads, mip generation, draws and presents are reported as text lines through Note. Draws leave
// the shadows untouched.
class RecordingExecutor final : public Executor {
 public:
  explicit RecordingExecutor(std::function<void(const std::string &)> sink) : sink_(std::move(sink)) {}

  void Note(const std::string &line) override {
    // An empty sink is allowed and turns logging off; the pixel work goes on regardless.
    if (sink_) sink_(line);
  }

  void Clear(Surface *target, Surface *depth, const RECT &rect, DWORD flags, D3DCOLOR color, float z,
             DWORD stencil) override {
    if (flags & D3DCLEAR_TARGET) {
      // FillPixels sees only the byte vector and cannot lock it, so the caller holds the shadow's
      // mutex around the call.
      std::lock_guard<std::mutex> lock(target->shadow().mutex);
      FillPixels(target->image(), target->shadow().bytes, rect, color);
    }
    // Depth may be null, which skips this part; a target is required whenever D3DCLEAR_TARGET is
    // set.
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && depth) {
      std::lock_guard<std::mutex> lock(depth->shadow().mutex);
      ClearDepthPixels(depth->image(), depth->shadow().bytes, rect, flags, z, stencil);
    }
  }

  void Fill(Surface *surface, const RECT &rect, D3DCOLOR color) override {
    std::lock_guard<std::mutex> lock(surface->shadow().mutex);
    FillPixels(surface->image(), surface->shadow().bytes, rect, color);
  }

  void Stretch(Surface *source, const RECT &from, Surface *dest, const RECT &to,
               D3DTEXTUREFILTERTYPE filter) override {
    // One surface on both sides needs its own path: its mutex can be locked only once, and reading
    // from a copy keeps pixels already written from being read again as source.
    if (source == dest) {
      std::lock_guard<std::mutex> lock(source->shadow().mutex);
      std::vector<uint8_t> copy = source->shadow().bytes;
      StretchPixels(source->image(), copy, from, dest->image(), dest->shadow().bytes, to, filter);
      return;
    }
    // scoped_lock takes both mutexes without deadlock, even if another thread stretches between
    // the same two surfaces the other way round.
    std::scoped_lock lock(source->shadow().mutex, dest->shadow().mutex);
    StretchPixels(source->image(), source->shadow().bytes, from, dest->image(), dest->shadow().bytes, to, filter);
  }

  void ReadBack(Surface *) override {}

  // The shadows are the pictures here: patches have nothing to add.
  void Upload(Texture *texture) override {
    Note(Format("Upload #%u", texture->id()));
    for (unsigned i = 0; i < texture->levels(); i++) {
      std::lock_guard<std::mutex> lock(texture->level(i).shadow().mutex);
      texture->level(i).shadow().patches.clear();
    }
    // Runs after the loop has released its locks, because Halve takes the level mutexes again.
    // Calling Halve directly also keeps a GenerateMips line out of the log.
    if (texture->usage() & D3DUSAGE_AUTOGENMIPMAP) Halve(texture);
  }

  void GenerateMips(Texture *texture) override {
    Note(Format("GenerateMips #%u", texture->id()));
    Halve(texture);
  }

  void Draw(const DrawCall &draw) override {
    const State &s = *draw.state;
    std::string textures;
    // Lists the bound stages only, as stage:#id: textures 5 and 7 on stages 0 and 2 give
    // "0:#5,2:#7", and none at all gives "-".
    for (unsigned i = 0; i < kSamplers; i++)
      if (s.textures[i])
        textures += Format(textures.empty() ? "%u:#%u" : ",%u:#%u", i, s.textures[i]->id());
    char line[256];
    snprintf(line, sizeof line, "%s %s %u vertices %u stride %u fvf 0x%x vs %s ps %s tex %s digest 0x%08x",
             draw.call, PrimitiveName(draw.type), draw.primitives, draw.vertices, draw.stride, s.fvf,
             Id(s.vertex_shader).c_str(), Id(s.pixel_shader).c_str(), textures.empty() ? "-" : textures.c_str(),
             draw.digest);
    // The scissor suffix is joined as a string, outside the fixed buffer.
    Note(line + Scissored(draw));
  }

  void Present() override { Note("Present"); }
  void Destroyed(unsigned) override {}

 private:
  // A draw the scissor keeps inside part of its target names the part;
  // one that may touch the whole target says nothing more.
  static std::string Scissored(const DrawCall &draw) {
    const State &s = *draw.state;
    if (!s.render[D3DRS_SCISSORTESTENABLE] || !draw.target) return "";
    const D3DSURFACE_DESC &desc = draw.target->desc();
    const LONG width = (LONG)desc.Width, height = (LONG)desc.Height;
    // Clamping left and top first gives right and bottom a valid lower bound, so an inverted
    // scissor becomes an empty one. On a 640x480 target, 100,50,700,200 is reported as 100 50 640
    // 200.
    const LONG left = std::clamp<LONG>(s.scissor.left, 0, width), top = std::clamp<LONG>(s.scissor.top, 0, height);
    const LONG right = std::clamp<LONG>(s.scissor.right, left, width);
    const LONG bottom = std::clamp<LONG>(s.scissor.bottom, top, height);
    if (left == 0 && top == 0 && right == width && bottom == height) return "";
    return Format(" scissor %d %d %d %d", (int)left, (int)top, (int)right, (int)bottom);
  }

  static std::string Id(const Shader *shader) { return shader ? Format("#%u", shader->id()) : std::string("null"); }

  // Works upwards from level 1 because each level is made from the one just finished; level 0 is
  // only read, and a single-level texture is left alone.
  static void Halve(Texture *texture) {
    for (unsigned i = 1; i < texture->levels(); i++) {
      Surface &up = texture->level(i - 1), &down = texture->level(i);
      std::scoped_lock lock(up.shadow().mutex, down.shadow().mutex);
      HalvePixels(up.image(), up.shadow().bytes, down.image(), down.shadow().bytes);
    }
  }

  std::function<void(const std::string &)> sink_;
};

}  // namespace

std::unique_ptr<Executor> MakeRecordingExecutor(std::function<void(const std::string &)> sink) {
  return std::make_unique<RecordingExecutor>(std::move(sink));
}

}  // namespace d3d9lite
