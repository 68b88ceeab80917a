/*
 * Implements the device's textures, surfaces and buffers over CPU copies that the caller locks and
 * unlocks. A lock hands out staging bytes from BeginLock, and the unlock puts them into the shadow
 * through EndLock; a texture level then tells its texture, which records the written region and
 * queues itself for upload, while a buffer raises its version. Texture calls on a level check the
 * level number and pass to that level's Surface. A resource holds its device from construction to
 * destruction, and default-pool bytes are added and taken off in matching pairs.
 */
#include "resources/resources.h"

#include <cstdio>

#include "core/device.h"
#include "core/names.h"

namespace d3d9lite {

ResourceBase::ResourceBase(Device *device, ULONG initial_public)
    : Counted(initial_public), device_(device), id_(device->NextId()) {
  device_->Hold();
}

// Runs after the derived destructors, which still call the device, so the hold must be dropped
// only here.
ResourceBase::~ResourceBase() { device_->Unhold(); }

void ResourceBase::OnUnused() { delete this; }

HRESULT ResourceBase::GetDeviceRef(IDirect3DDevice9 **ppDevice) {
  if (!ppDevice) return device_->Refuse("GetDevice", "no place for the answer", Format("#%u", id_));
  device_->AddRef();
  *ppDevice = device_;
  return D3D_OK;
}

// ---- surfaces -------------------------------------------------------------

Surface::Surface(Device *device, SurfaceKind kind, const D3DSURFACE_DESC &desc, bool lockable, Texture *parent,
                 unsigned level)
    : Resource(device, parent ? 0 : 1),
      kind_(kind),
      desc_(desc),
      image_(MakeImage(*FindFormat(desc.Format), desc.Width, desc.Height)),
      lockable_(lockable),
      parent_(parent),
      level_(level) {
  shadow_.bytes.assign(image_.Size(), 0);
  shadow_.written = RECT{0, 0, (LONG)desc.Width, (LONG)desc.Height};
  // A level leaves the accounting to its texture, which adds all levels at once; counting here too
  // would double them.
  if (desc.Pool == D3DPOOL_DEFAULT && !parent) device_->AddDefaultBytes((int64_t)image_.Size());
}

Surface::~Surface() {
  // A level is destroyed with its texture's `levels_`, when the texture's own destructor body has
  // already run, so `parent_` is only tested, not followed.
  if (parent_) return;
  if (desc_.Pool == D3DPOOL_DEFAULT) device_->AddDefaultBytes(-(int64_t)image_.Size());
  device_->Forget(id());
}

std::string Surface::Name() const {
  if (!parent_) return Format("#%u", id());
  return Format("#%u.%u", parent_->id(), level_);
}

// A level lives inside its texture: its counts only keep the texture.
void Surface::OnUnused() {
  if (parent_)
    parent_->Unhold();
  else
    delete this;
}

void Surface::OnRevived() {
  // Takes back the hold that OnUnused gave up, so the texture outlives a level pointer still in
  // the caller's hands.
  if (parent_) parent_->Hold();
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC *pDesc) {
  if (!pDesc) return device_->Refuse("GetDesc", "no place for the answer", Name());
  *pDesc = desc_;
  return D3D_OK;
}

static bool RectInside(const RECT &r, unsigned width, unsigned height) {
  // Signs are tested first, so the casts to unsigned see no negative number: right > left >= 0. An
  // empty rectangle fails.
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && (unsigned)r.right <= width &&
         (unsigned)r.bottom <= height;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT *pLockedRect, const RECT *pRect, DWORD flags) {
  if (!pLockedRect || !lockable_)
    return device_->Refuse("LockRect", "not a lockable surface, or no place for the answer", Name());
  if ((flags & D3DLOCK_DISCARD) && !(desc_.Usage & D3DUSAGE_DYNAMIC))
    return device_->Refuse("LockRect", "DISCARD on a surface that is not dynamic", Name());
  RECT whole = {0, 0, (LONG)desc_.Width, (LONG)desc_.Height};
  RECT r = pRect ? *pRect : whole;
  if (!RectInside(r, desc_.Width, desc_.Height) || (image_.info->block && (r.left % 4 || r.top % 4)))
    return device_->Refuse("LockRect", "rectangle empty, outside the surface or off the compressed blocks",
                           Format("%s %d %d %d %d", Name().c_str(), r.left, r.top, r.right, r.bottom));
  if (IsRenderTarget()) {
    // What was drawn lives with the executor, which only the rendering
    // thread may ask for it.
    std::lock_guard<std::recursive_mutex> guard(device_->mutex());
    if (!device_->OnRenderThread("LockRect")) return D3DERR_INVALIDCALL;
    // Must come before BeginLock, which copies the shadow into staging.
    device_->executor().ReadBack(this);
  }
  // The rows the rectangle spans, whole (block rows for a compressed format).
  const size_t row = image_.info->block ? (size_t)r.top / 4 : (size_t)r.top;
  // Rounded up to take in a partly covered block row: top 4 and bottom 10 give row 1 and (10 + 3)
  // / 4 - 1 = 2 rows.
  const size_t rows = image_.info->block ? ((size_t)r.bottom + 3) / 4 - row : (size_t)(r.bottom - r.top);
  const size_t column =
      image_.info->block ? (size_t)r.left / 4 * image_.info->bytes : (size_t)r.left * image_.info->bytes;
  // Whole rows are locked so that the caller can step by the surface's pitch. Columns beside the
  // rectangle are in the staging bytes too and are written back with it.
  if (FAILED(BeginLock(shadow_, flags, row * image_.pitch, rows * image_.pitch)))
    return device_->Refuse("LockRect", "already locked", Name());
  // Kept until UnlockRect, and set only once the lock has succeeded, so a refused second lock
  // cannot change the region of the first.
  locked_rect_ = r;
  pLockedRect->Pitch = (INT)image_.pitch;
  pLockedRect->pBits = shadow_.staging.data() + column;
  return D3D_OK;
}

HRESULT Surface::UnlockRect() {
  DWORD flags = shadow_.lock_flags;
  if (FAILED(EndLock(shadow_))) return device_->Refuse("UnlockRect", "not locked", Name());
  // READONLY changed nothing, and NO_DIRTY_UPDATE stores the bytes but leaves it to the caller to
  // report them with AddDirtyRect.
  if (parent_ && !(flags & (D3DLOCK_READONLY | D3DLOCK_NO_DIRTY_UPDATE))) parent_->MarkPending(level_, locked_rect_);
  return D3D_OK;
}

// ---- textures -------------------------------------------------------------

static unsigned FullChain(UINT width, UINT height) {
  // Counts down to 1x1, with the shorter side staying at 1: 8x2, 4x1, 2x1, 1x1 make 4 levels.
  unsigned levels = 1;
  while (width > 1 || height > 1) {
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    levels++;
  }
  return levels;
}

static bool LevelLockable(DWORD usage, D3DPOOL pool) {
  if (usage & D3DUSAGE_RENDERTARGET) return false;
  return pool != D3DPOOL_DEFAULT || (usage & D3DUSAGE_DYNAMIC);
}

Texture::Texture(Device *device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : Resource(device, 1), usage_(usage), format_(format), pool_(pool) {
  unsigned count = levels == 0 ? FullChain(width, height) : levels;
  for (unsigned i = 0; i < count; i++) {
    D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, usage, pool, D3DMULTISAMPLE_NONE, 0, width, height};
    // Levels start with no public reference, so they do not keep the texture alive until
    // GetSurfaceLevel hands one out.
    levels_.push_back(std::make_unique<Surface>(device, SurfaceKind::Level, desc, LevelLockable(usage, pool), this, i));
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
  }
  if (pool == D3DPOOL_DEFAULT) device_->AddDefaultBytes((int64_t)Bytes());
}

// A system-memory texture is never sampled: what was written waits for
// UpdateTexture, which copies only that, and nothing goes to the executor.
void Texture::MarkPending() {
  for (auto &level : levels_) {
    std::lock_guard<std::mutex> lock(level->shadow().mutex);
    level->shadow().written = RECT{0, 0, (LONG)level->desc().Width, (LONG)level->desc().Height};
  }
  QueueSampled();
}

void Texture::MarkPending(unsigned level, const RECT &rect) {
  {
    std::lock_guard<std::mutex> lock(levels_[level]->shadow().mutex);
    // AddWritten keeps one bounding box: (0,0)-(8,8) and then (16,0)-(24,8) make (0,0)-(24,8), gap
    // included.
    AddWritten(levels_[level]->shadow(), rect);
  }
  QueueSampled();
}

void Texture::QueueSampled() {
  if (pool_ == D3DPOOL_SYSTEMMEM) return;
  // The region is already recorded when the flag goes up, and the flag is up before the device
  // queues the texture, so whoever takes it from the queue finds both.
  pending_upload_.store(true);
  device_->QueueUpload(this);
}

Texture::~Texture() {
  // `levels_` still exists in the destructor body, so Bytes() gives the same sum that the
  // constructor added.
  if (pool_ == D3DPOOL_DEFAULT) device_->AddDefaultBytes(-(int64_t)Bytes());
  device_->Forget(this);
}

size_t Texture::Bytes() const {
  size_t total = 0;
  for (const auto &level : levels_) total += level->image().Size();
  return total;
}

DWORD Texture::SetLOD(DWORD lod) {
  DWORD old = lod_;
  // Only managed textures take a LOD; others keep 0. It is clamped to the last level: 9 on a
  // 4-level texture becomes 3.
  if (pool_ == D3DPOOL_MANAGED) lod_ = lod < levels() ? lod : levels() - 1;
  return old;
}

// Mipmaps made by the device are not the caller's: only level 0 shows.
DWORD Texture::GetLevelCount() { return (usage_ & D3DUSAGE_AUTOGENMIPMAP) ? 1 : levels(); }

HRESULT Texture::SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) {
  if (filter != D3DTEXF_POINT && filter != D3DTEXF_LINEAR)
    return device_->Refuse("SetAutoGenFilterType", "not POINT or LINEAR", Format("#%u %d", id(), (int)filter));
  autogen_filter_ = filter;
  return D3D_OK;
}

