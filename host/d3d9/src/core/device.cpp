/*
 * Builds the Direct3D 9 device and its resources, and decides which thread and scene state a
 * rendering call needs. CreateDevice runs Init, which checks the configuration, makes the executor
 * and then creates and binds the back buffer and depth surface. A create call checks its
 * arguments, takes the device lock, gives an injected failure its turn, constructs the object and
 * notes it to the executor. Texture changes and dropped ids can arrive from other threads, so they
 * wait in lists that the rendering thread empties: uploads at BeginScene, dropped ids whenever
 * OnRenderThread accepts a call.
 */
#include "core/device.h"

#include <cstdio>

#include "core/names.h"
#include "gl/gl_executor.h"

namespace d3d9lite {

// One counter for the whole process, not one per device.
std::atomic<long> Counted::live_objects{0};

long LiveObjectCount() { return Counted::live_objects.load(); }

// The 1 is the caller's reference: CreateDevice hands the device out without AddRef. The
// constructing thread becomes the rendering thread for the device's whole life.
Device::Device(const DeviceConfig &config)
    : Counted(1), config_(config), render_thread_(std::this_thread::get_id()) {}

Device::~Device() = default;

HRESULT Device::Init() {
  // The scales can be compared exactly because 1, 0.5 and 0.25 have exact float values. A NaN
  // differs from all three and is refused too.
  if (config_.back_buffer_width == 0 || config_.back_buffer_height == 0 || config_.back_buffer_width > 8192 ||
      config_.back_buffer_height > 8192 || (config_.render_scale != 1.0f && config_.render_scale != 0.5f && config_.render_scale != 0.25f)) {
    // No executor yet: the note goes to the sink itself.
    if (config_.trace)
      config_.trace(
          Format("Refused CreateDevice: back buffer sides not 1 to 8192 or render scale not 1, 0.5 or 0.25: %ux%u %g",
                 config_.back_buffer_width, config_.back_buffer_height, config_.render_scale));
    return D3DERR_INVALIDCALL;
  }
  // The executor must exist before anything else is set up, because Refuse and the create calls
  // write their notes through it without a null test.
  HRESULT hr = MakeExecutor();
  if (FAILED(hr)) return hr;
  D3DSURFACE_DESC desc{D3DFMT_X8R8G8B8, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                       D3DMULTISAMPLE_NONE, 0, config_.back_buffer_width, config_.back_buffer_height};
  back_buffer_ = new Surface(this, SurfaceKind::BackBuffer, desc, false, nullptr, 0);
  // The descriptor is reused, so the depth surface keeps the back buffer's size and pool; only
  // format and usage change.
  desc.Format = D3DFMT_D24S8;
  desc.Usage = D3DUSAGE_DEPTHSTENCIL;
  auto_depth_ = new Surface(this, SurfaceKind::DepthStencil, desc, false, nullptr, 0);
  SetDefaultState(state_, true);
  BindTarget(back_buffer_);
  // The current binding is kept apart from back_buffer_ and auto_depth_, so another target can be
  // bound without losing the device's own surfaces. OnPublicZero lets go of both sets.
  Rebind(depth_, auto_depth_);
  return D3D_OK;
}

HRESULT Device::MakeExecutor() {
  HRESULT hr = MakeDrawingExecutor();
  // The wrapper takes over the executor just made, so it is added only on success, when there is
  // one to wrap.
  if (SUCCEEDED(hr) && config_.drawing == FrameDrawing::Asked) executor_ = MakeFrameSkipExecutor(std::move(executor_));
  return hr;
}

HRESULT Device::MakeDrawingExecutor() {
  // Recording returns before any allocator tuning or GL context creation, so it runs on a machine
  // without GL.
  if (config_.executor == ExecutorKind::Recording) {
    executor_ = MakeRecordingExecutor(config_.trace);
    return D3D_OK;
  }
  if (config_.tune_allocator) TuneAllocatorForRasteriser();
  std::string error, warning;
  // Only the window path can fill in a warning. It is reported before the context is tested, so it
  // gets out even when creation then fails.
  std::unique_ptr<GlContext> context =
      config_.provider == WindowProvider::Sdl
          ? MakeWindowContext(config_.back_buffer_width, config_.back_buffer_height, &error, &warning)
          : MakeSurfacelessContext(&error);
  // Without a trace sink the warning must still reach whoever runs the game.
  if (!warning.empty() && config_.trace)
    config_.trace(warning);
  else if (!warning.empty())
    std::fprintf(stderr, "%s\n", warning.c_str());
  if (!context) {
    // The reason goes only to the trace sink; the caller sees just D3DERR_NOTAVAILABLE.
    if (config_.trace) config_.trace("GL context: " + error);
    return D3DERR_NOTAVAILABLE;
  }
  executor_ = MakeGlExecutor(std::move(context), GlOptions{config_.render_scale, config_.anisotropy}, config_.trace);
  return D3D_OK;
}

// The caller let go: drop every binding so that the objects the device
// holds can go, and with them their holds on the device.
void Device::OnPublicZero() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  State empty;
  // The holds must go before the state is overwritten, since the assignment would lose the
  // pointers they belong to.
  UnholdObjects(state_);
  state_ = empty;
  Rebind(render_target_, (Surface *)nullptr);
  Rebind(depth_, (Surface *)nullptr);
  // The members are cleared before the surfaces are released, so code reached from Release finds
  // no back buffer. GetBackBuffer tests for exactly that.
  Surface *back = back_buffer_, *depth = auto_depth_;
  back_buffer_ = auto_depth_ = nullptr;
  if (back) back->Release();
  if (depth) depth->Release();
}

