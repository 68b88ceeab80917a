/*
 * Turns Direct3D state numbers, enum values and flags into short text. Three tables give each
 * known state a name and a kind; an index over each table finds the row by state number, and the
 * kind then picks how the value prints: as a number, hex, a float or a name from a word list. The
 * same indexes answer whether a state is kept, so adding or removing a row changes both the text
 * and that answer. The remaining helpers name primitives, pools and usage flags and do
 * printf-style formatting.
 */
#include "core/names.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace d3d9lite {

namespace {

// Decides how a value prints. A new kind needs a case in Value; without one its values come out as
// plain decimal numbers.
enum class Kind {
  Number, Bool, Hex, Float, ZBuffer, Fill, Shade, Cull, Cmp, Blend, BlendOp, StencilOp, Fog, Mcs,
  Address, Filter, TextureOp, TextureArg
};

struct StateName {
  DWORD state;
  const char *name;
  Kind kind;
};

// Row order is free, as StateIndex places each row by its number. A state left out gives empty
// text from RenderStateText and false from RenderStateKept. The kind has to fit how Direct3D packs
// the value: FOGSTART holds the bits of a float, so Kind::Number would print 1.0 as 1065353216.
const StateName kRenderStates[] = {
    {D3DRS_ZENABLE, "ZENABLE", Kind::ZBuffer},
    {D3DRS_FILLMODE, "FILLMODE", Kind::Fill},
    {D3DRS_SHADEMODE, "SHADEMODE", Kind::Shade},
    {D3DRS_ZWRITEENABLE, "ZWRITEENABLE", Kind::Bool},
    {D3DRS_ALPHATESTENABLE, "ALPHATESTENABLE", Kind::Bool},
    {D3DRS_LASTPIXEL, "LASTPIXEL", Kind::Bool},
    {D3DRS_SRCBLEND, "SRCBLEND", Kind::Blend},
    {D3DRS_DESTBLEND, "DESTBLEND", Kind::Blend},
    {D3DRS_CULLMODE, "CULLMODE", Kind::Cull},
    {D3DRS_ZFUNC, "ZFUNC", Kind::Cmp},
    {D3DRS_ALPHAREF, "ALPHAREF", Kind::Number},
    {D3DRS_ALPHAFUNC, "ALPHAFUNC", Kind::Cmp},
    {D3DRS_DITHERENABLE, "DITHERENABLE", Kind::Bool},
    {D3DRS_ALPHABLENDENABLE, "ALPHABLENDENABLE", Kind::Bool},
    {D3DRS_FOGENABLE, "FOGENABLE", Kind::Bool},
    {D3DRS_SPECULARENABLE, "SPECULARENABLE", Kind::Bool},
    {D3DRS_FOGCOLOR, "FOGCOLOR", Kind::Hex},
    {D3DRS_FOGTABLEMODE, "FOGTABLEMODE", Kind::Fog},
    {D3DRS_FOGSTART, "FOGSTART", Kind::Float},
    {D3DRS_FOGEND, "FOGEND", Kind::Float},
    {D3DRS_FOGDENSITY, "FOGDENSITY", Kind::Float},
    {D3DRS_RANGEFOGENABLE, "RANGEFOGENABLE", Kind::Bool},
    {D3DRS_STENCILENABLE, "STENCILENABLE", Kind::Bool},
    {D3DRS_STENCILFAIL, "STENCILFAIL", Kind::StencilOp},
    {D3DRS_STENCILZFAIL, "STENCILZFAIL", Kind::StencilOp},
    {D3DRS_STENCILPASS, "STENCILPASS", Kind::StencilOp},
    {D3DRS_STENCILFUNC, "STENCILFUNC", Kind::Cmp},
    {D3DRS_STENCILREF, "STENCILREF", Kind::Number},
    {D3DRS_STENCILMASK, "STENCILMASK", Kind::Hex},
    {D3DRS_STENCILWRITEMASK, "STENCILWRITEMASK", Kind::Hex},
    {D3DRS_TEXTUREFACTOR, "TEXTUREFACTOR", Kind::Hex},
    {D3DRS_CLIPPING, "CLIPPING", Kind::Bool},
    {D3DRS_LIGHTING, "LIGHTING", Kind::Bool},
    {D3DRS_AMBIENT, "AMBIENT", Kind::Hex},
    {D3DRS_FOGVERTEXMODE, "FOGVERTEXMODE", Kind::Fog},
    {D3DRS_COLORVERTEX, "COLORVERTEX", Kind::Bool},
    {D3DRS_LOCALVIEWER, "LOCALVIEWER", Kind::Bool},
    {D3DRS_NORMALIZENORMALS, "NORMALIZENORMALS", Kind::Bool},
    {D3DRS_DIFFUSEMATERIALSOURCE, "DIFFUSEMATERIALSOURCE", Kind::Mcs},
    {D3DRS_SPECULARMATERIALSOURCE, "SPECULARMATERIALSOURCE", Kind::Mcs},
    {D3DRS_AMBIENTMATERIALSOURCE, "AMBIENTMATERIALSOURCE", Kind::Mcs},
    {D3DRS_EMISSIVEMATERIALSOURCE, "EMISSIVEMATERIALSOURCE", Kind::Mcs},
    {D3DRS_VERTEXBLEND, "VERTEXBLEND", Kind::Number},
    {D3DRS_CLIPPLANEENABLE, "CLIPPLANEENABLE", Kind::Hex},
    {D3DRS_POINTSIZE, "POINTSIZE", Kind::Float},
    {D3DRS_POINTSIZE_MIN, "POINTSIZE_MIN", Kind::Float},
    {D3DRS_POINTSPRITEENABLE, "POINTSPRITEENABLE", Kind::Bool},
    {D3DRS_POINTSCALEENABLE, "POINTSCALEENABLE", Kind::Bool},
    {D3DRS_MULTISAMPLEANTIALIAS, "MULTISAMPLEANTIALIAS", Kind::Bool},
    {D3DRS_MULTISAMPLEMASK, "MULTISAMPLEMASK", Kind::Hex},
    {D3DRS_POINTSIZE_MAX, "POINTSIZE_MAX", Kind::Float},
    {D3DRS_COLORWRITEENABLE, "COLORWRITEENABLE", Kind::Hex},
    {D3DRS_BLENDOP, "BLENDOP", Kind::BlendOp},
    {D3DRS_SCISSORTESTENABLE, "SCISSORTESTENABLE", Kind::Bool},
    {D3DRS_SLOPESCALEDEPTHBIAS, "SLOPESCALEDEPTHBIAS", Kind::Float},
    {D3DRS_ANTIALIASEDLINEENABLE, "ANTIALIASEDLINEENABLE", Kind::Bool},
    {D3DRS_TWOSIDEDSTENCILMODE, "TWOSIDEDSTENCILMODE", Kind::Bool},
    {D3DRS_CCW_STENCILFAIL, "CCW_STENCILFAIL", Kind::StencilOp},
    {D3DRS_CCW_STENCILZFAIL, "CCW_STENCILZFAIL", Kind::StencilOp},
    {D3DRS_CCW_STENCILPASS, "CCW_STENCILPASS", Kind::StencilOp},
    {D3DRS_CCW_STENCILFUNC, "CCW_STENCILFUNC", Kind::Cmp},
    {D3DRS_COLORWRITEENABLE1, "COLORWRITEENABLE1", Kind::Hex},
    {D3DRS_COLORWRITEENABLE2, "COLORWRITEENABLE2", Kind::Hex},
    {D3DRS_COLORWRITEENABLE3, "COLORWRITEENABLE3", Kind::Hex},
    {D3DRS_BLENDFACTOR, "BLENDFACTOR", Kind::Hex},
    {D3DRS_SRGBWRITEENABLE, "SRGBWRITEENABLE", Kind::Bool},
    {D3DRS_DEPTHBIAS, "DEPTHBIAS", Kind::Float},
    {D3DRS_SEPARATEALPHABLENDENABLE, "SEPARATEALPHABLENDENABLE", Kind::Bool},
    {D3DRS_SRCBLENDALPHA, "SRCBLENDALPHA", Kind::Blend},
    {D3DRS_DESTBLENDALPHA, "DESTBLENDALPHA", Kind::Blend},
    {D3DRS_BLENDOPALPHA, "BLENDOPALPHA", Kind::BlendOp},
};

// Sampler state numbers overlap with those of the stage states, so each table needs an index of
// its own.
const StateName kSamplerStates[] = {
    {D3DSAMP_ADDRESSU, "ADDRESSU", Kind::Address},    {D3DSAMP_ADDRESSV, "ADDRESSV", Kind::Address},
    {D3DSAMP_ADDRESSW, "ADDRESSW", Kind::Address},    {D3DSAMP_BORDERCOLOR, "BORDERCOLOR", Kind::Hex},
    {D3DSAMP_MAGFILTER, "MAGFILTER", Kind::Filter},   {D3DSAMP_MINFILTER, "MINFILTER", Kind::Filter},
    {D3DSAMP_MIPFILTER, "MIPFILTER", Kind::Filter},   {D3DSAMP_MIPMAPLODBIAS, "MIPMAPLODBIAS", Kind::Float},
    {D3DSAMP_MAXMIPLEVEL, "MAXMIPLEVEL", Kind::Number}, {D3DSAMP_MAXANISOTROPY, "MAXANISOTROPY", Kind::Number},
    {D3DSAMP_SRGBTEXTURE, "SRGBTEXTURE", Kind::Bool}, {D3DSAMP_ELEMENTINDEX, "ELEMENTINDEX", Kind::Number},
    {D3DSAMP_DMAPOFFSET, "DMAPOFFSET", Kind::Number},
};

// COLOROP and ALPHAOP share one list of operation names. The argument states hold a register with
// modifier bits, which ArgText takes apart.
const StateName kStageStates[] = {
    {D3DTSS_COLOROP, "COLOROP", Kind::TextureOp},    {D3DTSS_COLORARG1, "COLORARG1", Kind::TextureArg},
    {D3DTSS_COLORARG2, "COLORARG2", Kind::TextureArg}, {D3DTSS_ALPHAOP, "ALPHAOP", Kind::TextureOp},
    {D3DTSS_ALPHAARG1, "ALPHAARG1", Kind::TextureArg}, {D3DTSS_ALPHAARG2, "ALPHAARG2", Kind::TextureArg},
    {D3DTSS_BUMPENVMAT00, "BUMPENVMAT00", Kind::Float}, {D3DTSS_BUMPENVMAT01, "BUMPENVMAT01", Kind::Float},
    {D3DTSS_BUMPENVMAT10, "BUMPENVMAT10", Kind::Float}, {D3DTSS_BUMPENVMAT11, "BUMPENVMAT11", Kind::Float},
    {D3DTSS_TEXCOORDINDEX, "TEXCOORDINDEX", Kind::Number}, {D3DTSS_BUMPENVLSCALE, "BUMPENVLSCALE", Kind::Float},
    {D3DTSS_BUMPENVLOFFSET, "BUMPENVLOFFSET", Kind::Float},
    {D3DTSS_TEXTURETRANSFORMFLAGS, "TEXTURETRANSFORMFLAGS", Kind::Number},
    {D3DTSS_COLORARG0, "COLORARG0", Kind::TextureArg}, {D3DTSS_ALPHAARG0, "ALPHAARG0", Kind::TextureArg},
    {D3DTSS_RESULTARG, "RESULTARG", Kind::TextureArg}, {D3DTSS_CONSTANT, "CONSTANT", Kind::Hex},
};

// In this and the following lists the position carries the meaning: a name stands for its index
// plus the first value that Value passes to Pick. Inserting or reordering names shifts the ones
// behind. Here NEVER is 1 and ALWAYS is 8.
const char *const kCmp[] = {"NEVER", "LESS", "EQUAL", "LESSEQUAL", "GREATER", "NOTEQUAL", "GREATEREQUAL", "ALWAYS"};
const char *const kBlend[] = {"ZERO",        "ONE",          "SRCCOLOR",    "INVSRCCOLOR", "SRCALPHA",
                              "INVSRCALPHA", "DESTALPHA",    "INVDESTALPHA", "DESTCOLOR",  "INVDESTCOLOR",
                              "SRCALPHASAT", "BOTHSRCALPHA", "BOTHINVSRCALPHA", "BLENDFACTOR", "INVBLENDFACTOR"};
const char *const kBlendOp[] = {"ADD", "SUBTRACT", "REVSUBTRACT", "MIN", "MAX"};
const char *const kStencilOp[] = {"KEEP", "ZERO", "REPLACE", "INCRSAT", "DECRSAT", "INVERT", "INCR", "DECR"};
const char *const kCull[] = {"NONE", "CW", "CCW"};
const char *const kFill[] = {"POINT", "WIREFRAME", "SOLID"};
const char *const kShade[] = {"FLAT", "GOURAUD"};
// Starts at 0, unlike the lists above, since FALSE is a real value.
const char *const kZBuffer[] = {"FALSE", "TRUE", "USEW"};
const char *const kFog[] = {"NONE", "EXP", "EXP2", "LINEAR"};
const char *const kMcs[] = {"MATERIAL", "COLOR1", "COLOR2"};
const char *const kAddress[] = {"WRAP", "MIRROR", "CLAMP", "BORDER", "MIRRORONCE"};
const char *const kFilter[] = {"NONE", "POINT", "LINEAR", "ANISOTROPIC"};
// Counted from 1: DISABLE is 1, MODULATE is 4 and LERP is 26.
const char *const kTextureOp[] = {"DISABLE",         "SELECTARG1",   "SELECTARG2",   "MODULATE",
                                  "MODULATE2X",      "MODULATE4X",   "ADD",          "ADDSIGNED",
                                  "ADDSIGNED2X",     "SUBTRACT",     "ADDSMOOTH",    "BLENDDIFFUSEALPHA",
                                  "BLENDTEXTUREALPHA", "BLENDFACTORALPHA", "BLENDTEXTUREALPHAPM",
                                  "BLENDCURRENTALPHA", "PREMODULATE", "MODULATEALPHA_ADDCOLOR",
                                  "MODULATECOLOR_ADDALPHA", "MODULATEINVALPHA_ADDCOLOR",
                                  "MODULATEINVCOLOR_ADDALPHA", "BUMPENVMAP", "BUMPENVMAPLUMINANCE",
                                  "DOTPRODUCT3",     "MULTIPLYADD",  "LERP"};
const char *const kTextureArg[] = {"DIFFUSE", "CURRENT", "TEXTURE", "TFACTOR", "SPECULAR", "TEMP", "CONSTANT"};

// A texture argument: its register, then the modifiers.
std::string ArgText(DWORD value) {
  // The low four bits are the register, 0x10 and 0x20 the modifiers, so 0x12 gives
  // TEXTURE|COMPLEMENT. 0x42 has a bit outside the mask and 0x7 has no register name, so they
  // print as 66 and 7.
  if ((value & ~0x3fu) || (value & 0xf) >= 7) return std::to_string(value);
  std::string text = kTextureArg[value & 0xf];
  if (value & 0x10) text += "|COMPLEMENT";
  if (value & 0x20) text += "|ALPHAREPLICATE";
  return text;
}

std::string Hex(uint32_t value) {
  char text[16];
  snprintf(text, sizeof text, "0x%x", value);
  return text;
}

// Names from a table starting at `first`; other values print as numbers.
template <size_t N>
std::string Pick(const char *const (&names)[N], DWORD value, DWORD first) {
  // Blend value 5 with first 1 reads index 4, SRCALPHA. Value 0 is below first and 16 is past the
  // 15 names, so both print as numbers and nothing is read outside the table.
  if (value >= first && value - first < N) return names[value - first];
  return std::to_string(value);
}

std::string Value(Kind kind, DWORD value) {
  switch (kind) {
    case Kind::Bool:
    case Kind::Number:
      return std::to_string(value);
    case Kind::Hex:
      return Hex(value);
    case Kind::Float: {
      float f;
      // Float states arrive as the bits of a float in a DWORD, so they are copied and not
      // converted: 0x3f800000 prints as 1. memcpy does this without breaking the aliasing rules.
      memcpy(&f, &value, sizeof f);
      char text[32];
      snprintf(text, sizeof text, "%g", f);
      return text;
    }
    case Kind::ZBuffer:
      return Pick(kZBuffer, value, 0);
    case Kind::Fill:
      return Pick(kFill, value, 1);
    case Kind::Shade:
      return Pick(kShade, value, 1);
    case Kind::Cull:
      return Pick(kCull, value, 1);
    case Kind::Cmp:
      return Pick(kCmp, value, 1);
    case Kind::Blend:
      return Pick(kBlend, value, 1);
    case Kind::BlendOp:
      return Pick(kBlendOp, value, 1);
    case Kind::StencilOp:
      return Pick(kStencilOp, value, 1);
    case Kind::Fog:
      return Pick(kFog, value, 0);
    case Kind::Mcs:
      return Pick(kMcs, value, 0);
    case Kind::Address:
      return Pick(kAddress, value, 1);
    case Kind::Filter:
      return Pick(kFilter, value, 0);
    case Kind::TextureOp:
      return Pick(kTextureOp, value, 1);
    case Kind::TextureArg:
      return ArgText(value);
  }
  return std::to_string(value);
}

// A table's entries by state number: a frame sets hundreds of states, and a
// search of the table for each was a share of the frame one could see.
// Every state the tables name is below 256.
class StateIndex {
 public:
  // The index keeps pointers to the rows, so the table has to outlive it, as the static ones here
  // do. With two rows for one state the later one wins.
  template <size_t N>
  explicit StateIndex(const StateName (&table)[N]) {
    // at() throws for a state of 256 or more. For the global indexes that happens during start-up,
    // so a bad row shows at once instead of writing past the array.
    for (const StateName &entry : table) entries_.at(entry.state) = &entry;
  }
  // Null both for a number in range without a row and for one past the array, so callers need no
  // range check of their own.
  const StateName *Find(DWORD state) const { return state < entries_.size() ? entries_[state] : nullptr; }