void Texture::GenerateMipSubLevels() {
  if (!(usage_ & D3DUSAGE_AUTOGENMIPMAP) || levels() < 2) return;
  std::lock_guard<std::recursive_mutex> guard(device_->mutex());
  if (!device_->OnRenderThread("GenerateMipSubLevels")) return;
  device_->executor().GenerateMips(this);
}

HRESULT Texture::RefuseLevel(const char *call, UINT level) {
  return device_->Refuse(call, "no such level", Format("#%u level %u", id(), level));
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC *pDesc) {
  // GetLevelCount, not levels(), is the limit, so the generated levels of an AUTOGENMIPMAP texture
  // are refused like missing ones.
  if (level >= GetLevelCount()) return RefuseLevel("GetLevelDesc", level);
  return levels_[level]->GetDesc(pDesc);
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9 **ppSurface) {
  if (!ppSurface) return device_->Refuse("GetSurfaceLevel", "no place for the answer", Format("#%u", id()));
  if (level >= GetLevelCount()) return RefuseLevel("GetSurfaceLevel", level);
  levels_[level]->AddRef();
  *ppSurface = levels_[level].get();
  return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT *pLockedRect, const RECT *pRect, DWORD flags) {
  if (level >= GetLevelCount()) return RefuseLevel("LockRect", level);
  return levels_[level]->LockRect(pLockedRect, pRect, flags);
}