HRESULT CreateDevice(const DeviceConfig &config, IDirect3DDevice9 **ppDevice) {
  if (!ppDevice) return D3DERR_INVALIDCALL;
  *ppDevice = nullptr;
  auto *device = new Device(config);
  HRESULT hr = device->Init();
  if (FAILED(hr)) {
    // A half-built device ends through Release, not delete, so its teardown has to cope with null
    // surfaces and a null executor.
    device->Release();
    return hr;
  }
  *ppDevice = device;
  return D3D_OK;
}

// Null, or a device of another implementation, gives null; InjectCreationFailure then does
// nothing.
Device *AsDevice(IDirect3DDevice9 *device) { return dynamic_cast<Device *>(device); }

void InjectCreationFailure(IDirect3DDevice9 *device, CreationKind kind, unsigned n) {
  if (Device *d = AsDevice(device)) d->SetInjectedFailure(kind, n);
}

// Arms one failure for the n-th coming creation of this kind, replacing any count still running; 0
// disarms it. A separate mutex guards the counts, and nothing else is locked while it is held.
void Device::SetInjectedFailure(CreationKind kind, unsigned n) {
  std::lock_guard<std::mutex> guard(failure_mutex_);
  if (n == 0)
    failures_.erase(kind);
  else
    failures_[kind] = n;
}

bool Device::ConsumeInjectedFailure(CreationKind kind) {
  std::lock_guard<std::mutex> guard(failure_mutex_);
  auto it = failures_.find(kind);
  if (it == failures_.end()) return false;
  // With n = 3 the count goes to 2, then 1, and both creations proceed; at 0 the third fails and
  // the entry is erased, so later ones succeed. Calls refused for their arguments never get here
  // and do not count.
  if (--it->second > 0) return false;
  failures_.erase(it);
  return true;
}

// Call with mutex_ held: both forgotten_ and refused_notes_ are touched here.
bool Device::OnRenderThread(const char *call) {
  if (std::this_thread::get_id() == render_thread_) {
    // Objects released on other threads are reported to the executor here, before the accepted
    // call does its own work.
    FlushForgotten();
    return true;
  }
  // insert reports true only for a name not seen before, which limits the note to one per call
  // name.
  if (refused_notes_.insert(call).second)
    executor_->Note(std::string("Refused ") + call + ": not the rendering thread");
  return false;
}

