// Drawing the lists: list i belongs to render priority 210 - i, the
// priority the engine gives layers made with priority i, so a list is
// drawn right after the layers of its priority. Quads of a list go out as
// triangle lists in runs of equal clip, blend and filter. Whatever device
// state the drawing changes is read before and put back after it.
#include <algorithm>
#include <cstring>

#include "bitmapfont/bitmap-font.h"
#include "render/directx.h"
#include "tl2d-log.h"

namespace TL2D {
namespace {

// Draws the queued quads in rising priority order, in steps that leave room for other drawing in
// between. drawMark holds the first priority still to draw: ResetDrawMark() starts a pass,
// DrawUpTo() draws from the mark and moves it on, and DrawRest() finishes. Each step goes through
// DrawFontList(), where DrawList() gathers vertices in the staging array for DrawRun(). Drawing
// leaves the lists filled.
constexpr DWORD kFontFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// List i is drawn for render priority kListPriorityBase - i.
constexpr int32_t kListPriorityBase = 210;

// SaveState() and RestoreState() walk this table by index, so a render state newly set by the
// drawing must be listed here or it stays changed afterwards.
const D3DRENDERSTATETYPE kChangedStates[] = {
    D3DRS_ZENABLE,          D3DRS_ZWRITEENABLE,   D3DRS_CULLMODE,        D3DRS_ALPHABLENDENABLE,
    D3DRS_LIGHTING,         D3DRS_SCISSORTESTENABLE, D3DRS_ALPHATESTENABLE, D3DRS_FOGENABLE,
    D3DRS_ANTIALIASEDLINEENABLE, D3DRS_NORMALIZENORMALS, D3DRS_SEPARATEALPHABLENDENABLE,
    D3DRS_BLENDOP,          D3DRS_SRCBLEND,       D3DRS_DESTBLEND,       D3DRS_BLENDOPALPHA,
    D3DRS_SRCBLENDALPHA,    D3DRS_DESTBLENDALPHA, D3DRS_STENCILENABLE,   D3DRS_STENCILMASK,
    D3DRS_STENCILWRITEMASK, D3DRS_STENCILFAIL,    D3DRS_STENCILZFAIL,
};
const D3DSAMPLERSTATETYPE kChangedSamplerStates[] = {D3DSAMP_ADDRESSU, D3DSAMP_ADDRESSV,
                                                     D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER};
constexpr int kStateCount = sizeof(kChangedStates) / sizeof(kChangedStates[0]);
constexpr int kSamplerStateCount = sizeof(kChangedSamplerStates) / sizeof(kChangedSamplerStates[0]);

struct SavedState {
  DWORD states[kStateCount];
  DWORD samplerStates[kSamplerStateCount];
  DWORD fvf;
  RECT scissor;
  IDirect3DBaseTexture9 *texture;
  IDirect3DVertexShader9 *vertexShader;
  IDirect3DPixelShader9 *pixelShader;
  float vertexConstant[4], pixelConstant[4];
};

void SaveState(IDirect3DDevice9 *device, SavedState *saved) {
  for (int i = 0; i < kStateCount; i++) device->GetRenderState(kChangedStates[i], &saved->states[i]);
  for (int i = 0; i < kSamplerStateCount; i++)
    device->GetSamplerState(0, kChangedSamplerStates[i], &saved->samplerStates[i]);
  device->GetFVF(&saved->fvf);
  device->GetScissorRect(&saved->scissor);
  // The Get calls for the texture and shaders add a reference, which RestoreState() drops. A
  // failed call leaves null, so nothing undefined is bound or released later.
  if (device->GetTexture(0, &saved->texture) != D3D_OK) saved->texture = nullptr;
  if (device->GetVertexShader(&saved->vertexShader) != D3D_OK) saved->vertexShader = nullptr;
  if (device->GetPixelShader(&saved->pixelShader) != D3D_OK) saved->pixelShader = nullptr;
  device->GetVertexShaderConstantF(4, saved->vertexConstant, 1);
  device->GetPixelShaderConstantF(0, saved->pixelConstant, 1);
}

void RestoreState(IDirect3DDevice9 *device, SavedState *saved) {
  for (int i = 0; i < kStateCount; i++) device->SetRenderState(kChangedStates[i], saved->states[i]);
  for (int i = 0; i < kSamplerStateCount; i++)
    device->SetSamplerState(0, kChangedSamplerStates[i], saved->samplerStates[i]);
  device->SetFVF(saved->fvf);
  device->SetScissorRect(&saved->scissor);
  device->SetTexture(0, saved->texture);
  device->SetVertexShader(saved->vertexShader);
  device->SetPixelShader(saved->pixelShader);
  device->SetVertexShaderConstantF(4, saved->vertexConstant, 1);
  device->SetPixelShaderConstantF(0, saved->pixelConstant, 1);
  // Released only after the objects are bound again, when the device holds its own reference.
  if (saved->texture != nullptr) saved->texture->Release();
  if (saved->vertexShader != nullptr) saved->vertexShader->Release();
  if (saved->pixelShader != nullptr) saved->pixelShader->Release();
}

void BeginFontDrawing(CDirectX *dx, const BitmapFontState *font) {
  static const float kZero[4] = {0, 0, 0, 0};
  IDirect3DDevice9 *device = dx->device;
  SetDefaultRenderStates(dx);
  device->SetVertexShaderConstantF(4, kZero, 1);
  device->SetPixelShaderConstantF(0, kZero, 1);
  device->SetTexture(0, font->texture);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetFVF(kFontFvf);
}

bool SameDrawState(const FontQuad &a, const FontQuad &b) {
  return a.clipX == b.clipX && a.clipY == b.clipY && a.clipWidth == b.clipWidth &&
         a.clipHeight == b.clipHeight && a.blend == b.blend && a.filter == b.filter;
}

void ApplyDrawState(CDirectX *dx, const FontQuad &quad) {
  IDirect3DDevice9 *device = dx->device;
  DWORD filter = quad.filter == kFontFilterLinear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
  SetScissor(dx, quad.clipX, quad.clipY, quad.clipWidth, quad.clipHeight);
  // With source alpha 0.25, white over grey 0.5 gives 0.25 + 0.5 * 0.75 = 0.625 for normal, 0.5 +
  // 0.25 = 0.75 for additive, and 0.5 - 0.25 = 0.25 for subtract, which needs the reversed
  // operation to take the source from the target.
  device->SetRenderState(D3DRS_BLENDOP, quad.blend == kFontBlendSubtract ? D3DBLENDOP_REVSUBTRACT
                                                                         : D3DBLENDOP_ADD);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND,
                         quad.blend == kFontBlendNormal ? D3DBLEND_INVSRCALPHA : D3DBLEND_ONE);
  device->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX);
  device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ONE);
}

