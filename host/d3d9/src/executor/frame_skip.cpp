// Drawing only the frames asked for: every call reaches the executor
// below except the drawing a frame nobody looks at would do, and that only
// where nothing after the frame reads it.
//
// Left out on such a frame: the draws, clears, fills and copies into the
// back buffer, and into a target that is cleared whole every frame (seen
// cleared on the frames before this one, which clears it again).
// Everything else goes on: a target drawn once and shown for many frames
// is drawn when it is drawn (a few clears while it is made included), as
// are uploads, mipmaps, copies into other targets and reads.
//
// A left-out clear is owed, not lost: the first read of its surface
// before its next whole clear carries it out first. A left-out draw
// leaves its target stale until the target is wholly replaced again; a
// stale target that is read is noted once (its picture is wrong) and from
// then on always drawn.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "executor/executor.h"
#include "core/state.h"
#include "resources/resources.h"

namespace d3d9lite {

namespace {

constexpr DWORD kDepthFlags = D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
// Frames in a row a target is cleared whole on, this one included, before
// its drawing counts as redone every frame.
constexpr unsigned kRedrawnFrames = 3;

struct OwedClear {
  DWORD flags = 0;
  D3DCOLOR color = 0;
  float z = 0;
  DWORD stencil = 0;
};

struct Mark {
  unsigned texture = 0;        // the texture of a level, else 0
  uint64_t cleared = 0;        // the last frame its colour was cleared whole
  unsigned streak = 0;         // frames in a row up to then it was
  uint64_t volatile_in = 0;    // the frame whose drawing into it is left out
  bool stale = false;          // drawing was left out since it was last wholly replaced
  bool noted = false;          // its staleness was noted
  bool kept = false;           // read while stale: always drawn from then on
  std::optional<OwedClear> owed;
};

bool Whole(const RECT &rect, const Surface &surface) {
  return rect.left <= 0 && rect.top <= 0 && (UINT)rect.right >= surface.desc().Width &&
         (UINT)rect.bottom >= surface.desc().Height;
}

RECT WholeRect(const Surface &surface) {
  return RECT{0, 0, (LONG)surface.desc().Width, (LONG)surface.desc().Height};
}

bool IsDepth(const Surface &surface) { return (surface.desc().Usage & D3DUSAGE_DEPTHSTENCIL) != 0; }

// A draw that changes its depth-stencil surface's pixels.
bool WritesDepth(const State &s) {
  return (s.render[D3DRS_ZENABLE] != D3DZB_FALSE && s.render[D3DRS_ZWRITEENABLE]) || s.render[D3DRS_STENCILENABLE];
}

bool UsesDepth(const State &s) { return s.render[D3DRS_ZENABLE] != D3DZB_FALSE || s.render[D3DRS_STENCILENABLE]; }

class FrameSkipExecutor final : public Executor {
 public:
  explicit FrameSkipExecutor(std::unique_ptr<Executor> inner) : inner_(std::move(inner)) {}

  void Note(const std::string &line) override { inner_->Note(line); }
  void DrawFrame() override { drawn_ = true; }
  bool HoldsDrawing(const Surface &surface) const override {
    auto found = marks_.find(surface.id());
    return found == marks_.end() || !found->second.stale;
  }

  void Clear(Surface *target, Surface *depth, const RECT &rect, DWORD flags, D3DCOLOR color, float z,
             DWORD stencil) override {
    const bool colour = (flags & D3DCLEAR_TARGET) != 0;
    if (colour && Whole(rect, *target)) SeeWholeClear(*target);
    if (LeftOut(*target)) {
      if (colour) LeaveOut(*target, Whole(rect, *target), OwedClear{D3DCLEAR_TARGET, color, z, stencil});
      if (depth && (flags & kDepthFlags))
        LeaveOut(*depth, Whole(rect, *depth), OwedClear{flags & kDepthFlags, color, z, stencil});
      return;
    }
    if (colour) Replace(*target, Whole(rect, *target), nullptr, "Clear");
    if (depth && (flags & kDepthFlags)) Replace(*depth, Whole(rect, *depth) && (flags & kDepthFlags) == kDepthFlags,
                                                target, "Clear");
    inner_->Clear(target, depth, rect, flags, color, z, stencil);
  }

  void Fill(Surface *surface, const RECT &rect, D3DCOLOR color) override {
    if (!surface->IsRenderTarget()) {
      inner_->Fill(surface, rect, color);
      return;
    }
    if (Whole(rect, *surface)) SeeWholeClear(*surface);
    if (LeftOut(*surface)) {
      LeaveOut(*surface, Whole(rect, *surface), OwedClear{D3DCLEAR_TARGET, color, 0, 0});
      return;
    }
    Replace(*surface, Whole(rect, *surface), nullptr, "ColorFill");
    inner_->Fill(surface, rect, color);
  }

  void Stretch(Surface *source, const RECT &from, Surface *dest, const RECT &to,
               D3DTEXTUREFILTERTYPE filter) override {
    if (LeftOut(*dest)) {
      LeaveOut(*dest, false, std::nullopt);
      return;
    }
    Need(*source, nullptr, "StretchRect");
    const bool stale_source = !HoldsDrawing(*source);
    Replace(*dest, Whole(to, *dest), nullptr, "StretchRect");
    // A copy of a stale picture is as stale, though its read was noted.
    if (stale_source) MarkOf(*dest).stale = MarkOf(*dest).noted = true;
    inner_->Stretch(source, from, dest, to, filter);
  }

  void ReadBack(Surface *surface) override {
    Need(*surface, nullptr, "read back");
    inner_->ReadBack(surface);
  }