HRESULT Texture::UnlockRect(UINT level) {
  if (level >= GetLevelCount()) return RefuseLevel("UnlockRect", level);
  return levels_[level]->UnlockRect();
}

// A dirty region asks for that part of the CPU copy (of level 0; the
// other levels whole) to be uploaded again. A target's
// pixels are the ones the device drew, which its CPU copy never saw, so
// for a target there is nothing to upload: uploading would put stale
// bytes over the drawing.
HRESULT Texture::AddDirtyRect(const RECT *pDirtyRect) {
  // Checked before the target test, so a bad rectangle is refused on a render target too. Null
  // means the whole texture.
  if (pDirtyRect && !RectInside(*pDirtyRect, levels_[0]->desc().Width, levels_[0]->desc().Height))
    return device_->Refuse(
        "AddDirtyRect", "rectangle empty or outside the texture",
        Format("#%u %d %d %d %d", id(), pDirtyRect->left, pDirtyRect->top, pDirtyRect->right, pDirtyRect->bottom));
  if (usage_ & D3DUSAGE_RENDERTARGET) return D3D_OK;
  // A rectangle is kept only when there is one level; otherwise all levels, level 0 included, are
  // marked whole.
  if (pDirtyRect && levels() == 1)
    MarkPending(0, *pDirtyRect);
  else
    MarkPending();
  return D3D_OK;
}

