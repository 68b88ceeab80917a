/* Device interface of the host graphics layer.
 *
 * The names, values and call shapes are those documented for the
 * platform's 3D device interface, version 9, restricted to what the game
 * calls. Everything here is our own text; the objects behind it are made by
 * host_device.h's CreateDevice. Integer types keep their documented widths
 * (LONG, DWORD and HRESULT are 32 bits on every host). */
#ifndef D3D9LITE_D3D9_H
#define D3D9LITE_D3D9_H

#include <cstdint>

/* Spelled through fixed-width types because long is 64 bits on common 64-bit Unix hosts; a RECT of
   four plain longs would then take 32 bytes instead of 16. */
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t INT;
typedef int32_t BOOL;
/* Signed, so that the top bit of an error code makes it negative; SUCCEEDED and FAILED rest on
   this. */
typedef int32_t HRESULT;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef float FLOAT;
typedef void VOID;
typedef DWORD D3DCOLOR;
typedef const char *LPCSTR;
typedef void *HANDLE;
typedef void *HWND;
typedef void *HDC;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

/* Each channel is masked to 8 bits, so an excess value cannot spill into its neighbour:
   D3DCOLOR_ARGB(0x80, 0xff, 0x40, 0) is 0x80ff4000, and a red of 0x1ff counts as 0xff. */
#define D3DCOLOR_ARGB(a, r, g, b)                                            \
  ((D3DCOLOR)((((a)&0xff) << 24) | (((r)&0xff) << 16) | (((g)&0xff) << 8) | \
              ((b)&0xff)))
#define D3DCOLOR_XRGB(r, g, b) D3DCOLOR_ARGB(0xff, r, g, b)
/* The first character goes into the lowest byte, so the code reads in order in little-endian
   memory: 'D', 'X', 'T', '1' gives 0x31545844. The BYTE cast stops a negative char from filling
   the upper bits. */
#define MAKEFOURCC(a, b, c, d)                                   \
  ((DWORD)(BYTE)(a) | ((DWORD)(BYTE)(b) << 8) |                  \
   ((DWORD)(BYTE)(c) << 16) | ((DWORD)(BYTE)(d) << 24))

/* Success is the sign, not equality with S_OK: S_FALSE is 1 and counts as success, while E_FAIL is
   0x80004005 and turns negative through the cast. */
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define D3D_OK S_OK
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_POINTER ((HRESULT)0x80004003)
#define E_FAIL ((HRESULT)0x80004005)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
/* The Direct3D codes carry the failure bit, facility 0x876 and a number in the low 16 bits:
   0x8876086C is number 0x086C = 2156. */
#define D3DERR_WRONGTEXTUREFORMAT ((HRESULT)0x88760818)
#define D3DERR_OUTOFVIDEOMEMORY ((HRESULT)0x8876017C)
#define D3DERR_NOTAVAILABLE ((HRESULT)0x8876086A)
#define D3DERR_INVALIDCALL ((HRESULT)0x8876086C)
#define D3DERR_WASSTILLDRAWING ((HRESULT)0x8876021C)
#define D3DERR_DEVICELOST ((HRESULT)0x88760868)
#define D3DERR_NOTFOUND ((HRESULT)0x88760866)

/* Right and bottom lie just outside the rectangle, so the width is right - left: 0 to 64 covers
   columns 0 to 63. */
struct RECT {
  LONG left, top, right, bottom;
};
struct POINT {
  LONG x, y;
};

/* The names list channels from the highest bit down, so an A8R8G8B8 pixel is stored as B, G, R, A
   on a little-endian host. The fixed DWORD base makes room for the four-character codes next to
   the small numbers. */
enum D3DFORMAT : DWORD {
  D3DFMT_UNKNOWN = 0,
  D3DFMT_A8R8G8B8 = 21,
  D3DFMT_X8R8G8B8 = 22,
  D3DFMT_R5G6B5 = 23,
  D3DFMT_X1R5G5B5 = 24,
  D3DFMT_A1R5G5B5 = 25,
  D3DFMT_A4R4G4B4 = 26,
  D3DFMT_A8 = 28,
  D3DFMT_A8L8 = 51,
  D3DFMT_A4L4 = 52,
  D3DFMT_D24S8 = 75,
  D3DFMT_INDEX16 = 101,
  D3DFMT_INDEX32 = 102,
  /* Compressed in blocks of 4x4 pixels, 8 bytes each for DXT1 and 16 for DXT5: a 64x64 level has
     256 blocks, so 2048 or 4096 bytes. */
  D3DFMT_DXT1 = MAKEFOURCC('D', 'X', 'T', '1'),
  D3DFMT_DXT5 = MAKEFOURCC('D', 'X', 'T', '5'),
  D3DFMT_FORCE_DWORD = 0x7fffffff
};

