/*
 * Builds the state a device starts from and counts the objects a State names. A State is a plain
 * value: copying it copies pointers without taking holds. Whoever keeps a copy therefore calls
 * HoldObjects after copying, and UnholdObjects before overwriting or dropping it, as StateBlock
 * does.
 */
#include "core/state.h"

#include <cstring>

#include "core/shader.h"
#include "resources/resources.h"

namespace d3d9lite {

// Render states are DWORDs, so a float travels as its bit pattern: 1.0f becomes 0x3f800000, where
// a cast would give 1.
static DWORD FloatBits(float f) {
  DWORD bits;
  memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Lists the defaults that matter beyond zero and relies on SetDefaultState having cleared the
// array: D3DRS_ALPHABLENDENABLE and D3DRS_FOGENABLE, for example, are off because nothing sets
// them here.
static void SetRenderDefaults(std::array<DWORD, kRenderStates> &rs, bool auto_depth) {
  rs[D3DRS_ZENABLE] = auto_depth ? D3DZB_TRUE : D3DZB_FALSE;
  rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
  rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  rs[D3DRS_ZWRITEENABLE] = TRUE;
  rs[D3DRS_LASTPIXEL] = TRUE;
  rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  rs[D3DRS_CULLMODE] = D3DCULL_CCW;
  rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_FOGEND] = FloatBits(1.0f);
  rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
  rs[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_STENCILMASK] = 0xffffffff;
  rs[D3DRS_STENCILWRITEMASK] = 0xffffffff;
  rs[D3DRS_TEXTUREFACTOR] = 0xffffffff;
  rs[D3DRS_CLIPPING] = TRUE;
  rs[D3DRS_LIGHTING] = TRUE;
  rs[D3DRS_COLORVERTEX] = TRUE;
  rs[D3DRS_LOCALVIEWER] = TRUE;
  rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  rs[D3DRS_POINTSIZE] = FloatBits(1.0f);
  rs[D3DRS_POINTSIZE_MIN] = FloatBits(1.0f);
  rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
  rs[D3DRS_MULTISAMPLEMASK] = 0xffffffff;
  rs[D3DRS_POINTSIZE_MAX] = FloatBits(64.0f);
  // One bit per channel: red 1, green 2, blue 4, alpha 8, together 0xf.
  rs[D3DRS_COLORWRITEENABLE] = 0xf;
  rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  rs[D3DRS_CCW_STENCILFAIL] = D3DSTENCILOP_KEEP;
  rs[D3DRS_CCW_STENCILZFAIL] = D3DSTENCILOP_KEEP;
  rs[D3DRS_CCW_STENCILPASS] = D3DSTENCILOP_KEEP;
  rs[D3DRS_CCW_STENCILFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_COLORWRITEENABLE1] = 0xf;
  rs[D3DRS_COLORWRITEENABLE2] = 0xf;
  rs[D3DRS_COLORWRITEENABLE3] = 0xf;
  rs[D3DRS_BLENDFACTOR] = 0xffffffff;
  rs[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
  rs[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
}

static void SetSamplerDefaults(std::array<DWORD, kSamplerStates> &s) {
  s[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
  s[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
  s[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
  s[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
  s[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
  s[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
  s[D3DSAMP_MAXANISOTROPY] = 1;
}

// Only stage 0 does work by default; the disabled colour operation of stage 1 ends the chain
// there.
static void SetStageDefaults(std::array<DWORD, kStageStates> &s, unsigned stage) {
  s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
  s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
  s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
  s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
  s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
  s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
  // Each stage reads the coordinate set of its own number, so stage 3 starts with set 3.
  s[D3DTSS_TEXCOORDINDEX] = stage;
  s[D3DTSS_COLORARG0] = D3DTA_CURRENT;
  s[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
  s[D3DTSS_RESULTARG] = D3DTA_CURRENT;
}

void SetDefaultState(State &state, bool auto_depth) {
  // Overwrites the object pointers without dropping holds, so holds taken for the old contents
  // must be dropped before this call.
  state = State();
  SetRenderDefaults(state.render, auto_depth);
  for (auto &sampler : state.sampler) SetSamplerDefaults(sampler);
  for (unsigned i = 0; i < kStages; i++) SetStageDefaults(state.stage[i], i);
  // The other elements are zero already, so the diagonal alone makes an identity.
  for (D3DMATRIX &m : state.transforms) m._11 = m._22 = m._33 = m._44 = 1.0f;
  state.viewport.MaxZ = 1.0f;
}

template <class T>
static void HoldIf(T *object) {
  if (object) object->Hold();
}
template <class T>
static void UnholdIf(T *object) {
  if (object) object->Unhold();
}

// Counts bindings, not distinct objects: a texture set on two samplers is held twice, and
// UnholdObjects drops it twice.
void HoldObjects(const State &state) {
  for (Texture *t : state.textures) HoldIf(t);
  HoldIf(state.stream0.buffer);
  HoldIf(state.indices);
  HoldIf(state.vertex_shader);
  HoldIf(state.pixel_shader);
}

// Must visit the same members as HoldObjects, or counts drift. The pointers stay in `state`, so it
// must not be used for its objects afterwards.
void UnholdObjects(const State &state) {
  for (Texture *t : state.textures) UnholdIf(t);
  UnholdIf(state.stream0.buffer);
  UnholdIf(state.indices);
  UnholdIf(state.vertex_shader);
  UnholdIf(state.pixel_shader);
}

}  // namespace d3d9lite