HRESULT Device::Refuse(const char *call, const char *reason, const std::string &value) {
  // The mutex is recursive, so this works both for callers already holding it and for those, like
  // CreateTexture, that refuse before locking.
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  executor_->Note(std::string("Refused ") + call + ": " + reason + ": " + value);
  return D3DERR_INVALIDCALL;
}

void Device::QueueUpload(Texture *texture) {
  // Only the queue's own mutex is taken, so a writer need not wait for the device lock. The set
  // keeps a texture once however often it is queued.
  std::lock_guard<std::mutex> lock(queued_mutex_);
  queued_.insert(texture);
}

// A texture whose last reference goes on another thread meanwhile waits
// in Forget for the device lock, so every queued one is alive here.
void Device::UploadQueued() {
  std::set<Texture *> queued;
  {
    std::lock_guard<std::mutex> lock(queued_mutex_);
    // Swapping the set out lets the uploads run without the queue's mutex. A texture queued
    // meanwhile lands in the fresh set and waits for the next round.
    queued.swap(queued_);
  }
  for (Texture *texture : queued)
    if (texture->TakePending()) executor_->Upload(texture);
}

void Device::Forget(Texture *texture) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  {
    // The queue holds bare pointers, so the texture must leave it before it is destroyed. The
    // order is mutex_ first, then queued_mutex_; taking them the other way round elsewhere could
    // deadlock.
    std::lock_guard<std::mutex> lock(queued_mutex_);
    queued_.erase(texture);
  }
  Forget(texture->id());
}

void Device::Forget(unsigned id) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // The executor hears of a destroyed object only on the rendering thread. From another thread, or
  // without an executor, the id is stored for FlushForgotten.
  if (std::this_thread::get_id() == render_thread_ && executor_)
    executor_->Destroyed(id);
  else
    forgotten_.push_back(id);
}

void Device::FlushForgotten() {
  for (unsigned id : forgotten_) executor_->Destroyed(id);
  forgotten_.clear();
}

void Device::ShadowWritten(Surface &surface) {
  // A surface without a parent texture has nothing to mark, so the call does nothing for it.
  if (surface.parent()) surface.parent()->MarkPending();
}

UINT Device::GetAvailableTextureMem() {
  // The difference is signed because default_bytes_ can pass the budget for a moment: creation
  // constructs first and tests afterwards. Unsigned arithmetic would turn a small overrun into a
  // huge amount free.
  int64_t free = (int64_t)config_.texture_budget - default_bytes_.load();
  if (free < 0) return 0;
  // Clamped to 32 bits: with 5 GiB free, a bare cast would answer 1 GiB.
  return free > 0xffffffffll ? 0xffffffffu : (UINT)free;
}

// Fields not set below stay zero. Only constants are reported, so the device lock is not needed.
HRESULT Device::GetDeviceCaps(D3DCAPS9 *pCaps) {
  if (!pCaps) return Refuse("GetDeviceCaps", "no place for the answer", "null");
  *pCaps = D3DCAPS9{};
  pCaps->DeviceType = D3DDEVTYPE_HAL;
  pCaps->PrimitiveMiscCaps = D3DPMISCCAPS_COLORWRITEENABLE;
  pCaps->DevCaps2 = D3DDEVCAPS2_CAN_STRETCHRECT_FROM_TEXTURES;
  // Must agree with SideOk, which holds the create calls to the same limit.
  pCaps->MaxTextureWidth = pCaps->MaxTextureHeight = 8192;
  pCaps->MaxAnisotropy = 16;
  pCaps->MaxSimultaneousTextures = kStages;
  pCaps->MaxStreams = 1;
  pCaps->MaxStreamStride = 255;
  pCaps->VertexShaderVersion = D3DSI_SHADER_VERSION_VS(2, 0);
  pCaps->MaxVertexShaderConst = kVertexConstants;
  pCaps->PixelShaderVersion = D3DSI_SHADER_VERSION_PS(2, 0);
  pCaps->NumSimultaneousRTs = 1;
  return D3D_OK;
}