enum D3DPOOL : DWORD {
  D3DPOOL_DEFAULT = 0,
  D3DPOOL_MANAGED = 1,
  D3DPOOL_SYSTEMMEM = 2,
  D3DPOOL_SCRATCH = 3
};

/* GetType() answers with one of these, which tells a caller holding a base pointer what it may
   cast to. */
enum D3DRESOURCETYPE : DWORD {
  D3DRTYPE_SURFACE = 1,
  D3DRTYPE_VOLUME = 2,
  D3DRTYPE_TEXTURE = 3,
  D3DRTYPE_VOLUMETEXTURE = 4,
  D3DRTYPE_CUBETEXTURE = 5,
  D3DRTYPE_VERTEXBUFFER = 6,
  D3DRTYPE_INDEXBUFFER = 7
};

enum D3DMULTISAMPLE_TYPE : DWORD { D3DMULTISAMPLE_NONE = 0 };

#define D3DUSAGE_RENDERTARGET 0x00000001L
#define D3DUSAGE_DEPTHSTENCIL 0x00000002L
#define D3DUSAGE_WRITEONLY 0x00000008L
#define D3DUSAGE_DYNAMIC 0x00000200L
#define D3DUSAGE_AUTOGENMIPMAP 0x00000400L

#define D3DLOCK_READONLY 0x00000010L
#define D3DLOCK_NOSYSLOCK 0x00000800L
/* A promise by the caller to leave alone the data that earlier draws may still read; breaking it
   can spoil those draws. */
#define D3DLOCK_NOOVERWRITE 0x00001000L
/* Gives up the old contents, so all the data needed afterwards has to be written again. */
#define D3DLOCK_DISCARD 0x00002000L
#define D3DLOCK_DONOTWAIT 0x00004000L
#define D3DLOCK_NO_DIRTY_UPDATE 0x00008000L

#define D3DCLEAR_TARGET 0x00000001L
#define D3DCLEAR_ZBUFFER 0x00000002L
#define D3DCLEAR_STENCIL 0x00000004L

#define D3DFVF_XYZ 0x002
/* Position already in screen space, with 1/w as a fourth float; such vertices bypass the
   transforms. */
#define D3DFVF_XYZRHW 0x004
#define D3DFVF_NORMAL 0x010
#define D3DFVF_PSIZE 0x020
#define D3DFVF_DIFFUSE 0x040
#define D3DFVF_SPECULAR 0x080
/* The texture count is a number in bits 8 to 11, not a set of flags: TEX1 | TEX2 is 0x300 and
   means three sets. XYZRHW | DIFFUSE | TEX1 is 0x144 and, with two-float coordinates, a vertex of
   16 + 4 + 8 = 28 bytes. */
#define D3DFVF_TEX0 0x000
#define D3DFVF_TEX1 0x100
#define D3DFVF_TEX2 0x200

#define D3DPMISCCAPS_COLORWRITEENABLE 0x00000080L
#define D3DDEVCAPS2_CAN_STRETCHRECT_FROM_TEXTURES 0x00000010L

#define D3DCREATE_MULTITHREADED 0x00000004L
#define D3DCREATE_HARDWARE_VERTEXPROCESSING 0x00000040L

/* The upper half tells pixel from vertex shaders, so versions compare only within one kind: pixel
   shader 2.0 is 0xFFFF0200, and 3.0 is 0xFFFF0300 and larger. */
#define D3DSI_SHADER_VERSION_PS(major, minor) (0xFFFF0000 | ((major) << 8) | (minor))
#define D3DSI_SHADER_VERSION_VS(major, minor) (0xFFFE0000 | ((major) << 8) | (minor))

/* Draw calls count primitives, not vertices: 6 vertices make 2 triangles as a list, but 4 as a
   strip or fan. */
