/*
 * Translates the device's render, viewport and sampler states into OpenGL calls. Small mapping
 * functions turn each D3D9 enumeration into its GL counterpart, with a fallback for values they do
 * not list, and the Apply functions feed the results to GL. ApplyOutputState changes the current
 * context, so it has to run after any clear or blit that alters scissor or write masks and before
 * the draw itself. ApplySampler writes into a sampler object instead, which keeps its parameters
 * between draws. Nothing is remembered here from one call to the next.
 */
#include "gl/draw_state.h"

#include <algorithm>
#include <cmath>

namespace d3d9lite {

namespace {

GLenum BlendFactor(DWORD factor) {
  switch (factor) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    // Factors without a case above blend as one.
    default: return GL_ONE;
  }
}

GLenum BlendEquation(DWORD op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

GLenum Compare(DWORD func) {
  // Indexed directly by the D3DCMP value, which starts at 1 for NEVER; entry 0 only fills the gap,
  // and it passes like any value past the end.
  static const GLenum table[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL,
                                 GL_GEQUAL, GL_ALWAYS};
  return func <= D3DCMP_ALWAYS ? table[func] : GL_ALWAYS;
}

GLenum StencilOp(DWORD op) {
  // D3DSTENCILOP values also start at 1, so entry 0 is a filler that keeps. D3D9's saturating
  // INCRSAT and DECRSAT are GL_INCR and GL_DECR, while its plain INCR and DECR wrap.
  static const GLenum table[] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP,
                                 GL_DECR_WRAP};
  return op <= D3DSTENCILOP_DECR ? table[op] : GL_KEEP;
}

GLenum Address(DWORD mode) {
  switch (mode) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
  }
}

// GL sets anisotropy as a separate parameter on top of linear filtering, so an anisotropic filter
// counts as linear here.
bool Linear(DWORD filter) { return filter == D3DTEXF_LINEAR || filter == D3DTEXF_ANISOTROPIC; }

void ApplyBlend(const State &s) {
  const auto &r = s.render;
  if (!r[D3DRS_ALPHABLENDENABLE]) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  bool separate = r[D3DRS_SEPARATEALPHABLENDENABLE] != 0;
  // Unless separate alpha blending is on, alpha takes the colour's operation and factors, and the
  // alpha states are ignored.
  DWORD op = r[D3DRS_BLENDOP], op_alpha = separate ? r[D3DRS_BLENDOPALPHA] : op;
  DWORD src_alpha = separate ? r[D3DRS_SRCBLENDALPHA] : r[D3DRS_SRCBLEND];
  DWORD dst_alpha = separate ? r[D3DRS_DESTBLENDALPHA] : r[D3DRS_DESTBLEND];
  glBlendEquationSeparate(BlendEquation(op), BlendEquation(op_alpha));
  glBlendFuncSeparate(BlendFactor(r[D3DRS_SRCBLEND]), BlendFactor(r[D3DRS_DESTBLEND]), BlendFactor(src_alpha),
                      BlendFactor(dst_alpha));
  D3DCOLOR f = r[D3DRS_BLENDFACTOR];
  // D3DCOLOR packs ARGB from the top byte down, while GL takes red, green, blue, alpha: 0x80FF0000
  // becomes 1, 0, 0 and about 0.5.
  glBlendColor(((f >> 16) & 0xFF) / 255.0f, ((f >> 8) & 0xFF) / 255.0f, (f & 0xFF) / 255.0f, (f >> 24) / 255.0f);
}

void ApplyDepthStencil(const State &s, bool has_depth) {
  const auto &r = s.render;
  if (has_depth && r[D3DRS_ZENABLE]) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(Compare(r[D3DRS_ZFUNC]));
    glDepthMask(r[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  } else {
    // The depth mask can stay as it was: GL writes no depth while the depth test is disabled.
    glDisable(GL_DEPTH_TEST);
  }
  if (!has_depth || !r[D3DRS_STENCILENABLE]) {
    glDisable(GL_STENCIL_TEST);
    return;
  }
  glEnable(GL_STENCIL_TEST);
  // Reference and masks are cut to 8 bits, the width of the stencil part of a D24S8 surface.
  glStencilFunc(Compare(r[D3DRS_STENCILFUNC]), (GLint)(r[D3DRS_STENCILREF] & 0xFF), r[D3DRS_STENCILMASK] & 0xFF);
  // Both APIs tell the same three outcomes apart: stencil fails, stencil passes but depth fails,
  // both pass.
  glStencilOp(StencilOp(r[D3DRS_STENCILFAIL]), StencilOp(r[D3DRS_STENCILZFAIL]), StencilOp(r[D3DRS_STENCILPASS]));
  glStencilMask(r[D3DRS_STENCILWRITEMASK] & 0xFF);
}

// The picture in the framebuffer is the device's, row for row, so the
// device's clockwise is GL's counter-clockwise.
void ApplyCull(const State &s) {
  DWORD mode = s.render[D3DRS_CULLMODE];
  if (mode == D3DCULL_NONE) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  // With counter-clockwise fixed as front, culling the device's clockwise triangles drops GL's
  // front faces; the other culling mode drops the back ones.
  glCullFace(mode == D3DCULL_CW ? GL_FRONT : GL_BACK);
}

}  // namespace

