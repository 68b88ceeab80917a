// Targets, clears and the copies between surfaces.
#include <cstdio>
#include <cstring>

#include "core/device.h"
#include "core/names.h"

namespace d3d9lite {

// The guard is a local of the calling method, so the lock lasts until that method returns. The
// macro expands to two statements, so it belongs at the top of a body and not under an unbraced
// if.
#define RENDER_CALL(name)                              \
  std::lock_guard<std::recursive_mutex> guard(mutex_); \
  if (!OnRenderThread(name)) return D3DERR_INVALIDCALL

static std::string RectText(const RECT &r) {
  char text[64];
  snprintf(text, sizeof text, "%d %d %d %d", r.left, r.top, r.right, r.bottom);
  return text;
}

// Right and bottom are exclusive: a 64 by 64 surface accepts {0, 0, 64, 64} and refuses {0, 0, 65,
// 64}, as well as an empty {8, 8, 8, 16}. Left and top are tested first, so the casts to UINT
// never see a negative number.
static bool Inside(const RECT &r, const D3DSURFACE_DESC &desc) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && (UINT)r.right <= desc.Width &&
         (UINT)r.bottom <= desc.Height;
}

static RECT Whole(const Surface &s) { return RECT{0, 0, (LONG)s.desc().Width, (LONG)s.desc().Height}; }

