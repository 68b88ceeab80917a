// The game's render callbacks: what the player, through its utilities,
// asks the game to draw, on the one device context.
#include <cstring>

#include "direct/direct-sprite-flush.h"
#include "ixa-render.h"
#include "kzm-heap.h"
#include "render/directx.h"
#include "tl2d-bitmap-font.h"
#include "tl2d-log.h"
#include "tl2d-primitive.h"
#include "tl2d-texture-prim.h"
#include "tl2d-render.h"
#include "tl2d-shape-draw.h"

namespace TL2D {
namespace {

// The draw record's layout (the utility library's 48-byte block).
struct DrawRecord {
  int32_t type;
  int32_t flags;
  int32_t textureId;
  int32_t reserved;
  float multiply[4];
  float add[4];
};
static_assert(sizeof(DrawRecord) == 48, "the draw record is 48 bytes");

constexpr UINT kScreenVertexBytes = sizeof(ScreenVertex);

void InitFrame() {
  CDirectX *dx = GetDirectX();
  SetBaseShaders(dx);
  SetViewport(dx);
  SetDefaultProjection(dx);
  ResetScissor(dx);
  SetDefaultRenderStates(dx);
  dx->maskActive = false;
  dx->maskValues[0] = -1;
  dx->maskValues[1] = 0;
}

void FinishFrame() {
  CDirectX *dx = GetDirectX();
  SetViewport(dx);
  SetDefaultRenderStates(dx);
}

void SetMaskCallback(int32_t operation, int32_t level, int32_t x, int32_t y, int32_t width,
                     int32_t height) {
  SetMask(GetDirectX(), operation, level, x, y, width, height);
}

void SetBlendFunc(uint32_t kind) { SetBlendKind(GetDirectX(), static_cast<int32_t>(kind)); }

void SetPriority(int32_t priority) {
  BitmapFont::DrawUpTo(priority);
  FlushDirectSprites(priority);
}

void SetFilterCallback(int32_t kind, uint8_t on, const void *data) {
  SetFilter(GetDirectX(), kind, on != 0, data);
}

// The player keeps layer data 4-byte aligned: blocks are read by copy.
template <typename T>
T ReadBlock(const void *block) {
  T value;
  std::memcpy(&value, block, sizeof(value));
  return value;
}

// The blends that weigh the source by its alpha (and keep the target's
// alpha at least): a source of alpha 0 leaves the target as it was.
bool WeighsSourceByAlpha(int32_t blendKind) {
  return blendKind == 0 || blendKind == 8 || blendKind == 9 || blendKind == 70;
}

// An untextured draw whose colour has no alpha, outside masks and colour
// filters, changes no pixel: the layouts' empty placeholders are such
// boxes, and the software rasteriser would blend every pixel under them.
bool ChangesNoPixel(const CDirectX *dx, const DrawRecord &record) {
  if (record.textureId >= 1 || !(record.multiply[3] <= 0.0f && record.add[3] <= 0.0f)) return false;
  if (dx->maskActive || dx->filterEnabled != 0 || !WeighsSourceByAlpha(dx->blendKind)) return false;
  DWORD blending = FALSE;
  return dx->device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blending) == D3D_OK && blending != FALSE;
}

void DrawPrimitiveCallback(const void *data, int32_t count, const void *block, uint64_t user) {
  if (block == nullptr) return;
  DrawRecord record = ReadBlock<DrawRecord>(block);
  CDirectX *dx = GetDirectX();
  if (ChangesNoPixel(dx, record)) return;
  // The layer's effect block, which the player passes through as it was given.
  ShaderRecord shader;
  const void *layerBlock = reinterpret_cast<const void *>(user);
  if (layerBlock) shader = ReadBlock<ShaderRecord>(layerBlock);
  BindTexture(dx, record.textureId, layerBlock ? &shader : nullptr);
  SetColorConstants(dx, record.multiply, record.add);
  DrawPrimitive(dx, static_cast<const float *>(data), count, record.flags, record.type);
}

void DrawScreenList(CDirectX *dx, D3DPRIMITIVETYPE type, const void *data,
                    UINT primitivesPerRecord) {
  PrimitiveListBlock block = ReadBlock<PrimitiveListBlock>(data);
  IDirect3DDevice9 *device = dx->device;
  device->SetTexture(0, dx->white);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  device->SetFVF(kScreenLineFvf);
  if (block.count > 0 && block.records != nullptr)
    DrawVertices(dx, type, static_cast<UINT>(block.count) * primitivesPerRecord, block.records,
                 kScreenVertexBytes);
}

void DrawCustomShape(CDirectX *dx, uint32_t kind, const ShapeDrawCall &call) {
  switch (kind) {
    case kShapeLines:
      DrawScreenList(dx, D3DPT_LINELIST, call.block, 1);
      return;
    case kShapeBoxFill:
      DrawScreenList(dx, D3DPT_TRIANGLELIST, call.block, 2);
      return;
    case kShapeTextureQuads:
      SetColorConstants(dx, call.color, call.addColor);
      UploadProjection(dx);
      ReadBlock<CTexturePrim *>(call.block)->Draw();
      return;
    case kShapeRenderPrim:
      ReadBlock<CRenderPrim *>(call.block)->Draw(call);
      return;
    case kShapeSelfDrawing: {
      ISelfDrawing *object = ReadBlock<ISelfDrawing *>(call.block);
      object->BeginDraw(dx, dx->device, call);
      object->Draw();
      object->EndDraw();
      return;
    }
    case kShapeFunction: {
      ShapeDrawFunction function = ReadBlock<ShapeDrawFunction>(call.block);
      if (function.function != nullptr) function.function(function.user, call);
      return;
    }
    default:
      return;
  }
}

void DrawShape(uint32_t shape, const float *color, const float *addColor, uint64_t user) {
  if ((shape & 1u) == 0 || user == 0) return;
  CDirectX *dx = GetDirectX();
  ShapeDrawCall call = {{shape, 0, 0, 0, 0, 0, 0, 0}, color, addColor,
                        reinterpret_cast<const void *>(user)};
  DrawCustomShape(dx, (shape >> 1) & 0x3FFu, call);
  SetBaseShaders(dx);
}

void LoadProjection(const float *matrix) { SetProjection(GetDirectX(), matrix); }

int32_t GetScreenSizeCallback(int32_t *x, int32_t *y, int32_t *width, int32_t *height) {
  *x = 0;
  *y = 0;
  GetScreenSize(width, height);
  return 1;
}

int32_t GetNearFarCallback(float *nearPlane, float *farPlane) {
  GetNearFar(nearPlane, farPlane);
  return 1;
}

void *MallocCallback(void *user, size_t size) {
  void *block = kzm_heap_alloc(nullptr, static_cast<uint32_t>(size), 16);
  if (block == nullptr)
    OutputErrorLog("IXAUTILS_RenderParams", "%s(ctxt = %p, size = %d)",
                   "IXAUTILS::CRenderParams::malloc_cb", user, static_cast<int>(size));
  return block;
}

void *ReallocCallback(void *user, void *block, size_t size) {
  void *grown = kzm_heap_alloc(block, static_cast<uint32_t>(size), 16);
  if (grown == nullptr)
    OutputErrorLog("IXAUTILS_RenderParams", "%s(ctxt = %p, mem = %p, size = %d)",
                   "IXAUTILS::CRenderParams::realloc_cb", user, block, static_cast<int>(size));
  return grown;
}

void FreeCallback(void *, void *block) { kzm_heap_free(block); }

template <typename F>
ixa_render_callback Slot(F function) {
  return reinterpret_cast<ixa_render_callback>(function);
}

ixa_render_params MakeGameRenderParams() {
  ixa_render_params params = {};
  params.data_versions = kRenderDataVersion;
  params.callbacks[IXA_RENDER_INIT_FRAME - 1] = Slot(&InitFrame);
  params.callbacks[IXA_RENDER_FINISH_FRAME - 1] = Slot(&FinishFrame);
  params.callbacks[IXA_RENDER_SET_MASK - 1] = Slot(&SetMaskCallback);
  params.callbacks[IXA_RENDER_SET_BLEND_FUNC - 1] = Slot(&SetBlendFunc);
  params.callbacks[IXA_RENDER_SET_PRIORITY - 1] = Slot(&SetPriority);
  params.callbacks[IXA_RENDER_SET_FILTER - 1] = Slot(&SetFilterCallback);
  params.callbacks[IXA_RENDER_DRAW_PRIMITIVE - 1] = Slot(&DrawPrimitiveCallback);
  params.callbacks[IXA_RENDER_DRAW_SHAPE - 1] = Slot(&DrawShape);
  params.callbacks[IXA_RENDER_LOAD_PROJECTION_MATRIX44 - 1] = Slot(&LoadProjection);
  params.callbacks[IXA_RENDER_GET_SCREEN_SIZE - 1] = Slot(&GetScreenSizeCallback);
  params.callbacks[IXA_RENDER_GET_NEAR_FAR - 1] = Slot(&GetNearFarCallback);
  params.malloc_cb = &MallocCallback;
  params.realloc_cb = &ReallocCallback;
  params.free_cb = &FreeCallback;
  return params;
}

ixa_render_params g_gameRenderParams = MakeGameRenderParams();

}  // namespace

ixa_render_params *GetGameRenderParams() { return &g_gameRenderParams; }

}  // namespace TL2D
