// Textures, surfaces and buffers of the device.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/object.h"
#include "resources/shadow.h"

namespace d3d9lite {

class Device;
class Texture;

enum class SurfaceKind { Level, RenderTarget, DepthStencil, Offscreen, BackBuffer };

// Shared by every resource: the owning device, a number for the trace and
// the public-facing description.
class ResourceBase : public Counted {
 public:
  // `initial_public` is the number of references the caller starts with: 0 for a texture level,
  // which nobody has asked for yet, and 1 for the other resources.
  ResourceBase(Device *device, ULONG initial_public);
  ~ResourceBase() override;
  Device *device() const { return device_; }
  unsigned id() const { return id_; }
  HRESULT GetDeviceRef(IDirect3DDevice9 **ppDevice);

 protected:
  void OnUnused() override;
  Device *device_;
  unsigned id_;
  DWORD priority_ = 0;
};

// The calls every resource interface shares.
template <class Interface>
class Resource : public Interface, public ResourceBase {
 public:
  Resource(Device *device, ULONG initial_public) : ResourceBase(device, initial_public) {}
  // The caller's references are counted as public ones, apart from the internal holds taken with
  // Hold and Unhold.
  ULONG AddRef() override { return AddPublic(); }
  ULONG Release() override { return ReleasePublic(); }
  HRESULT GetDevice(IDirect3DDevice9 **ppDevice) override { return GetDeviceRef(ppDevice); }
  DWORD SetPriority(DWORD priority) override {
    DWORD old = priority_;
    priority_ = priority;
    return old;
  }
  DWORD GetPriority() override { return priority_; }
  void PreLoad() override {}
};

// Either stands alone, owned through its reference count, or is a level owned by a Texture.
// `parent_` decides which, and with it how the object is counted, named, accounted for and
// destroyed.
class Surface final : public Resource<IDirect3DSurface9> {
 public:
  Surface(Device *device, SurfaceKind kind, const D3DSURFACE_DESC &desc, bool lockable,
          Texture *parent, unsigned level);
  ~Surface() override;

  D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
  HRESULT GetDesc(D3DSURFACE_DESC *pDesc) override;
  HRESULT LockRect(D3DLOCKED_RECT *pLockedRect, const RECT *pRect, DWORD flags) override;
  HRESULT UnlockRect() override;

  SurfaceKind kind() const { return kind_; }
  const D3DSURFACE_DESC &desc() const { return desc_; }
  const Image &image() const { return image_; }
  Shadow &shadow() { return shadow_; }
  Texture *parent() const { return parent_; }
  unsigned level() const { return level_; }
  // Goes by the usage flag and not `kind_`, so levels of a render-target texture count as well.
  bool IsRenderTarget() const { return (desc_.Usage & D3DUSAGE_RENDERTARGET) != 0; }
  // The name in trace lines: "#7" or "#7.1" for level 1 of texture 7.
  std::string Name() const;

 protected:
  void OnUnused() override;
  void OnRevived() override;

 private:
  SurfaceKind kind_;
  D3DSURFACE_DESC desc_;
  Image image_;
  bool lockable_;
  // Null for a surface that stands alone. Not owned: the texture owns the level, and a counted
  // pointer here would keep both alive for good.
  Texture *parent_;
  unsigned level_;
  // Set by LockRect and read by UnlockRect, which takes no rectangle of its own; it means nothing
  // while no lock is open.
  RECT locked_rect_{};
  Shadow shadow_;
};

// Owns its levels and gathers their changes. A written level or a dirty rectangle ends in
// MarkPending, which widens the written region and queues the texture, unless it is in system
// memory.
class Texture final : public Resource<IDirect3DTexture9> {
 public:
  Texture(Device *device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool);
  ~Texture() override;

  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD SetLOD(DWORD lod) override;
  DWORD GetLOD() override { return lod_; }
  DWORD GetLevelCount() override;
  HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) override;
  D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override { return autogen_filter_; }
  void GenerateMipSubLevels() override;
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC *pDesc) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9 **ppSurface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT *pLockedRect, const RECT *pRect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;
  HRESULT AddDirtyRect(const RECT *pDirtyRect) override;

  DWORD usage() const { return usage_; }
  D3DPOOL pool() const { return pool_; }
  D3DFORMAT format() const { return format_; }
  unsigned levels() const { return (unsigned)levels_.size(); }
  Surface &level(unsigned i) { return *levels_[i]; }
  size_t Bytes() const;
  // Set when the shadow changed since the executor (or, for a
  // system-memory texture, UpdateTexture) last took it: all of it, or
  // `rect` of one level.
  void MarkPending();
  // Adds to the level's written region rather than replacing it, so several locks before one
  // upload are all covered. `level` must be below levels(), as it is not checked.
  void MarkPending(unsigned level, const RECT &rect);
  // Reads and clears in one atomic step, so a change made meanwhile either is seen now or leaves
  // the flag set for the next call.
  bool TakePending() { return pending_upload_.exchange(false); }

 private:
  HRESULT RefuseLevel(const char *call, UINT level);
  void QueueSampled();

  DWORD usage_;
  D3DFORMAT format_;
  D3DPOOL pool_;
  DWORD lod_ = 0;
  D3DTEXTUREFILTERTYPE autogen_filter_ = D3DTEXF_LINEAR;
  // Held by pointer so that a Surface keeps its address: GetSurfaceLevel hands out raw pointers to
  // these objects.
  std::vector<std::unique_ptr<Surface>> levels_;
  std::atomic<bool> pending_upload_{false};
};