  void Upload(Texture *texture) override { inner_->Upload(texture); }

  void GenerateMips(Texture *texture) override {
    Surface &top = texture->level(0);
    if (LeftOut(top)) {
      for (unsigned i = 1; i < texture->levels(); i++) LeaveOut(texture->level(i), false, std::nullopt);
      return;
    }
    Need(top, nullptr, "GenerateMipSubLevels");
    for (unsigned i = 1; i < texture->levels(); i++) Replace(texture->level(i), true, nullptr, "");
    inner_->GenerateMips(texture);
  }

  void Draw(const DrawCall &draw) override {
    const State &s = *draw.state;
    if (LeftOut(*draw.target)) {
      LeaveOut(*draw.target, false, std::nullopt);
      if (draw.depth && WritesDepth(s)) LeaveOut(*draw.depth, false, std::nullopt);
      return;
    }
    for (Texture *texture : s.textures)
      if (texture && (texture->usage() & D3DUSAGE_RENDERTARGET))
        for (unsigned i = 0; i < texture->levels(); i++) Need(texture->level(i), nullptr, "sampled");
    Need(*draw.target, nullptr, "drawn over");
    if (draw.depth && UsesDepth(s)) Need(*draw.depth, draw.target, "drawn over");
    inner_->Draw(draw);
  }

  // A frame left undrawn shows nothing new: a window keeps the last one.
  void Present() override {
    if (drawn_) inner_->Present();
    frame_++;
    drawn_ = false;
  }

  void Destroyed(unsigned id) override {
    for (auto it = marks_.begin(); it != marks_.end();)
      it = it->first == id || it->second.texture == id ? marks_.erase(it) : std::next(it);
    inner_->Destroyed(id);
  }

 private:
  Mark &MarkOf(const Surface &surface) {
    Mark &mark = marks_[surface.id()];
    if (surface.parent()) mark.texture = surface.parent()->id();
    return mark;
  }

  // A colour target cleared whole on this frame and the ones before is
  // drawn afresh every frame: this frame's drawing into it can go.
  void SeeWholeClear(const Surface &target) {
    Mark &mark = MarkOf(target);
    if (mark.cleared == frame_) return;
    mark.streak = mark.cleared + 1 == frame_ ? mark.streak + 1 : 1;
    mark.cleared = frame_;
    if (!drawn_ && mark.streak >= kRedrawnFrames) mark.volatile_in = frame_;
  }

  bool LeftOut(const Surface &target) {
    if (drawn_) return false;
    auto found = marks_.find(target.id());
    if (found != marks_.end() && found->second.kept) return false;
    if (target.kind() == SurfaceKind::BackBuffer) return true;
    return found != marks_.end() && found->second.volatile_in == frame_;
  }

  // A left-out clear of the whole surface is owed to its next read; any
  // other left-out work leaves the surface stale.
  void LeaveOut(const Surface &surface, bool whole, const std::optional<OwedClear> &clear) {
    Mark &mark = MarkOf(surface);
    const DWORD all = IsDepth(surface) ? kDepthFlags : (DWORD)D3DCLEAR_TARGET;
    if (whole && clear && clear->flags == all) {
      mark.owed = clear;
      mark.stale = mark.noted = false;
      return;
    }
    if (whole && clear && !mark.stale) {
      OwedClear merged = mark.owed.value_or(OwedClear{});
      merged.flags |= clear->flags;
      if (clear->flags & D3DCLEAR_TARGET) merged.color = clear->color;
      if (clear->flags & D3DCLEAR_ZBUFFER) merged.z = clear->z;
      if (clear->flags & D3DCLEAR_STENCIL) merged.stencil = clear->stencil;
      mark.owed = merged;
      return;
    }
    mark.owed.reset();
    mark.stale = true;
  }

  // Work about to be carried out on the surface: its pixels wholly
  // replaced, or else read (drawn over, partly cleared).
  void Replace(const Surface &surface, bool whole, Surface *pair, const char *why) {
    auto found = marks_.find(surface.id());
    if (found == marks_.end()) return;
    if (!whole) {
      Need(surface, pair, why);
      return;
    }
    found->second.owed.reset();
    found->second.stale = found->second.noted = false;
  }

  // The surface's pixels are read: an owed clear is carried out first
  // (with `pair` as the colour target of a depth surface), a stale picture
  // is noted and kept drawn.
  void Need(const Surface &surface, Surface *pair, const char *why) {
    auto found = marks_.find(surface.id());
    if (found == marks_.end()) return;
    Mark &mark = found->second;
    if (mark.owed) {
      const OwedClear owed = *mark.owed;
      mark.owed.reset();
      auto *s = const_cast<Surface *>(&surface);
      if (IsDepth(surface)) {
        if (pair) inner_->Clear(pair, s, WholeRect(surface), owed.flags, owed.color, owed.z, owed.stencil);
      } else {
        inner_->Clear(s, nullptr, WholeRect(surface), owed.flags, owed.color, owed.z, owed.stencil);
      }
    }
    mark.kept = mark.kept || mark.stale;
    if (!mark.stale || mark.noted) return;
    mark.noted = true;
    inner_->Note("Drawing left out: " + surface.Name() + " " + why + " while its last drawing was left out");
  }

  std::unique_ptr<Executor> inner_;
  std::map<unsigned, Mark> marks_;  // by surface id
  uint64_t frame_ = 1;                     // counted by Present
  bool drawn_ = false;
};

}  // namespace

std::unique_ptr<Executor> MakeFrameSkipExecutor(std::unique_ptr<Executor> inner) {
  return std::make_unique<FrameSkipExecutor>(std::move(inner));
}

}  // namespace d3d9lite