// ---- buffers --------------------------------------------------------------

BufferBytes::BufferBytes(Device *device, unsigned id, UINT length, D3DPOOL pool)
    : device_(device), id_(id), length_(length), pool_(pool) {
  shadow_.bytes.assign(length, 0);
  if (pool == D3DPOOL_DEFAULT) device_->AddDefaultBytes(length);
}

BufferBytes::~BufferBytes() {
  if (pool_ == D3DPOOL_DEFAULT) device_->AddDefaultBytes(-(int64_t)length_);
  device_->Forget(id_);
}

HRESULT BufferBytes::LockBytes(UINT offset, UINT size, void **ppData, DWORD flags) {
  if (!ppData) return device_->Refuse("Lock", "no place for the answer", Format("#%u", id_));
  // Written as a subtraction because offset + size can wrap: 16 + 0xFFFFFFF8 is 8 in 32 bits and
  // would pass.
  if (offset > length_ || size > length_ - offset)
    return device_->Refuse("Lock", "bytes past the end of the buffer", Format("#%u %u %u", id_, offset, size));
  if (size == 0) size = length_ - offset;  // to the end
  if (FAILED(BeginLock(shadow_, flags, offset, size)))
    return device_->Refuse("Lock", "already locked", Format("#%u", id_));
  *ppData = shadow_.staging.data();
  return D3D_OK;
}

HRESULT BufferBytes::UnlockBytes() {
  DWORD flags = shadow_.lock_flags;
  if (FAILED(EndLock(shadow_))) return device_->Refuse("Unlock", "not locked", Format("#%u", id_));
  if (!(flags & D3DLOCK_READONLY)) version_++;
  return D3D_OK;
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC *pDesc) {
  // device() and not `device_`: both ResourceBase and BufferBytes declare that field, so the bare
  // name would be ambiguous.
  if (!pDesc) return device()->Refuse("GetDesc", "no place for the answer", Format("#%u", id()));
  *pDesc = {D3DFMT_UNKNOWN, D3DRTYPE_VERTEXBUFFER, usage_, pool_, length(), fvf_};
  return D3D_OK;
}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC *pDesc) {
  if (!pDesc) return device()->Refuse("GetDesc", "no place for the answer", Format("#%u", id()));
  *pDesc = {format_, D3DRTYPE_INDEXBUFFER, usage_, pool_, length()};
  return D3D_OK;
}

// A checked cast is needed because the interface pointer may belong to another class; a null
// argument gives null.
Surface *AsSurface(IDirect3DSurface9 *surface) { return dynamic_cast<Surface *>(surface); }
Texture *AsTexture(IDirect3DBaseTexture9 *texture) { return dynamic_cast<Texture *>(texture); }
VertexBuffer *AsVertexBuffer(IDirect3DVertexBuffer9 *buffer) { return dynamic_cast<VertexBuffer *>(buffer); }
IndexBuffer *AsIndexBuffer(IDirect3DIndexBuffer9 *buffer) { return dynamic_cast<IndexBuffer *>(buffer); }

}  // namespace d3d9lite