void DrawRun(CDirectX *dx, const FontVertex *vertices, int32_t quads) {
  if (dx->device == nullptr || vertices == nullptr || quads <= 0) {
    OutputErrorLog("tl2dfont", "draw_primitive ) Illegal param");
    return;
  }
  // Two triangles and six vertices per quad: 3 quads send 6 triangles from 18 vertices. Direct3D
  // is done with the array when the call returns, so DrawList() can refill the staging array for
  // the next run.
  dx->device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(2 * quads), vertices,
                              sizeof(FontVertex));
}

void DrawList(CDirectX *dx, BitmapFontState *font, const FontList &list) {
  int32_t run = 0;
  const FontQuad *runHead = nullptr;
  for (int32_t index = list.first, n = 0; index != 0 && n < list.count;
       index = font->quads[index].next, n++) {
    const FontQuad &quad = font->quads[index];
    // The staged quads must go out before ApplyDrawState() changes the device. Runs join
    // neighbours only, which keeps the queueing order of overlapping quads: states A A B A make
    // runs of 2, 1 and 1.
    if (runHead != nullptr && !SameDrawState(*runHead, quad)) {
      DrawRun(dx, font->staging, run);
      run = 0;
    }
    if (run == 0) {
      runHead = &quad;
      ApplyDrawState(dx, quad);
    }
    std::memcpy(font->staging + 6 * run, quad.vertices, sizeof quad.vertices);
    run++;
  }
  if (run > 0) DrawRun(dx, font->staging, run);
}

}  // namespace

void DrawFontList(int32_t from, int32_t to) {
  BitmapFontState *font = GetBitmapFont();
  CDirectX *dx = GetDirectX();
  if (font == nullptr || dx->device == nullptr) return;
  // Keeps the list index 210 - priority within 0 to 200: a mark of -1 starts at priority 10, which
  // is list 200, and priority 210 is list 0. If the range ends up empty, the loop does not run.
  int32_t first = std::max(from, kListPriorityBase - kFontListLast);
  int32_t last = std::min(to, kListPriorityBase);
  SavedState saved;
  bool begun = false;
  for (int32_t priority = first; priority <= last; priority++) {
    const FontList &list = font->lists[kListPriorityBase - priority];
    if (list.count == 0) continue;
    // Saving waits for the first list with quads, so a step with nothing to draw leaves the device
    // untouched.
    if (!begun) {
      SaveState(dx->device, &saved);
      BeginFontDrawing(dx, font);
      begun = true;
    }
    DrawList(dx, font, list);
  }
  if (begun) RestoreState(dx->device, &saved);
}

void BitmapFont::ResetDrawMark() {
  if (BitmapFontState *font = GetBitmapFont()) font->drawMark = -1;
}

// Priorities should rise within a pass: after a reset, DrawUpTo(50) draws 10 to 50 and
// DrawUpTo(60) then draws 51 to 60. A value below the mark draws nothing but sets the mark back,
// so lists already drawn would come out again.
void BitmapFont::DrawUpTo(int32_t priority) {
  BitmapFontState *font = GetBitmapFont();
  if (font == nullptr) return;
  DrawFontList(font->drawMark, priority);
  font->drawMark = priority + 1;
}

void BitmapFont::DrawRest() {
  BitmapFontState *font = GetBitmapFont();
  if (font == nullptr) return;
  DrawFontList(font->drawMark, kFontListAllPriorities);
  font->drawMark = kFontListAllPriorities + 1;
}

}  // namespace TL2D