 private:
  std::array<const StateName *, 256> entries_{};
};

// Built once from the tables above and const from then on, so lookups need no lock.
const StateIndex kRenderIndex(kRenderStates), kSamplerIndex(kSamplerStates), kStageIndex(kStageStates);

std::string Text(const StateIndex &index, DWORD state, DWORD value) {
  const StateName *entry = index.Find(state);
  // For D3DRS_CULLMODE and 3 the row has the name CULLMODE and Kind::Cull, and the result is
  // "CULLMODE CCW". An unknown state gives an empty string. The temporary from Value lives until
  // Format has returned, so its c_str() is still valid there.
  return entry ? Format("%s %s", entry->name, Value(entry->kind, value).c_str()) : std::string();
}

}  // namespace

std::string RenderStateText(DWORD state, DWORD value) { return Text(kRenderIndex, state, value); }
std::string SamplerStateText(DWORD type, DWORD value) { return Text(kSamplerIndex, type, value); }
std::string StageStateText(DWORD type, DWORD value) { return Text(kStageIndex, type, value); }
// Kept means having a table row; the value set plays no part.
bool RenderStateKept(DWORD state) { return kRenderIndex.Find(state) != nullptr; }
bool SamplerStateKept(DWORD type) { return kSamplerIndex.Find(type) != nullptr; }
bool StageStateKept(DWORD type) { return kStageIndex.Find(type) != nullptr; }

