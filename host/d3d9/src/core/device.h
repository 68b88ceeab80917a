// The device: every rule of the interface, the state, and the hand-over of
// accepted calls to the executor.
//
// One recursive mutex covers the device's state. The thread that made the
// device renders; other threads may create, lock, describe, update
// textures and release, while state, draws and GPU copies from them are
// refused with D3DERR_INVALIDCALL (noted once per call name).
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/object.h"
#include "core/state.h"
#include "d3d9lite/host_device.h"
#include "executor/executor.h"
#include "resources/resources.h"

namespace d3d9lite {

class Shader;

class Device final : public IDirect3DDevice9, public Counted {
 public:
  explicit Device(const DeviceConfig &config);
  ~Device() override;
  HRESULT Init();

  ULONG AddRef() override { return AddPublic(); }
  ULONG Release() override { return ReleasePublic(); }

  UINT GetAvailableTextureMem() override;
  HRESULT GetDeviceCaps(D3DCAPS9 *pCaps) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Present(const RECT *, const RECT *, HWND, const void *) override;
  HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, DWORD type, IDirect3DSurface9 **ppBackBuffer) override;

  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture9 **ppTexture, HANDLE *pSharedHandle) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer9 **ppVertexBuffer, HANDLE *pSharedHandle) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer9 **ppIndexBuffer, HANDLE *pSharedHandle) override;
  HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                             DWORD quality, BOOL lockable, IDirect3DSurface9 **ppSurface,
                             HANDLE *pSharedHandle) override;
  HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                    DWORD quality, BOOL discard, IDirect3DSurface9 **ppSurface,
                                    HANDLE *pSharedHandle) override;
  HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DSurface9 **ppSurface, HANDLE *pSharedHandle) override;

  HRESULT UpdateTexture(IDirect3DBaseTexture9 *pSourceTexture, IDirect3DBaseTexture9 *pDestinationTexture) override;
  HRESULT GetRenderTargetData(IDirect3DSurface9 *pRenderTarget, IDirect3DSurface9 *pDestSurface) override;
  HRESULT StretchRect(IDirect3DSurface9 *pSourceSurface, const RECT *pSourceRect, IDirect3DSurface9 *pDestSurface,
                      const RECT *pDestRect, D3DTEXTUREFILTERTYPE filter) override;
  HRESULT ColorFill(IDirect3DSurface9 *pSurface, const RECT *pRect, D3DCOLOR color) override;

  HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9 *pRenderTarget) override;
  HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9 **ppRenderTarget) override;
  HRESULT SetDepthStencilSurface(IDirect3DSurface9 *pNewZStencil) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface9 **ppZStencilSurface) override;
  HRESULT Clear(DWORD count, const RECT *pRects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;

  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX *pMatrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX *pMatrix) override;
  HRESULT SetViewport(const D3DVIEWPORT9 *pViewport) override;
  HRESULT GetViewport(D3DVIEWPORT9 *pViewport) override;
  HRESULT SetMaterial(const D3DMATERIAL9 *pMaterial) override;
  HRESULT GetMaterial(D3DMATERIAL9 *pMaterial) override;
  HRESULT SetLight(DWORD index, const D3DLIGHT9 *pLight) override;
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD *pValue) override;
  HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9 **ppSB) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9 **ppTexture) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9 *pTexture) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD *pValue) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD *pValue) override;
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
  HRESULT SetScissorRect(const RECT *pRect) override;
  HRESULT GetScissorRect(RECT *pRect) override;

  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex, UINT numVertices,
                               UINT startIndex, UINT primCount) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void *pVertexStreamZeroData,
                          UINT vertexStreamZeroStride) override;
  HRESULT SetFVF(DWORD fvf) override;
  HRESULT GetFVF(DWORD *pFVF) override;
  HRESULT SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9 *pStreamData, UINT offsetInBytes,
                          UINT stride) override;
  HRESULT GetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9 **ppStreamData, UINT *pOffsetInBytes,
                          UINT *pStride) override;
  HRESULT SetIndices(IDirect3DIndexBuffer9 *pIndexData) override;
  HRESULT GetIndices(IDirect3DIndexBuffer9 **ppIndexData) override;

  HRESULT CreateVertexShader(const DWORD *pFunction, IDirect3DVertexShader9 **ppShader) override;
  HRESULT SetVertexShader(IDirect3DVertexShader9 *pShader) override;
  HRESULT GetVertexShader(IDirect3DVertexShader9 **ppShader) override;
  HRESULT SetVertexShaderConstantF(UINT startRegister, const float *pConstantData, UINT count) override;
  HRESULT GetVertexShaderConstantF(UINT startRegister, float *pConstantData, UINT count) override;
  HRESULT CreatePixelShader(const DWORD *pFunction, IDirect3DPixelShader9 **ppShader) override;
  HRESULT SetPixelShader(IDirect3DPixelShader9 *pShader) override;
  HRESULT GetPixelShader(IDirect3DPixelShader9 **ppShader) override;
  HRESULT SetPixelShaderConstantF(UINT startRegister, const float *pConstantData, UINT count) override;
  HRESULT GetPixelShaderConstantF(UINT startRegister, float *pConstantData, UINT count) override;

  // For the objects of the layer.
  std::recursive_mutex &mutex() { return mutex_; }
  unsigned NextId() { return next_id_.fetch_add(1); }
  const DeviceConfig &config() const { return config_; }
  Executor &executor() { return *executor_; }
  // Whether accepted calls are traced: describing a call costs more than a
  // GL device spends on it, so the lines nobody wants are not composed.
  bool NotesCalls() const { return config_.trace && config_.trace_calls; }
  // Whether draws carry the digest of their bytes: only the recording
  // executor's lines show it, and hashing every vertex of every draw is
  // most of what a GL device's draw call costs on the CPU.
  bool DigestsDraws() const { return config_.executor == ExecutorKind::Recording && config_.trace; }
  // Refuses (and notes once) a call made off the rendering thread.
  bool OnRenderThread(const char *call);
  // Notes a refused call (its name, why, and the value refused) and
  // answers D3DERR_INVALIDCALL.
  HRESULT Refuse(const char *call, const char *reason, const std::string &value);
  void AddDefaultBytes(int64_t delta) { default_bytes_.fetch_add(delta); }
  bool ConsumeInjectedFailure(CreationKind kind);
  void SetInjectedFailure(CreationKind kind, unsigned n);
  // A surface's shadow was written on the CPU outside a lock (the helper
  // library's loads): its texture goes to the executor before next use.
  // Device-side work (clears, fills, stretches) stays where the executor
  // keeps the pixels.
  void ShadowWritten(Surface &surface);
  // Replaces the whole state with `state` (holds move accordingly).
  void ApplyState(const State &state);
  const State &state() const { return state_; }
  // A texture, or a surface of its own, is gone; its executor copy goes
  // at the next rendering call.
  void Forget(Texture *texture);
  void Forget(unsigned surface_id);
  // Any thread: the texture's shadow changed; the executor takes it at
  // the next BeginScene or before the next draw that samples it.
  void QueueUpload(Texture *texture);
  // The back buffer's words, top row first (rendering thread only).
  HRESULT ReadBackBuffer(std::vector<uint32_t> *pixels);
  // The frame under way is drawn whole (FrameDrawing::Asked).
  HRESULT DrawFrame();

 protected:
  void OnUnused() override { delete this; }
  void OnPublicZero() override;

 private:
  HRESULT MakeExecutor();
  HRESULT MakeDrawingExecutor();
  HRESULT CreateSurface(SurfaceKind kind, UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DPOOL pool,
                        bool lockable, Surface **out);
  HRESULT Draw(DrawCall draw);
  HRESULT CheckDraw(const char *call, D3DPRIMITIVETYPE type, UINT primitives, UINT stride);
  void UploadPending();
  void UploadQueued();
  void FlushForgotten();
  void BindTarget(Surface *surface);
  RECT TargetRect() const;

  DeviceConfig config_;
  std::unique_ptr<Executor> executor_;
  std::recursive_mutex mutex_;
  std::thread::id render_thread_;
  std::atomic<unsigned> next_id_{1};
  std::atomic<int64_t> default_bytes_{0};
  State state_;
  Surface *render_target_ = nullptr;
  Surface *depth_ = nullptr;
  Surface *back_buffer_ = nullptr;
  Surface *auto_depth_ = nullptr;
  bool in_scene_ = false;
  // A refused SetFVF leaves the draws refused, not drawn in the format
  // before it, until a format is accepted or a state block applied.
  bool fvf_refused_ = false;
  DWORD refused_fvf_ = 0;
  std::vector<unsigned> forgotten_;
  std::mutex queued_mutex_;  // taken after mutex_ when both are
  std::set<Texture *> queued_;
  std::set<std::string> refused_notes_;
  std::mutex failure_mutex_;
  std::map<CreationKind, unsigned> failures_;
};

Device *AsDevice(IDirect3DDevice9 *device);

// Bytes a fixed-function vertex of `fvf` needs; 0 for a code the layer
// does not draw.
UINT FvfSize(DWORD fvf);
uint32_t Digest(const void *data, size_t size, uint32_t seed = 2166136261u);

}  // namespace d3d9lite