HRESULT Device::BeginScene() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!OnRenderThread("BeginScene")) return D3DERR_INVALIDCALL;
  if (in_scene_) return Refuse("BeginScene", "a scene is open", "BeginScene");
  in_scene_ = true;
  executor_->Note("BeginScene");
  // Uploads follow the BeginScene note, so anything the executor traces for them appears inside
  // the scene.
  UploadQueued();
  return D3D_OK;
}

HRESULT Device::EndScene() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!OnRenderThread("EndScene")) return D3DERR_INVALIDCALL;
  if (!in_scene_) return Refuse("EndScene", "no scene is open", "EndScene");
  in_scene_ = false;
  executor_->Note("EndScene");
  return D3D_OK;
}

// The rectangles, window and region are ignored. The scene must be closed first.
HRESULT Device::Present(const RECT *, const RECT *, HWND, const void *) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!OnRenderThread("Present")) return D3DERR_INVALIDCALL;
  if (in_scene_) return Refuse("Present", "a scene is open", "Present");
  executor_->Present();
  return D3D_OK;
}

HRESULT Device::GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, DWORD, IDirect3DSurface9 **ppBackBuffer) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // back_buffer_ is null once the caller's last reference is gone. There is no thread test, so
  // other threads may ask too.
  if (!ppBackBuffer || iSwapChain != 0 || iBackBuffer != 0 || !back_buffer_)
    return Refuse("GetBackBuffer", "not swap chain 0 and buffer 0, or no place for the answer",
                  Format("%u %u", iSwapChain, iBackBuffer));
  // The caller gets a reference of its own and must release it.
  back_buffer_->AddRef();
  *ppBackBuffer = back_buffer_;
  return D3D_OK;
}

// ---- creation -------------------------------------------------------------

static bool SideOk(UINT side) { return side >= 1 && side <= 8192; }

