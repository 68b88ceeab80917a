// The distortion corrector: the warp mesh built once into write-only
// buffers and drawn with one indexed call, with the fixed-function
// pipeline, into the destination's level 0. The caller's render target,
// depth buffer and every state come back through a state block.
#include <cstring>

#include "media-camera.h"

namespace PlayVideo {

namespace {

// Turns a camera picture into a straightened one by drawing a textured grid over the whole of the
// destination. CreateDistortionMesh runs once and fills the vertex and index buffers from the
// shared table; Correct then saves the device's state, has DrawDistortionMesh set what the draw
// needs, and puts the old state back. The mesh is the one thing kept between calls, and the
// destructor releases its buffers. The vertex format is pretransformed (XYZRHW), so positions are
// destination pixels and no matrix takes part.
constexpr DWORD kMeshFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// The grid of 33 x 17 points gives 561 vertices, and its 32 x 16 cells give 1024 triangles, or
// 3072 indices. The highest index is 560, so 16 bits are enough.
constexpr UINT kVertexBytes = kMeshVertices * sizeof(DistortionVertex);
constexpr UINT kIndexBytes = kMeshTriangles * 3 * sizeof(uint16_t);
constexpr DWORD kMaxAnisotropy = 16;

}  // namespace

DistortionMesh CreateDistortionMesh(IDirect3DDevice9 *device) {
  // The buffers start as null, so a failed creation leaves a null that the destructor can test
  // for.
  DistortionMesh mesh = {D3DPT_TRIANGLELIST, nullptr, nullptr, kMeshFvf, kMeshVertices, sizeof(DistortionVertex),
                         kMeshTriangles};
  void *data = nullptr;
  if (SUCCEEDED(device->CreateVertexBuffer(kVertexBytes, D3DUSAGE_WRITEONLY, kMeshFvf, D3DPOOL_DEFAULT,
                                           &mesh.vertexBuffer, nullptr)) &&
      SUCCEEDED(mesh.vertexBuffer->Lock(0, kVertexBytes, &data, D3DLOCK_DISCARD))) {
    auto *vertices = static_cast<DistortionVertex *>(data);
    // The table is in the portrait frame and each entry is turned while it is copied. The grid
    // point u = 0, v = 0 sits at portrait (720, 0) and lands at (0, 0); u = 1, v = 1 goes from (0,
    // 1280) to (1280, 720).
    for (uint32_t k = 0; k < kMeshVertices; k++) vertices[k] = ToLandscape(DistortionTable()[k]);
    mesh.vertexBuffer->Unlock();
  }
  if (SUCCEEDED(device->CreateIndexBuffer(kIndexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                          &mesh.indexBuffer, nullptr)) &&
      SUCCEEDED(mesh.indexBuffer->Lock(0, kIndexBytes, &data, D3DLOCK_DISCARD))) {
    std::memcpy(data, DistortionIndices(), kIndexBytes);
    mesh.indexBuffer->Unlock();
  }
  return mesh;
}

void DrawDistortionMesh(IDirect3DDevice9 *device, IDirect3DTexture9 *source, IDirect3DTexture9 *destination,
                        const DistortionMesh &mesh) {
  IDirect3DSurface9 *target = nullptr;
  destination->GetSurfaceLevel(0, &target);
  device->SetRenderTarget(0, target);
  // Direct3D 9 wants a depth surface at least as large as the render target, so the caller's is
  // unbound rather than matched against the destination.
  device->SetDepthStencilSurface(nullptr);
  for (D3DRENDERSTATETYPE state : {D3DRS_ALPHABLENDENABLE, D3DRS_ZENABLE, D3DRS_SCISSORTESTENABLE,
                                   D3DRS_ALPHATESTENABLE, D3DRS_SEPARATEALPHABLENDENABLE, D3DRS_STENCILENABLE})
    device->SetRenderState(state, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  D3DSURFACE_DESC desc = {};
  if (target != nullptr) target->GetDesc(&desc);
  // The viewport is taken from the destination's own size, while the vertices keep their fixed
  // pixel positions; the mesh is not scaled to fit another size.
  const D3DVIEWPORT9 viewport = {0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
  device->SetViewport(&viewport);
  device->SetVertexShader(nullptr);
  device->SetPixelShader(nullptr);
  device->SetTexture(0, source);
  // With no mip filter, sampling stays on the source's top level.
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, kMaxAnisotropy);
  // Clamping keeps filtering at u or v near 0 and 1 from blending in pixels of the opposite edge.
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  // The texel is multiplied by the vertex colour. The table's white (0xFFFFFFFF) leaves the
  // picture unchanged; a darker entry would dim its part of the picture.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  // The stride is passed apart from the format because each vertex ends in a pad member that the
  // format does not describe.
  device->SetStreamSource(0, mesh.vertexBuffer, 0, mesh.stride);
  device->SetIndices(mesh.indexBuffer);
  device->SetFVF(mesh.vertexFormat);
  device->DrawIndexedPrimitive(mesh.primitiveType, 0, 0, mesh.vertexCount, 0, mesh.primitiveCount);
  if (target != nullptr) target->Release();
}

CameraDistortionCorrectorImpl::~CameraDistortionCorrectorImpl() {
  if (mesh_.indexBuffer != nullptr) mesh_.indexBuffer->Release();
  if (mesh_.vertexBuffer != nullptr) mesh_.vertexBuffer->Release();
}

void CameraDistortionCorrectorImpl::Correct(IDirect3DTexture9 *source, IDirect3DTexture9 *destination) {
  if (source == nullptr || destination == nullptr) return;
  IDirect3DDevice9 *device = nullptr;
  if (FAILED(source->GetDevice(&device))) return;
  IDirect3DSurface9 *savedTarget = nullptr;
  IDirect3DSurface9 *savedDepth = nullptr;
  IDirect3DStateBlock9 *saved = nullptr;
  device->GetRenderTarget(0, &savedTarget);
  device->GetDepthStencilSurface(&savedDepth);
  // A state block does not hold the render target or the depth surface, which is why those two are
  // fetched separately above.
  device->CreateStateBlock(D3DSBT_ALL, &saved);
  DrawDistortionMesh(device, source, destination, mesh_);
  // The target goes back before the block is applied: SetRenderTarget resets the viewport to the
  // full target, and Apply then restores the caller's viewport over that.
  device->SetRenderTarget(0, savedTarget);
  device->SetDepthStencilSurface(savedDepth);
  if (saved != nullptr) {
    saved->Apply();
    saved->Release();
  }
  // GetRenderTarget, GetDepthStencilSurface and GetDevice each added a reference, which is given
  // back here.
  if (savedDepth != nullptr) savedDepth->Release();
  if (savedTarget != nullptr) savedTarget->Release();
  device->Release();
}

}  // namespace PlayVideo