enum D3DPRIMITIVETYPE : DWORD {
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  D3DPT_LINESTRIP = 3,
  D3DPT_TRIANGLELIST = 4,
  D3DPT_TRIANGLESTRIP = 5,
  D3DPT_TRIANGLEFAN = 6
};

enum D3DTEXTUREFILTERTYPE : DWORD {
  D3DTEXF_NONE = 0,
  D3DTEXF_POINT = 1,
  D3DTEXF_LINEAR = 2,
  D3DTEXF_ANISOTROPIC = 3
};

/* Every state travels as a DWORD; the float ones, such as fog start and end, point size and depth
   bias, are passed as their bit pattern, 1.0f being 0x3f800000 rather than 1. The numbers have
   gaps and end at 209, so a table indexed by them needs 210 entries. */
enum D3DRENDERSTATETYPE : DWORD {
  D3DRS_ZENABLE = 7,
  D3DRS_FILLMODE = 8,
  D3DRS_SHADEMODE = 9,
  D3DRS_ZWRITEENABLE = 14,
  D3DRS_ALPHATESTENABLE = 15,
  D3DRS_LASTPIXEL = 16,
  D3DRS_SRCBLEND = 19,
  D3DRS_DESTBLEND = 20,
  D3DRS_CULLMODE = 22,
  D3DRS_ZFUNC = 23,
  D3DRS_ALPHAREF = 24,
  D3DRS_ALPHAFUNC = 25,
  D3DRS_DITHERENABLE = 26,
  D3DRS_ALPHABLENDENABLE = 27,
  D3DRS_FOGENABLE = 28,
  D3DRS_SPECULARENABLE = 29,
  D3DRS_FOGCOLOR = 34,
  D3DRS_FOGTABLEMODE = 35,
  D3DRS_FOGSTART = 36,
  D3DRS_FOGEND = 37,
  D3DRS_FOGDENSITY = 38,
  D3DRS_RANGEFOGENABLE = 48,
  D3DRS_STENCILENABLE = 52,
  D3DRS_STENCILFAIL = 53,
  D3DRS_STENCILZFAIL = 54,
  D3DRS_STENCILPASS = 55,
  D3DRS_STENCILFUNC = 56,
  D3DRS_STENCILREF = 57,
  D3DRS_STENCILMASK = 58,
  D3DRS_STENCILWRITEMASK = 59,
  D3DRS_TEXTUREFACTOR = 60,
  D3DRS_CLIPPING = 136,
  D3DRS_LIGHTING = 137,
  D3DRS_AMBIENT = 139,
  D3DRS_FOGVERTEXMODE = 140,
  D3DRS_COLORVERTEX = 141,
  D3DRS_LOCALVIEWER = 142,
  D3DRS_NORMALIZENORMALS = 143,
  D3DRS_DIFFUSEMATERIALSOURCE = 145,
  D3DRS_SPECULARMATERIALSOURCE = 146,
  D3DRS_AMBIENTMATERIALSOURCE = 147,
  D3DRS_EMISSIVEMATERIALSOURCE = 148,
  D3DRS_VERTEXBLEND = 151,
  D3DRS_CLIPPLANEENABLE = 152,
  D3DRS_POINTSIZE = 154,
  D3DRS_POINTSIZE_MIN = 155,
  D3DRS_POINTSPRITEENABLE = 156,
  D3DRS_POINTSCALEENABLE = 157,
  D3DRS_MULTISAMPLEANTIALIAS = 161,
  D3DRS_MULTISAMPLEMASK = 162,
  D3DRS_POINTSIZE_MAX = 166,
  D3DRS_COLORWRITEENABLE = 168,
  D3DRS_BLENDOP = 171,
  D3DRS_SCISSORTESTENABLE = 174,
  D3DRS_SLOPESCALEDEPTHBIAS = 175,
  D3DRS_ANTIALIASEDLINEENABLE = 176,
  D3DRS_TWOSIDEDSTENCILMODE = 185,
  D3DRS_CCW_STENCILFAIL = 186,
  D3DRS_CCW_STENCILZFAIL = 187,
  D3DRS_CCW_STENCILPASS = 188,
  D3DRS_CCW_STENCILFUNC = 189,
  D3DRS_COLORWRITEENABLE1 = 190,
  D3DRS_COLORWRITEENABLE2 = 191,
  D3DRS_COLORWRITEENABLE3 = 192,
  D3DRS_BLENDFACTOR = 193,
  D3DRS_SRGBWRITEENABLE = 194,
  D3DRS_DEPTHBIAS = 195,
  D3DRS_SEPARATEALPHABLENDENABLE = 206,
  D3DRS_SRCBLENDALPHA = 207,
  D3DRS_DESTBLENDALPHA = 208,
  D3DRS_BLENDOPALPHA = 209
};