// Why the device makes no such texture; null when it does.
static const char *TextureRefusal(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool) {
  // The format is looked up first because later tests read info.
  const FormatInfo *info = FindFormat(format);
  if (!info || info->depth) return "not a colour format the layer keeps";
  if (!SideOk(width) || !SideOk(height)) return "sides not 1 to 8192";
  // Scratch is the pool this shuts out, as it is numbered after system memory.
  if (pool > D3DPOOL_SYSTEMMEM) return "not a texture pool";
  if (usage & ~(DWORD)(D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC | D3DUSAGE_AUTOGENMIPMAP))
    return "usage the layer does not know";
  if ((usage & D3DUSAGE_RENDERTARGET) && (pool != D3DPOOL_DEFAULT || !info->render_target || (usage & D3DUSAGE_DYNAMIC)))
    return "a render target only in the default pool, of a target format, not dynamic";
  if ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED) return "dynamic in the managed pool";
  // Levels of 0 and 1 both pass here.
  if ((usage & D3DUSAGE_AUTOGENMIPMAP) && (pool == D3DPOOL_SYSTEMMEM || info->block || levels > 1))
    return "automatic mipmaps only of one level, uncompressed, outside system memory";
  if (info->block && (width % 4 || height % 4)) return "compressed sides not multiples of 4";
  UINT chain = 1;
  // Counts the levels down to 1x1, a side that reaches 1 staying there while the other halves.
  // 256x64 passes through 4x1 and 2x1 and gives 9. A request for 0 levels passes.
  for (UINT w = width, h = height; w > 1 || h > 1; w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) chain++;
  if (levels > chain) return "more levels than the full chain";
  return nullptr;
}

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DTexture9 **ppTexture, HANDLE *pSharedHandle) {
  if (!ppTexture || pSharedHandle) return Refuse("CreateTexture", "no place for the answer or a shared handle", "null");
  *ppTexture = nullptr;
  if (const char *why = TextureRefusal(width, height, levels, usage, format, pool))
    return Refuse("CreateTexture", why,
                  Format("%ux%u levels %u %s %s %s", width, height, levels, UsageText(usage).c_str(),
                         FormatName(format), PoolName(pool)));
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (ConsumeInjectedFailure(CreationKind::Texture)) return E_OUTOFMEMORY;
  auto *texture = new Texture(this, width, height, levels, usage, format, pool);
  // No size is added here: the test relies on the constructor having counted the texture's bytes
  // already. Filling the budget exactly is allowed, and other pools are not tested.
  if (pool == D3DPOOL_DEFAULT && default_bytes_.load() > (int64_t)config_.texture_budget) {
    texture->Release();
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  char line[160];
  // The level count is read back from the texture, as the requested one may be 0.
  snprintf(line, sizeof line, "CreateTexture #%u %ux%u levels %u %s %s %s", texture->id(), width, height,
           texture->levels(), UsageText(usage).c_str(), FormatName(format), PoolName(pool));
  executor_->Note(line);
  *ppTexture = texture;
  return D3D_OK;
}

// Shared by the three public surface calls, which check pool and format first. On failure `out` is
// left alone, so they pass a pointer set to null.
HRESULT Device::CreateSurface(SurfaceKind kind, UINT width, UINT height, D3DFORMAT format, DWORD usage,
                              D3DPOOL pool, bool lockable, Surface **out) {
  if (!SideOk(width) || !SideOk(height))
    return Refuse(kind == SurfaceKind::RenderTarget   ? "CreateRenderTarget"
                  : kind == SurfaceKind::DepthStencil ? "CreateDepthStencilSurface"
                                                      : "CreateOffscreenPlainSurface",
                  "sides not 1 to 8192", Format("%ux%u", width, height));
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // The three surface kinds share one count: with n = 2, a render target followed by a depth
  // surface makes the latter fail.
  if (ConsumeInjectedFailure(CreationKind::Surface)) return E_OUTOFMEMORY;
  D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, usage, pool, D3DMULTISAMPLE_NONE, 0, width, height};
  auto *surface = new Surface(this, kind, desc, lockable, nullptr, 0);
  if (pool == D3DPOOL_DEFAULT && default_bytes_.load() > (int64_t)config_.texture_budget) {
    surface->Release();
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  char line[160];
  snprintf(line, sizeof line, "CreateSurface #%u %ux%u %s %s %s%s", surface->id(), width, height,
           UsageText(usage).c_str(), FormatName(format), PoolName(pool), lockable ? " lockable" : "");
  executor_->Note(line);
  *out = surface;
  return D3D_OK;
}

HRESULT Device::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                   DWORD, BOOL lockable, IDirect3DSurface9 **ppSurface, HANDLE *pSharedHandle) {
  if (!ppSurface || pSharedHandle || multiSample != D3DMULTISAMPLE_NONE)
    return Refuse("CreateRenderTarget", "no place for the answer, a shared handle or multisampling",
                  Format("multisample %d", (int)multiSample));
  *ppSurface = nullptr;
  const FormatInfo *info = FindFormat(format);
  if (!info || !info->render_target) return Refuse("CreateRenderTarget", "not a target format", FormatName(format));
  Surface *surface = nullptr;
  HRESULT hr = CreateSurface(SurfaceKind::RenderTarget, width, height, format, D3DUSAGE_RENDERTARGET,
                             D3DPOOL_DEFAULT, lockable != FALSE, &surface);
  *ppSurface = surface;
  return hr;
}

HRESULT Device::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                          D3DMULTISAMPLE_TYPE multiSample, DWORD, BOOL,
                                          IDirect3DSurface9 **ppSurface, HANDLE *pSharedHandle) {
  // The format is tested before the answer is cleared, so a wrong format leaves *ppSurface
  // untouched, while a later failure sets it to null.
  if (!ppSurface || pSharedHandle || multiSample != D3DMULTISAMPLE_NONE || format != D3DFMT_D24S8)
    return Refuse("CreateDepthStencilSurface", "not D24S8 without multisampling, or no place for the answer",
                  Format("%s multisample %d", FormatName(format), (int)multiSample));
  *ppSurface = nullptr;
  Surface *surface = nullptr;
  HRESULT hr = CreateSurface(SurfaceKind::DepthStencil, width, height, format, D3DUSAGE_DEPTHSTENCIL,
                             D3DPOOL_DEFAULT, false, &surface);
  *ppSurface = surface;
  return hr;
}