// Vertex and index buffers: bytes that always lock.
class BufferBytes {
 public:
  BufferBytes(Device *device, unsigned id, UINT length, D3DPOOL pool);
  ~BufferBytes();
  // A size of 0 means up to the end of the buffer. One lock is open at a time, and the pointer is
  // into staging, so writes show in the shadow only after UnlockBytes.
  HRESULT LockBytes(UINT offset, UINT size, void **ppData, DWORD flags);
  HRESULT UnlockBytes();
  Shadow &shadow() { return shadow_; }
  UINT length() const { return length_; }
  // Not called id(), since the buffer classes also inherit ResourceBase::id() and the name would
  // become ambiguous.
  unsigned buffer_id() const { return id_; }
  // Counts the unlocks that changed the bytes; each is counted after its
  // bytes are in the shadow.
  unsigned version() const { return version_.load(); }

 private:
  Device *device_;
  unsigned id_;
  UINT length_;
  D3DPOOL pool_;
  Shadow shadow_;
  std::atomic<unsigned> version_{1};
};

template <class Interface>
class Buffer : public Resource<Interface>, public BufferBytes {
 public:
  // Base order matters: ResourceBase is built first, so its id() is ready for BufferBytes, and
  // destroyed last, so the device is still held while BufferBytes takes its bytes off the account.
  Buffer(Device *device, UINT length, DWORD usage, D3DPOOL pool)
      : Resource<Interface>(device, 1),
        BufferBytes(device, ResourceBase::id(), length, pool),
        usage_(usage),
        pool_(pool) {}
  HRESULT Lock(UINT offset, UINT size, void **ppData, DWORD flags) override {
    return LockBytes(offset, size, ppData, flags);
  }
  HRESULT Unlock() override { return UnlockBytes(); }

 protected:
  DWORD usage_;
  D3DPOOL pool_;
};

class VertexBuffer final : public Buffer<IDirect3DVertexBuffer9> {
 public:
  VertexBuffer(Device *device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
      : Buffer(device, length, usage, pool), fvf_(fvf) {}
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC *pDesc) override;

 private:
  DWORD fvf_;
};

class IndexBuffer final : public Buffer<IDirect3DIndexBuffer9> {
 public:
  IndexBuffer(Device *device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
      : Buffer(device, length, usage, pool), format_(format) {}
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
  HRESULT GetDesc(D3DINDEXBUFFER_DESC *pDesc) override;
  D3DFORMAT format() const { return format_; }
  // Any format but INDEX32 counts as 16-bit, so 600 bytes hold 300 indices, or 150 with INDEX32.
  unsigned IndexSize() const { return format_ == D3DFMT_INDEX32 ? 4 : 2; }

 private:
  D3DFORMAT format_;
};

// The surface or texture behind a public pointer, or null for a foreign
// object (every object of this layer is made by a Device).
Surface *AsSurface(IDirect3DSurface9 *surface);
Texture *AsTexture(IDirect3DBaseTexture9 *texture);
VertexBuffer *AsVertexBuffer(IDirect3DVertexBuffer9 *buffer);
IndexBuffer *AsIndexBuffer(IDirect3DIndexBuffer9 *buffer);

}  // namespace d3d9lite