enum D3DZBUFFERTYPE : DWORD { D3DZB_FALSE = 0, D3DZB_TRUE = 1, D3DZB_USEW = 2 };
enum D3DFILLMODE : DWORD { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
enum D3DSHADEMODE : DWORD { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2 };
enum D3DCULL : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
/* Each value less one is a set of bits, 1 for less, 2 for equal and 4 for greater: LESSEQUAL is 4
   - 1 = 3 = 1 + 2, NOTEQUAL is 6 - 1 = 5 = 1 + 4. */
enum D3DCMPFUNC : DWORD {
  D3DCMP_NEVER = 1,
  D3DCMP_LESS = 2,
  D3DCMP_EQUAL = 3,
  D3DCMP_LESSEQUAL = 4,
  D3DCMP_GREATER = 5,
  D3DCMP_NOTEQUAL = 6,
  D3DCMP_GREATEREQUAL = 7,
  D3DCMP_ALWAYS = 8
};
/* With SRCALPHA for the source and INVSRCALPHA for the destination, a source of 200 at alpha 0.25
   over 100 gives 50 + 75 = 125. */
enum D3DBLEND : DWORD {
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_SRCCOLOR = 3,
  D3DBLEND_INVSRCCOLOR = 4,
  D3DBLEND_SRCALPHA = 5,
  D3DBLEND_INVSRCALPHA = 6,
  D3DBLEND_DESTALPHA = 7,
  D3DBLEND_INVDESTALPHA = 8,
  D3DBLEND_DESTCOLOR = 9,
  D3DBLEND_INVDESTCOLOR = 10,
  D3DBLEND_SRCALPHASAT = 11,
  D3DBLEND_BLENDFACTOR = 14,
  D3DBLEND_INVBLENDFACTOR = 15
};
enum D3DBLENDOP : DWORD {
  D3DBLENDOP_ADD = 1,
  D3DBLENDOP_SUBTRACT = 2,
  D3DBLENDOP_REVSUBTRACT = 3,
  D3DBLENDOP_MIN = 4,
  D3DBLENDOP_MAX = 5
};
enum D3DSTENCILOP : DWORD {
  D3DSTENCILOP_KEEP = 1,
  D3DSTENCILOP_ZERO = 2,
  D3DSTENCILOP_REPLACE = 3,
  /* The SAT forms stop at the ends of the range while INCR and DECR wrap: with 8 stencil bits, 255
     plus one stays 255 or becomes 0. */
  D3DSTENCILOP_INCRSAT = 4,
  D3DSTENCILOP_DECRSAT = 5,
  D3DSTENCILOP_INVERT = 6,
  D3DSTENCILOP_INCR = 7,
  D3DSTENCILOP_DECR = 8
};
enum D3DFOGMODE : DWORD { D3DFOG_NONE = 0, D3DFOG_EXP = 1, D3DFOG_EXP2 = 2, D3DFOG_LINEAR = 3 };
enum D3DMATERIALCOLORSOURCE : DWORD { D3DMCS_MATERIAL = 0, D3DMCS_COLOR1 = 1, D3DMCS_COLOR2 = 2 };

enum D3DSAMPLERSTATETYPE : DWORD {
  D3DSAMP_ADDRESSU = 1,
  D3DSAMP_ADDRESSV = 2,
  D3DSAMP_ADDRESSW = 3,
  D3DSAMP_BORDERCOLOR = 4,
  D3DSAMP_MAGFILTER = 5,
  D3DSAMP_MINFILTER = 6,
  D3DSAMP_MIPFILTER = 7,
  D3DSAMP_MIPMAPLODBIAS = 8,
  D3DSAMP_MAXMIPLEVEL = 9,
  D3DSAMP_MAXANISOTROPY = 10,
  D3DSAMP_SRGBTEXTURE = 11,
  D3DSAMP_ELEMENTINDEX = 12,
  D3DSAMP_DMAPOFFSET = 13
};
/* For a coordinate of 1.25, WRAP reads at 0.25, MIRROR at 0.75 and CLAMP at the edge, while BORDER
   gives the border colour. */
enum D3DTEXTUREADDRESS : DWORD {
  D3DTADDRESS_WRAP = 1,
  D3DTADDRESS_MIRROR = 2,
  D3DTADDRESS_CLAMP = 3,
  D3DTADDRESS_BORDER = 4,
  D3DTADDRESS_MIRRORONCE = 5
};

enum D3DTEXTURESTAGESTATETYPE : DWORD {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  D3DTSS_BUMPENVMAT00 = 7,
  D3DTSS_BUMPENVMAT01 = 8,
  D3DTSS_BUMPENVMAT10 = 9,
  D3DTSS_BUMPENVMAT11 = 10,
  D3DTSS_TEXCOORDINDEX = 11,
  D3DTSS_BUMPENVLSCALE = 22,
  D3DTSS_BUMPENVLOFFSET = 23,
  D3DTSS_TEXTURETRANSFORMFLAGS = 24,
  D3DTSS_COLORARG0 = 26,
  D3DTSS_ALPHAARG0 = 27,
  D3DTSS_RESULTARG = 28,
  D3DTSS_CONSTANT = 32
};
enum D3DTEXTUREOP : DWORD {
  /* Ends the cascade: this stage and those after it do nothing. */
  D3DTOP_DISABLE = 1,
  D3DTOP_SELECTARG1 = 2,
  D3DTOP_SELECTARG2 = 3,
  /* With both arguments 0.5, MODULATE gives 0.25, MODULATE2X 0.5 and MODULATE4X 1.0. */
  D3DTOP_MODULATE = 4,
  D3DTOP_MODULATE2X = 5,
  D3DTOP_MODULATE4X = 6,
  D3DTOP_ADD = 7,
  D3DTOP_ADDSIGNED = 8,
  D3DTOP_SUBTRACT = 10,
  D3DTOP_BLENDDIFFUSEALPHA = 12,
  D3DTOP_BLENDTEXTUREALPHA = 13
};
#define D3DTA_DIFFUSE 0x00000000
#define D3DTA_CURRENT 0x00000001
#define D3DTA_TEXTURE 0x00000002
#define D3DTA_TFACTOR 0x00000003
#define D3DTA_SPECULAR 0x00000004
#define D3DTA_TEMP 0x00000005
#define D3DTA_CONSTANT 0x00000006
/* Modifier bits, to be combined with a source above: D3DTA_TEXTURE | D3DTA_COMPLEMENT is 0x12 and
   reads one minus the texture. */
#define D3DTA_COMPLEMENT 0x00000010
#define D3DTA_ALPHAREPLICATE 0x00000020

enum D3DTRANSFORMSTATETYPE : DWORD {
  D3DTS_VIEW = 2,
  D3DTS_PROJECTION = 3,
  /* The matrix of stage n is TEXTURE0 + n, so stage 3 uses 19. */
  D3DTS_TEXTURE0 = 16,
  D3DTS_TEXTURE7 = 23
};
/* 256 is no enumerator, but the enum's fixed DWORD base makes the cast well defined; a table
   indexed by transform state has to reach it. */
#define D3DTS_WORLD ((D3DTRANSFORMSTATETYPE)256)

enum D3DSTATEBLOCKTYPE : DWORD {
  D3DSBT_ALL = 1,
  D3DSBT_PIXELSTATE = 2,
  D3DSBT_VERTEXSTATE = 3
};

enum D3DDEVTYPE : DWORD { D3DDEVTYPE_HAL = 1 };
enum D3DLIGHTTYPE : DWORD { D3DLIGHT_POINT = 1, D3DLIGHT_SPOT = 2, D3DLIGHT_DIRECTIONAL = 3 };

struct D3DVECTOR {
  float x, y, z;
};
struct D3DCOLORVALUE {
  float r, g, b, a;
};
struct D3DMATRIX {
  /* Two views of the same 16 floats, row by row: _41 is m[3][0]. Vectors are rows multiplied from
     the left, so a translation sits in _41, _42 and _43. */
  union {
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    float m[4][4];
  };
};
struct D3DVIEWPORT9 {
  DWORD X, Y, Width, Height;
  float MinZ, MaxZ;
};
struct D3DMATERIAL9 {
  D3DCOLORVALUE Diffuse, Ambient, Specular, Emissive;
  float Power;
};
struct D3DLIGHT9 {
  D3DLIGHTTYPE Type;
  D3DCOLORVALUE Diffuse, Specular, Ambient;
  D3DVECTOR Position, Direction;
  float Range, Falloff, Attenuation0, Attenuation1, Attenuation2, Theta, Phi;
};
struct D3DLOCKED_RECT {
  /* Bytes from one row to the next, which may exceed the size of the pixels, so row y starts at
     pBits + y * Pitch. For the DXT formats a row is a row of blocks: 64 pixels of DXT1 take 16 * 8
     = 128 bytes. */
  INT Pitch;
  void *pBits;
};
struct D3DSURFACE_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  DWORD MultiSampleQuality;
  UINT Width;
  UINT Height;
};
struct D3DVERTEXBUFFER_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Size;
  DWORD FVF;
};
struct D3DINDEXBUFFER_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Size;
};
/* The capability fields the game reads, under their documented names. */
struct D3DCAPS9 {
  D3DDEVTYPE DeviceType;
  UINT AdapterOrdinal;
  DWORD Caps, Caps2, Caps3;
  DWORD PresentationIntervals;
  DWORD DevCaps;
  DWORD DevCaps2;
  DWORD PrimitiveMiscCaps;
  DWORD RasterCaps;
  DWORD TextureCaps;
  DWORD TextureFilterCaps;
  DWORD MaxTextureWidth, MaxTextureHeight;
  DWORD MaxAnisotropy;
  DWORD MaxSimultaneousTextures;
  DWORD MaxStreams;
  DWORD MaxStreamStride;
  DWORD VertexShaderVersion;
  DWORD MaxVertexShaderConst;
  DWORD PixelShaderVersion;
  DWORD NumSimultaneousRTs;
};