HRESULT Device::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DSurface9 **ppSurface, HANDLE *pSharedHandle) {
  // Default, system memory and scratch remain; managed sits between them in number and needs its
  // own test.
  if (!ppSurface || pSharedHandle || pool == D3DPOOL_MANAGED || pool > D3DPOOL_SCRATCH)
    return Refuse("CreateOffscreenPlainSurface", "not a plain-surface pool, or no place for the answer",
                  PoolName(pool));
  *ppSurface = nullptr;
  const FormatInfo *info = FindFormat(format);
  // A side of 0 passes the multiple-of-4 test and is refused by CreateSurface instead.
  if (!info || info->depth || (info->block && (width % 4 || height % 4)))
    return Refuse("CreateOffscreenPlainSurface", "not a colour format, or compressed sides not multiples of 4",
                  Format("%ux%u %s", width, height, FormatName(format)));
  Surface *surface = nullptr;
  HRESULT hr = CreateSurface(SurfaceKind::Offscreen, width, height, format, 0, pool, true, &surface);
  *ppSurface = surface;
  return hr;
}

static bool BufferPoolOk(D3DPOOL pool) { return pool <= D3DPOOL_SYSTEMMEM; }

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer9 **ppVertexBuffer, HANDLE *pSharedHandle) {
  const char *call = "CreateVertexBuffer";
  if (!ppVertexBuffer || pSharedHandle || length == 0 || !BufferPoolOk(pool))
    return Refuse(call, "empty, not a buffer pool, or no place for the answer",
                  Format("%u %s", length, PoolName(pool)));
  *ppVertexBuffer = nullptr;
  // An fvf of 0 declares no format and skips this test. For a format of 28 bytes a vertex, a
  // length of 27 is refused and 28 accepted.
  if (fvf != 0 && (FvfSize(fvf) == 0 || length < FvfSize(fvf)))
    return Refuse(call, "not a vertex format the layer draws, or shorter than one vertex",
                  Format("fvf 0x%x %u", fvf, length));
  if (usage & ~(DWORD)(D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC))
    return Refuse(call, "usage the layer does not know", UsageText(usage));
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (ConsumeInjectedFailure(CreationKind::VertexBuffer)) return E_OUTOFMEMORY;
  // Unlike textures and surfaces, buffers are not held against the texture budget after
  // construction.
  auto *buffer = new VertexBuffer(this, length, usage, fvf, pool);
  executor_->Note(Format("CreateVertexBuffer #%u %u %s fvf 0x%x %s", buffer->id(), length, UsageText(usage).c_str(),
                         fvf, PoolName(pool)));
  *ppVertexBuffer = buffer;
  return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9 **ppIndexBuffer, HANDLE *pSharedHandle) {
  const char *call = "CreateIndexBuffer";
  if (!ppIndexBuffer || pSharedHandle || !BufferPoolOk(pool))
    return Refuse(call, "not a buffer pool, or no place for the answer", PoolName(pool));
  *ppIndexBuffer = nullptr;
  if (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)
    return Refuse(call, "not INDEX16 or INDEX32", FormatName(format));
  // One index takes 4 bytes as INDEX32 and 2 as INDEX16; this also refuses a length of 0.
  if (length < (format == D3DFMT_INDEX32 ? 4u : 2u))
    return Refuse(call, "shorter than one index", Format("%u", length));
  if (usage & ~(DWORD)(D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC))
    return Refuse(call, "usage the layer does not know", UsageText(usage));
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (ConsumeInjectedFailure(CreationKind::IndexBuffer)) return E_OUTOFMEMORY;
  auto *buffer = new IndexBuffer(this, length, usage, format, pool);
  executor_->Note(Format("CreateIndexBuffer #%u %u %s %s %s", buffer->id(), length, UsageText(usage).c_str(),
                         FormatName(format), PoolName(pool)));
  *ppIndexBuffer = buffer;
  return D3D_OK;
}

}  // namespace d3d9lite