RECT ScaleRect(const RECT &rect, float scale) {
  if (scale == 1.0f) return rect;
  // Rounds outwards, so partly covered pixels are included: at scale 0.5 the rectangle 3,3,8,9
  // becomes 1,1,4,5.
  return RECT{(LONG)std::floor(rect.left * scale), (LONG)std::floor(rect.top * scale),
              (LONG)std::ceil(rect.right * scale), (LONG)std::ceil(rect.bottom * scale)};
}

void ApplyOutputState(const State &s, bool has_depth, float scale) {
  ApplyBlend(s);
  DWORD mask = s.render[D3DRS_COLORWRITEENABLE];
  // Bits 0 to 3 enable red, green, blue and alpha, so a mask of 7 writes colour and leaves the
  // target's alpha alone.
  glColorMask(mask & 1 ? GL_TRUE : GL_FALSE, mask & 2 ? GL_TRUE : GL_FALSE, mask & 4 ? GL_TRUE : GL_FALSE,
              mask & 8 ? GL_TRUE : GL_FALSE);
  ApplyDepthStencil(s, has_depth);
  ApplyCull(s);
  const D3DVIEWPORT9 &v = s.viewport;
  // The corners are scaled, not the size, so the viewport rounds like any other rectangle: X 1 and
  // width 5 at scale 0.5 span 0 to 3. Y is not flipped, as row 0 of the framebuffer is the
  // device's top row.
  RECT view = ScaleRect(RECT{(LONG)v.X, (LONG)v.Y, (LONG)(v.X + v.Width), (LONG)(v.Y + v.Height)}, scale);
  glViewport(view.left, view.top, view.right - view.left, view.bottom - view.top);
  glDepthRange(v.MinZ, v.MaxZ);
  if (s.render[D3DRS_SCISSORTESTENABLE]) {
    glEnable(GL_SCISSOR_TEST);
    RECT r = ScaleRect(s.scissor, scale);
    glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

void ApplySampler(const State &state, unsigned stage, GLuint sampler, bool anisotropy) {
  const auto &s = state.sampler[stage];
  DWORD min = s[D3DSAMP_MINFILTER], mip = s[D3DSAMP_MIPFILTER];
  // GL packs the minifying and mip filters into one value. Without a mip filter this first choice
  // stands and only the base level is sampled; linear within a level and point between levels
  // gives GL_LINEAR_MIPMAP_NEAREST.
  GLenum min_filter = Linear(min) ? GL_LINEAR : GL_NEAREST;
  if (mip == D3DTEXF_POINT) min_filter = Linear(min) ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  if (Linear(mip)) min_filter = Linear(min) ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, (GLint)min_filter);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, Linear(s[D3DSAMP_MAGFILTER]) ? GL_LINEAR : GL_NEAREST);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, (GLint)Address(s[D3DSAMP_ADDRESSU]));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, (GLint)Address(s[D3DSAMP_ADDRESSV]));
  D3DCOLOR b = s[D3DSAMP_BORDERCOLOR];
  const float border[4] = {((b >> 16) & 0xFF) / 255.0f, ((b >> 8) & 0xFF) / 255.0f, (b & 0xFF) / 255.0f,
                           (b >> 24) / 255.0f};
  glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
  // Leaves the anisotropy parameter untouched, since a GL 3.3 context knows it only through an
  // extension.
  if (!anisotropy) return;
  bool aniso = min == D3DTEXF_ANISOTROPIC || s[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
  float most = (float)std::clamp<DWORD>(s[D3DSAMP_MAXANISOTROPY], 1, 16);
  // Writing 1 when neither filter is anisotropic clears a value left in the sampler object by
  // earlier states. The clamp turns 0 into 1, as GL rejects anything lower.
  glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY, aniso ? most : 1.0f);
}

}  // namespace d3d9lite