// Rectangles that do not meet collapse to zero width or height, not to a negative one: columns 0
// to 10 and 20 to 30 first give 20 to 10, which becomes 20 to 20. Clear chains these calls and
// skips such a result.
static RECT Intersect(const RECT &a, const RECT &b) {
  RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
         a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// A new target brings a viewport and scissor of its whole size.
void Device::BindTarget(Surface *surface) {
  Rebind(render_target_, surface);
  const D3DSURFACE_DESC &desc = surface->desc();
  state_.viewport = D3DVIEWPORT9{0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
  state_.scissor = RECT{0, 0, (LONG)desc.Width, (LONG)desc.Height};
}

HRESULT Device::SetRenderTarget(DWORD index, IDirect3DSurface9 *pRenderTarget) {
  RENDER_CALL("SetRenderTarget");
  Surface *surface = AsSurface(pRenderTarget);
  // Unlike the depth surface, the target cannot be unbound here: null is refused, and the old
  // target stays with its viewport and scissor.
  if (index != 0 || !surface || !surface->IsRenderTarget())
    return Refuse("SetRenderTarget", "not index 0 and a render target of this layer",
                  Format("%u %s", index, surface ? surface->Name().c_str() : "null"));
  BindTarget(surface);
  if (NotesCalls()) executor_->Note(Format("SetRenderTarget 0 %s", surface->Name().c_str()));
  return D3D_OK;
}

HRESULT Device::GetRenderTarget(DWORD index, IDirect3DSurface9 **ppRenderTarget) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (index != 0 || !ppRenderTarget || !render_target_)
    return Refuse("GetRenderTarget", "not index 0, or no place for the answer", Format("%u", index));
  // The caller receives a reference of its own and has to release it. The getters take the lock
  // but skip the render-thread check.
  render_target_->AddRef();
  *ppRenderTarget = render_target_;
  return D3D_OK;
}

HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9 *pNewZStencil) {
  RENDER_CALL("SetDepthStencilSurface");
  Surface *surface = AsSurface(pNewZStencil);
  // Null is a valid request and unbinds the depth surface. A non-null pointer for which AsSurface
  // gives null is refused instead, so it is not mistaken for an unbind.
  if (pNewZStencil && (!surface || surface->kind() != SurfaceKind::DepthStencil))
    return Refuse("SetDepthStencilSurface", "not a depth-stencil surface of this layer",
                  surface ? surface->Name() : std::string("surface"));
  Rebind(depth_, surface);
  if (NotesCalls())
    executor_->Note(Format("SetDepthStencilSurface %s", surface ? surface->Name().c_str() : "null"));
  return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9 **ppZStencilSurface) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!ppZStencilSurface) return Refuse("GetDepthStencilSurface", "no place for the answer", "null");
  *ppZStencilSurface = depth_;
  // The answer has already been written as null here, so the caller's pointer is set even when the
  // result is D3DERR_NOTFOUND.
  if (!depth_) return D3DERR_NOTFOUND;
  depth_->AddRef();
  return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const RECT *pRects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
  RENDER_CALL("Clear");
  // Either both are given or neither: a count of 2 with null, or a count of 0 with a pointer, is
  // refused before the loop reads the rectangles.
  if ((count > 0) != (pRects != nullptr))
    return Refuse("Clear", "rectangle count and rectangles disagree",
                  Format("%u %s", count, pRects ? "rects" : "null"));
  if (flags == 0 || (flags & ~(DWORD)(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
    return Refuse("Clear", "no flags or flags the device does not clear", Format("0x%x", flags));
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depth_)
    return Refuse("Clear", "depth or stencil without a depth-stencil surface", Format("0x%x", flags));
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (!(z >= 0.0f && z <= 1.0f)) return Refuse("Clear", "depth not within 0 to 1", Format("%g", z));
  const D3DVIEWPORT9 &v = state_.viewport;
  // The area starts as the viewport, shrinks to the scissor when that test is on, then to the
  // target. With a viewport of 0 to 640, a scissor of 100 to 800 and a target 640 wide, the
  // columns left are 100 to 640.
  RECT area{(LONG)v.X, (LONG)v.Y, (LONG)(v.X + v.Width), (LONG)(v.Y + v.Height)};
  if (state_.render[D3DRS_SCISSORTESTENABLE]) area = Intersect(area, state_.scissor);
  area = Intersect(area, Whole(*render_target_));
  std::string names;
  if (flags & D3DCLEAR_TARGET) names += "TARGET";
  if (flags & D3DCLEAR_ZBUFFER) names += names.empty() ? "ZBUFFER" : "|ZBUFFER";
  if (flags & D3DCLEAR_STENCIL) names += names.empty() ? "STENCIL" : "|STENCIL";
  DWORD n = count ? count : 1;
  for (DWORD i = 0; i < n; i++) {
    RECT r = count ? Intersect(pRects[i], area) : area;
    // A rectangle wholly clipped away leaves no note and no executor call; the method still
    // returns D3D_OK.
    if (r.right <= r.left || r.bottom <= r.top) continue;
    char line[160];
    snprintf(line, sizeof line, "Clear %s %s 0x%08x %g %u", names.c_str(), RectText(r).c_str(), color, z, stencil);
    executor_->Note(line);
    executor_->Clear(render_target_, depth_, r, flags, color, z, stencil);
  }
  return D3D_OK;
}

// Fills reach default-pool render targets and plain surfaces only.
HRESULT Device::ColorFill(IDirect3DSurface9 *pSurface, const RECT *pRect, D3DCOLOR color) {
  RENDER_CALL("ColorFill");
  Surface *surface = AsSurface(pSurface);
  if (!surface || surface->desc().Pool != D3DPOOL_DEFAULT || surface->image().info->block ||
      !(surface->IsRenderTarget() || surface->kind() == SurfaceKind::Offscreen))
    return Refuse("ColorFill", "not a default-pool render target or plain surface",
                  surface ? surface->Name() : std::string("null"));
  RECT r = pRect ? *pRect : Whole(*surface);
  // Unlike Clear, a fill does not clip: a rectangle reaching one pixel past the surface is refused
  // whole.
  if (!Inside(r, surface->desc()))
    return Refuse("ColorFill", "rectangle empty or outside the surface", surface->Name() + " " + RectText(r));
  char line[128];
  snprintf(line, sizeof line, "ColorFill %s %s 0x%08x", surface->Name().c_str(), RectText(r).c_str(), color);
  executor_->Note(line);
  executor_->Fill(surface, r, color);
  return D3D_OK;
}

// Sources: default-pool colour surfaces, texture levels included (the
// device stretches from textures, as its caps say).
static bool StretchSource(const Surface &s) {
  return s.desc().Pool == D3DPOOL_DEFAULT && !s.image().info->block && s.kind() != SurfaceKind::DepthStencil;
}

// Edges are exclusive, so neighbours that only touch, such as columns 0 to 10 and 10 to 20, do not
// overlap.
static bool Overlap(const RECT &a, const RECT &b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

HRESULT Device::StretchRect(IDirect3DSurface9 *pSourceSurface, const RECT *pSourceRect,
                            IDirect3DSurface9 *pDestSurface, const RECT *pDestRect, D3DTEXTUREFILTERTYPE filter) {
  RENDER_CALL("StretchRect");
  Surface *src = AsSurface(pSourceSurface), *dst = AsSurface(pDestSurface);
  if (!src || !dst || !StretchSource(*src) || !dst->IsRenderTarget() || dst->desc().Pool != D3DPOOL_DEFAULT)
    return Refuse("StretchRect", "not a default-pool colour source and render target",
                  (src ? src->Name() : std::string("null")) + " " + (dst ? dst->Name() : std::string("null")));
  if (filter > D3DTEXF_LINEAR)
    return Refuse("StretchRect", "a filter other than NONE, POINT or LINEAR", Format("%d", (int)filter));
  RECT from = pSourceRect ? *pSourceRect : Whole(*src);
  RECT to = pDestRect ? *pDestRect : Whole(*dst);
  // The two rectangles may differ in size. Overlap matters only within one surface, where the copy
  // would read pixels it also writes.
  if (!Inside(from, src->desc()) || !Inside(to, dst->desc()) || (src == dst && Overlap(from, to)))
    return Refuse("StretchRect", "rectangles empty, outside their surfaces or overlapping",
                  RectText(from) + " " + RectText(to));
  static const char *const filters[] = {"NONE", "POINT", "LINEAR"};
  executor_->Note(Format("StretchRect %s %s %s %s %s", src->Name().c_str(), RectText(from).c_str(),
                         dst->Name().c_str(), RectText(to).c_str(), filters[filter]));
  executor_->Stretch(src, from, dst, to, filter);
  return D3D_OK;
}

static std::string TexturePair(Texture *src, Texture *dst) {
  return (src ? Format("#%u", src->id()) : std::string("null")) + " " +
         (dst ? Format("#%u", dst->id()) : std::string("null"));
}

static void CopyShadow(Surface &from, Surface &to) {
  // scoped_lock takes both mutexes without risk of deadlock between two copies in opposite
  // directions. The two surfaces must differ, since one std::mutex cannot be locked twice by a
  // thread; UpdateTexture refuses a texture as its own source.
  std::scoped_lock lock(from.shadow().mutex, to.shadow().mutex);
  ReplaceBytes(to.shadow(), from.shadow().bytes);
}

// The source's dirty region, taken: what was written into its level 0
// since it was last copied. Empty when nothing was; the whole level when
// only a whole copy is right (more levels, compressed blocks, a target as
// the destination, whose picture lives with the executor).
static RECT TakeDirtyPart(Texture &src, Texture &dst, unsigned copied) {
  Surface &level = src.level(0);
  RECT dirty;
  {
    // Reading and clearing under one lock means that a write made under the same mutex is either
    // part of this copy or stays recorded for the next.
    std::lock_guard<std::mutex> lock(level.shadow().mutex);
    dirty = level.shadow().written;
    level.shadow().written = RECT{};
  }
  // The record is cleared in this case too, but its content does not matter: a texture with
  // several copied levels is copied whole on each call, even when nothing was written.
  if (copied != 1 || level.image().info->block || (dst.usage() & D3DUSAGE_RENDERTARGET)) return Whole(level);
  return dirty;
}

// The rows of `rect` into the destination's CPU copy, or as a patch when
// the executor holds its only copy.
static void CopyShadowPart(Surface &from, Surface &to, const RECT &rect) {
  std::scoped_lock lock(from.shadow().mutex, to.shadow().mutex);
  const Image &image = from.image();
  // Offsets count bytes per pixel, which holds for uncompressed formats only; TakeDirtyPart sends
  // blocks to the whole copy. For {8, 2, 24, 5} at 4 bytes a pixel, column is 32 and length 64,
  // and the three rows make 192 bytes.
  const size_t column = (size_t)rect.left * image.info->bytes;
  const size_t length = (size_t)(rect.right - rect.left) * image.info->bytes;
  Shadow &shadow = to.shadow();
  Patch patch{rect, length, {}};
  for (LONG y = rect.top; y < rect.bottom; y++) {
    const uint8_t *row = from.shadow().bytes.data() + (size_t)y * image.pitch + column;
    // Patch rows are packed end to end, length bytes each, without the pitch. The other branch
    // uses the source's pitch for both sides, so the surfaces must agree in size and format, as
    // UpdateTexture checks.
    if (shadow.dropped)
      patch.rows.insert(patch.rows.end(), row, row + length);
    else
      std::memcpy(shadow.bytes.data() + (size_t)y * image.pitch + column, row, length);
  }
  if (shadow.dropped) shadow.patches.push_back(std::move(patch));
}

static bool IsEmpty(const RECT &r) { return r.left >= r.right || r.top >= r.bottom; }

static bool IsWhole(const RECT &r, const Surface &s) {
  return r.left == 0 && r.top == 0 && (UINT)r.right == s.desc().Width && (UINT)r.bottom == s.desc().Height;
}

// Any thread: the copy lands in the destination's shadow and goes to the
// executor with the next draw that samples it. As D3D9's, it copies only
// the source's dirty region: a glyph added to a big system-memory copy
// costs its own rows, not the whole picture's copy and upload.
HRESULT Device::UpdateTexture(IDirect3DBaseTexture9 *pSourceTexture, IDirect3DBaseTexture9 *pDestinationTexture) {
  Texture *src = AsTexture(pSourceTexture), *dst = AsTexture(pDestinationTexture);
  if (!src || !dst || src == dst || src->pool() != D3DPOOL_SYSTEMMEM || dst->pool() != D3DPOOL_DEFAULT ||
      src->format() != dst->format())
    return Refuse("UpdateTexture", "not a system-memory source and a default-pool target of one format",
                  TexturePair(src, dst));
  bool autogen = (dst->usage() & D3DUSAGE_AUTOGENMIPMAP) != 0;
  // A destination that generates its own mipmaps takes only level 0. Otherwise the source needs at
  // least as many levels, equal in size from the top: a 3-level target accepts a 5-level source
  // and ignores its last two.
  unsigned copied = autogen ? 1 : dst->levels();
  bool same = src->levels() >= copied;
  for (unsigned i = 0; same && i < copied; i++) {
    const D3DSURFACE_DESC &a = src->level(i).desc(), &b = dst->level(i).desc();
    same = a.Width == b.Width && a.Height == b.Height;
  }
  if (!same) return Refuse("UpdateTexture", "levels of other sizes or too few", TexturePair(src, dst));
  // The device lock comes before the shadow locks taken below; keep that order, as the reverse
  // elsewhere could deadlock.
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (NotesCalls()) executor_->Note(Format("UpdateTexture #%u #%u", src->id(), dst->id()));
  const RECT dirty = TakeDirtyPart(*src, *dst, copied);
  if (IsEmpty(dirty)) return D3D_OK;
  if (IsWhole(dirty, src->level(0))) {
    for (unsigned i = 0; i < copied; i++) CopyShadow(src->level(i), dst->level(i));
    dst->MarkPending();
  } else {
    CopyShadowPart(src->level(0), dst->level(0), dirty);
    dst->MarkPending(0, dirty);
  }
  return D3D_OK;
}

HRESULT Device::GetRenderTargetData(IDirect3DSurface9 *pRenderTarget, IDirect3DSurface9 *pDestSurface) {
  RENDER_CALL("GetRenderTargetData");
  Surface *src = AsSurface(pRenderTarget), *dst = AsSurface(pDestSurface);
  if (!src || !dst || !src->IsRenderTarget() || dst->desc().Pool != D3DPOOL_SYSTEMMEM ||
      src->desc().Format != dst->desc().Format || src->desc().Width != dst->desc().Width ||
      src->desc().Height != dst->desc().Height)
    return Refuse("GetRenderTargetData", "not a render target and a system-memory surface of its size and format",
                  (src ? src->Name() : std::string("null")) + " " + (dst ? dst->Name() : std::string("null")));
  if (NotesCalls())
    executor_->Note(Format("GetRenderTargetData %s %s", src->Name().c_str(), dst->Name().c_str()));
  // ReadBack has to come before CopyShadow, which reads only the source's CPU copy and would
  // otherwise hand over an older picture.
  executor_->ReadBack(src);
  CopyShadow(*src, *dst);
  if (dst->parent()) dst->parent()->MarkPending();
  return D3D_OK;
}

}  // namespace d3d9lite