/* Declared ahead because resources hand out their device while the device's methods take
   resources. */
struct IDirect3DDevice9;

/* Reference counting as documented: AddRef and Release return the new
 * count; an object also stays alive while the device holds it bound. */
struct IUnknown {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  /* Protected, so delete on an interface pointer does not compile; an object is given up through
     Release(). */
  ~IUnknown() = default;
};

struct IDirect3DResource9 : IUnknown {
  /* The pointer returned carries a reference of its own, as with the other Get calls that return
     an object; the caller has to release it. */
  virtual HRESULT GetDevice(IDirect3DDevice9 **ppDevice) = 0;
  virtual D3DRESOURCETYPE GetType() = 0;
  virtual DWORD SetPriority(DWORD priority) = 0;
  virtual DWORD GetPriority() = 0;
  virtual void PreLoad() = 0;
};

struct IDirect3DSurface9 : IDirect3DResource9 {
  virtual HRESULT GetDesc(D3DSURFACE_DESC *pDesc) = 0;
  virtual HRESULT LockRect(D3DLOCKED_RECT *pLockedRect, const RECT *pRect, DWORD flags) = 0;
  virtual HRESULT UnlockRect() = 0;
};

struct IDirect3DBaseTexture9 : IDirect3DResource9 {
  virtual DWORD SetLOD(DWORD lod) = 0;
  virtual DWORD GetLOD() = 0;
  virtual DWORD GetLevelCount() = 0;
  virtual HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) = 0;
  virtual D3DTEXTUREFILTERTYPE GetAutoGenFilterType() = 0;
  virtual void GenerateMipSubLevels() = 0;
};