const char *PrimitiveName(D3DPRIMITIVETYPE type) {
  static const char *const names[] = {"POINTLIST",    "LINELIST",      "LINESTRIP",
                                      "TRIANGLELIST", "TRIANGLESTRIP", "TRIANGLEFAN"};
  // Types count from 1 and the list from 0, so TRIANGLELIST, which is 4, reads names[3].
  return type >= 1 && type <= 6 ? names[type - 1] : "UNKNOWN";
}

const char *PoolName(D3DPOOL pool) {
  static const char *const names[] = {"DEFAULT", "MANAGED", "SYSTEMMEM", "SCRATCH"};
  return pool <= 3 ? names[pool] : "UNKNOWN";
}

// Names join in the order of the table, not of the bits. Bits without a name are left out, so a
// usage made only of those reads "0", the same as no usage.
std::string UsageText(DWORD usage) {
  static const struct {
    DWORD bit;
    const char *name;
  } bits[] = {{D3DUSAGE_RENDERTARGET, "RENDERTARGET"}, {D3DUSAGE_DEPTHSTENCIL, "DEPTHSTENCIL"},
              {D3DUSAGE_WRITEONLY, "WRITEONLY"},       {D3DUSAGE_DYNAMIC, "DYNAMIC"},
              {D3DUSAGE_AUTOGENMIPMAP, "AUTOGENMIPMAP"}};
  std::string text;
  for (const auto &b : bits)
    if (usage & b.bit) text.append(text.empty() ? "" : "|").append(b.name);
  return text.empty() ? "0" : text;
}

// Text is cut at 511 characters, since vsnprintf stops at the buffer's end and still terminates
// it. The arguments go through C varargs, so a std::string must be passed as c_str() and each type
// must match its conversion.
std::string Format(const char *format, ...) {
  va_list args;
  va_start(args, format);
  char text[512];
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}


// The space goes before each number but the first, so {1, 0.5} gives "1 0.5" with nothing
// trailing. A count of 0 gives an empty string and values is not read. %g keeps six significant
// digits, so close values can print alike.
std::string Floats(const float *values, unsigned count) {
  std::string text;
  char one[32];
  for (unsigned i = 0; i < count; i++) {
    snprintf(one, sizeof one, i ? " %g" : "%g", values[i]);
    text += one;
  }
  return text;
}

}  // namespace d3d9lite