struct IDirect3DTexture9 : IDirect3DBaseTexture9 {
  /* Level 0 is the largest and each next one halves both sides, down to 1: level 2 of 64x32 is
     16x8. */
  virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC *pDesc) = 0;
  virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9 **ppSurface) = 0;
  virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT *pLockedRect, const RECT *pRect, DWORD flags) = 0;
  virtual HRESULT UnlockRect(UINT level) = 0;
  virtual HRESULT AddDirtyRect(const RECT *pDirtyRect) = 0;
};

struct IDirect3DVertexBuffer9 : IDirect3DResource9 {
  /* Offset and size are in bytes, and 0 for both means the whole buffer. The pointer is valid
     until Unlock(). */
  virtual HRESULT Lock(UINT offset, UINT size, void **ppData, DWORD flags) = 0;
  virtual HRESULT Unlock() = 0;
  virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC *pDesc) = 0;
};

struct IDirect3DIndexBuffer9 : IDirect3DResource9 {
  virtual HRESULT Lock(UINT offset, UINT size, void **ppData, DWORD flags) = 0;
  virtual HRESULT Unlock() = 0;
  virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC *pDesc) = 0;
};

struct IDirect3DVertexShader9 : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9 **ppDevice) = 0;
};
struct IDirect3DPixelShader9 : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9 **ppDevice) = 0;
};
struct IDirect3DStateBlock9 : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9 **ppDevice) = 0;
  /* Refreshes the stored values from the device's current state; which states are held does not
     change. Apply() writes them back. */
  virtual HRESULT Capture() = 0;
  virtual HRESULT Apply() = 0;
};

struct IDirect3DDevice9 : IUnknown {
  virtual UINT GetAvailableTextureMem() = 0;
  virtual HRESULT GetDeviceCaps(D3DCAPS9 *pCaps) = 0;
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  virtual HRESULT Present(const RECT *pSourceRect, const RECT *pDestRect, HWND hDestWindowOverride,
                          const void *pDirtyRegion) = 0;
  virtual HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, DWORD type,
                                IDirect3DSurface9 **ppBackBuffer) = 0;

  /* levels 0 asks for the full chain down to 1x1: 256x64 gets 9 levels. */
  virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                D3DPOOL pool, IDirect3DTexture9 **ppTexture, HANDLE *pSharedHandle) = 0;
  virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                     IDirect3DVertexBuffer9 **ppVertexBuffer, HANDLE *pSharedHandle) = 0;
  virtual HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                    IDirect3DIndexBuffer9 **ppIndexBuffer, HANDLE *pSharedHandle) = 0;
  virtual HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                     D3DMULTISAMPLE_TYPE multiSample, DWORD multisampleQuality,
                                     BOOL lockable, IDirect3DSurface9 **ppSurface, HANDLE *pSharedHandle) = 0;
  virtual HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                            D3DMULTISAMPLE_TYPE multiSample, DWORD multisampleQuality,
                                            BOOL discard, IDirect3DSurface9 **ppSurface,
                                            HANDLE *pSharedHandle) = 0;
  virtual HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                              IDirect3DSurface9 **ppSurface, HANDLE *pSharedHandle) = 0;

  virtual HRESULT UpdateTexture(IDirect3DBaseTexture9 *pSourceTexture,
                                IDirect3DBaseTexture9 *pDestinationTexture) = 0;
  /* Copies to a system memory surface; both surfaces need the same size and format. */
  virtual HRESULT GetRenderTargetData(IDirect3DSurface9 *pRenderTarget, IDirect3DSurface9 *pDestSurface) = 0;
  virtual HRESULT StretchRect(IDirect3DSurface9 *pSourceSurface, const RECT *pSourceRect,
                              IDirect3DSurface9 *pDestSurface, const RECT *pDestRect,
                              D3DTEXTUREFILTERTYPE filter) = 0;
  virtual HRESULT ColorFill(IDirect3DSurface9 *pSurface, const RECT *pRect, D3DCOLOR color) = 0;

  /* Binding target 0 also resets the viewport to the whole target, so a smaller viewport has to be
     set afterwards. */
  virtual HRESULT SetRenderTarget(DWORD renderTargetIndex, IDirect3DSurface9 *pRenderTarget) = 0;
  virtual HRESULT GetRenderTarget(DWORD renderTargetIndex, IDirect3DSurface9 **ppRenderTarget) = 0;
  virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9 *pNewZStencil) = 0;
  virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9 **ppZStencilSurface) = 0;
  /* A count of 0 with null pRects clears the whole viewport. */
  virtual HRESULT Clear(DWORD count, const RECT *pRects, DWORD flags, D3DCOLOR color, float z,
                        DWORD stencil) = 0;

  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX *pMatrix) = 0;
  virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX *pMatrix) = 0;
  virtual HRESULT SetViewport(const D3DVIEWPORT9 *pViewport) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT9 *pViewport) = 0;
  virtual HRESULT SetMaterial(const D3DMATERIAL9 *pMaterial) = 0;
  virtual HRESULT GetMaterial(D3DMATERIAL9 *pMaterial) = 0;
  virtual HRESULT SetLight(DWORD index, const D3DLIGHT9 *pLight) = 0;
  virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD *pValue) = 0;
  virtual HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9 **ppSB) = 0;
  virtual HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9 **ppTexture) = 0;
  virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9 *pTexture) = 0;
  virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD *pValue) = 0;
  virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
  virtual HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD *pValue) = 0;
  virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
  virtual HRESULT SetScissorRect(const RECT *pRect) = 0;
  virtual HRESULT GetScissorRect(RECT *pRect) = 0;

  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) = 0;
  /* baseVertexIndex is added to every index: base 100 and index 2 read vertex 102. minVertexIndex
     counts from that base as well. */
  virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, INT baseVertexIndex, UINT minVertexIndex,
                                       UINT numVertices, UINT startIndex, UINT primCount) = 0;
  /* Draws from the caller's memory and leaves stream 0 unset, so a buffer used next has to be
     bound again. */
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount,
                                  const void *pVertexStreamZeroData, UINT vertexStreamZeroStride) = 0;
  virtual HRESULT SetFVF(DWORD fvf) = 0;
  virtual HRESULT GetFVF(DWORD *pFVF) = 0;
  virtual HRESULT SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9 *pStreamData, UINT offsetInBytes,
                                  UINT stride) = 0;
  virtual HRESULT GetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9 **ppStreamData,
                                  UINT *pOffsetInBytes, UINT *pStride) = 0;
  virtual HRESULT SetIndices(IDirect3DIndexBuffer9 *pIndexData) = 0;
  virtual HRESULT GetIndices(IDirect3DIndexBuffer9 **ppIndexData) = 0;

  /* No length is passed; the shader's token stream marks its own end. */
  virtual HRESULT CreateVertexShader(const DWORD *pFunction, IDirect3DVertexShader9 **ppShader) = 0;
  virtual HRESULT SetVertexShader(IDirect3DVertexShader9 *pShader) = 0;
  virtual HRESULT GetVertexShader(IDirect3DVertexShader9 **ppShader) = 0;
  /* Counts registers of four floats: a 4x4 matrix is a vector4fCount of 4 and 16 floats. */
  virtual HRESULT SetVertexShaderConstantF(UINT startRegister, const float *pConstantData, UINT vector4fCount) = 0;
  virtual HRESULT GetVertexShaderConstantF(UINT startRegister, float *pConstantData, UINT vector4fCount) = 0;
  virtual HRESULT CreatePixelShader(const DWORD *pFunction, IDirect3DPixelShader9 **ppShader) = 0;
  virtual HRESULT SetPixelShader(IDirect3DPixelShader9 *pShader) = 0;
  virtual HRESULT GetPixelShader(IDirect3DPixelShader9 **ppShader) = 0;
  virtual HRESULT SetPixelShaderConstantF(UINT startRegister, const float *pConstantData, UINT vector4fCount) = 0;
  virtual HRESULT GetPixelShaderConstantF(UINT startRegister, float *pConstantData, UINT vector4fCount) = 0;
};

typedef IDirect3DDevice9 *LPDIRECT3DDEVICE9;
typedef IDirect3DTexture9 *LPDIRECT3DTEXTURE9;
typedef IDirect3DSurface9 *LPDIRECT3DSURFACE9;
typedef IDirect3DVertexBuffer9 *LPDIRECT3DVERTEXBUFFER9;
typedef IDirect3DIndexBuffer9 *LPDIRECT3DINDEXBUFFER9;
typedef IDirect3DPixelShader9 *LPDIRECT3DPIXELSHADER9;
typedef IDirect3DVertexShader9 *LPDIRECT3DVERTEXSHADER9;
typedef IDirect3DStateBlock9 *LPDIRECT3DSTATEBLOCK9;

#define D3DBACKBUFFER_TYPE_MONO 0

#endif
