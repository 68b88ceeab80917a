/* Helper library of the host graphics layer: images, surfaces, shaders,
 * fonts, sprites and matrices, with the documented names and call shapes
 * of the platform's version 9 helpers, restricted to what the game uses.
 * Our own text throughout. File forms take host paths. */
#ifndef D3D9LITE_D3DX9_H
#define D3D9LITE_D3DX9_H

#include "d3d9lite/d3d9.h"

// Declares the drawing helpers the game calls on top of the device: loading and saving images,
// building shaders, text, sprites and matrix arithmetic. Interfaces derive from IUnknown, so what
// the creation functions hand back through their last pointers is reference counted and ends with
// Release. Compiled shaders, error text and images saved to memory all travel as ID3DXBuffer
// objects. Vectors and matrices are plain values that flow into the sprite, the constant table and
// the matrix functions.
#define D3DX_DEFAULT ((UINT)-1)
#define D3DX_DEFAULT_NONPOW2 ((UINT)-2)
// As a 32-bit UINT this is 0xFFFFFFFD, one below D3DX_DEFAULT_NONPOW2, so the three markers sit at
// the top of the range, where no real width, height or level count lies.
#define D3DX_FROM_FILE ((UINT)-3)
#define D3DFMT_FROM_FILE ((D3DFORMAT)-3)

// The filter kinds are numbers, not separate bits: LINEAR (3) equals NONE | POINT and BOX (5)
// equals TRIANGLE | NONE. Compare the low part as a whole; testing it with & would mistake one
// kind for another.
#define D3DX_FILTER_NONE (1 << 0)
#define D3DX_FILTER_POINT (2 << 0)
#define D3DX_FILTER_LINEAR (3 << 0)
#define D3DX_FILTER_TRIANGLE (4 << 0)
#define D3DX_FILTER_BOX (5 << 0)
// The dither flags are single bits (0x80000 and 0x100000) far above the kinds, so they can be ORed
// onto one.
#define D3DX_FILTER_DITHER (1 << 19)
#define D3DX_FILTER_DITHER_DIFFUSION (2 << 19)

#define D3DXERR_INVALIDDATA ((HRESULT)0x88760B59)

#define D3DXSPRITE_DONOTSAVESTATE (1 << 2)
#define D3DXSPRITE_ALPHABLEND (1 << 4)

// TOP and LEFT are zero and cannot be tested with &; they hold when the bits for the other
// alignments are absent. Centred both ways on one line is 0x01 | 0x04 | 0x20 = 0x25.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400

#define DEFAULT_CHARSET 1
#define FW_NORMAL 400
#define FW_BOLD 700

enum D3DXIMAGE_FILEFORMAT : DWORD {
  D3DXIFF_BMP = 0,
  D3DXIFF_JPG = 1,
  D3DXIFF_TGA = 2,
  D3DXIFF_PNG = 3,
  D3DXIFF_DDS = 4
};

struct D3DXIMAGE_INFO {
  UINT Width;
  UINT Height;
  UINT Depth;
  UINT MipLevels;
  D3DFORMAT Format;
  D3DRESOURCETYPE ResourceType;
  D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

// Red is the first byte, whereas a D3DCOLOR 0xAARRGGBB has blue first in little-endian memory, so
// the two cannot be copied over each other.
struct PALETTEENTRY {
  BYTE peRed, peGreen, peBlue, peFlags;
};

// Passed as an array without a count; by the platform's convention an entry with a null Name ends
// it.
struct D3DXMACRO {
  LPCSTR Name;
  LPCSTR Definition;
};

// A handle has the type of a C string, so the compiler accepts either for the other: swapping the
// two arguments of GetConstantByName compiles without a diagnostic.
typedef const char *D3DXHANDLE;
struct ID3DXInclude;

// The bytes belong to the buffer, so a pointer from GetBufferPointer must not be used after the
// last Release.
struct ID3DXBuffer : IUnknown {
  virtual void *GetBufferPointer() = 0;
  virtual DWORD GetBufferSize() = 0;
};
typedef ID3DXBuffer *LPD3DXBUFFER;

struct D3DXVECTOR2 {
  float x, y;
  // Leaves x and y unset in "D3DXVECTOR2 v;", while "D3DXVECTOR2 v{};" zeroes them. The other
  // defaulted constructors below behave alike.
  D3DXVECTOR2() = default;
  D3DXVECTOR2(float fx, float fy) : x(fx), y(fy) {}
};

// Adds no data to D3DVECTOR, so it can be passed wherever the base is expected.
struct D3DXVECTOR3 : D3DVECTOR {
  D3DXVECTOR3() = default;
  D3DXVECTOR3(float fx, float fy, float fz) : D3DVECTOR{fx, fy, fz} {}
  D3DXVECTOR3 operator+(const D3DXVECTOR3 &o) const { return {x + o.x, y + o.y, z + o.z}; }
  D3DXVECTOR3 operator-(const D3DXVECTOR3 &o) const { return {x - o.x, y - o.y, z - o.z}; }
  D3DXVECTOR3 operator*(float s) const { return {x * s, y * s, z * s}; }
};

struct D3DXVECTOR4 {
  float x, y, z, w;
  D3DXVECTOR4() = default;
  D3DXVECTOR4(float fx, float fy, float fz, float fw) : x(fx), y(fy), z(fz), w(fw) {}
};

// Indexed as m[row][column]. Vectors are rows multiplied from the left, so a translation sits in
// row 3: (3, 0) is its x part.
struct D3DXMATRIX : D3DMATRIX {
  D3DXMATRIX() = default;
  // Deliberately usable as an implicit conversion: a plain D3DMATRIX can be an operand of the
  // product.
  D3DXMATRIX(const D3DMATRIX &m) : D3DMATRIX(m) {}
  D3DXMATRIX operator*(const D3DXMATRIX &o) const;
  // The product is a complete temporary before it is assigned, so m *= m is sound. The operand
  // goes on the right: a *= b applies a to a vector first, then b.
  D3DXMATRIX &operator*=(const D3DXMATRIX &o) { return *this = *this * o; }
  // Neither accessor checks its indices; both must be 0 to 3.
  float &operator()(UINT row, UINT column) { return m[row][column]; }
  float operator()(UINT row, UINT column) const { return m[row][column]; }
};

// Maps names in a compiled shader to its constants. The setters take the device because the values
// go to the device's constant registers, not into the table.
struct ID3DXConstantTable : IUnknown {
  virtual void *GetBufferPointer() = 0;
  virtual DWORD GetBufferSize() = 0;
  virtual D3DXHANDLE GetConstantByName(D3DXHANDLE hConstant, LPCSTR pName) = 0;
  virtual HRESULT SetDefaults(IDirect3DDevice9 *pDevice) = 0;
  virtual HRESULT SetFloat(IDirect3DDevice9 *pDevice, D3DXHANDLE hConstant, FLOAT f) = 0;
  virtual HRESULT SetFloatArray(IDirect3DDevice9 *pDevice, D3DXHANDLE hConstant, const FLOAT *pf, UINT count) = 0;
  virtual HRESULT SetVector(IDirect3DDevice9 *pDevice, D3DXHANDLE hConstant, const D3DXVECTOR4 *pVector) = 0;
  virtual HRESULT SetMatrix(IDirect3DDevice9 *pDevice, D3DXHANDLE hConstant, const D3DXMATRIX *pMatrix) = 0;
};
typedef ID3DXConstantTable *LPD3DXCONSTANTTABLE;

// Draw calls belong between Begin and End. Flush submits what has been batched so far and leaves
// the sprite open for more.
struct ID3DXSprite : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9 **ppDevice) = 0;
  virtual HRESULT Begin(DWORD flags) = 0;
  virtual HRESULT Draw(IDirect3DTexture9 *pTexture, const RECT *pSrcRect, const D3DXVECTOR3 *pCenter,
                       const D3DXVECTOR3 *pPosition, D3DCOLOR color) = 0;
  virtual HRESULT Flush() = 0;
  virtual HRESULT End() = 0;
};
typedef ID3DXSprite *LPD3DXSPRITE;

struct ID3DXFont : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9 **ppDevice) = 0;
  // Returns the text height, not an HRESULT: failure is 0, which SUCCEEDED would accept. pRect is
  // not const because DT_CALCRECT writes the measured rectangle back into it. A count of -1 means
  // a null-terminated string.
  virtual INT DrawTextA(ID3DXSprite *pSprite, LPCSTR pString, INT count, RECT *pRect, DWORD format,
                        D3DCOLOR color) = 0;
};
typedef ID3DXFont *LPD3DXFONT;

/* Effects are not offered: creating one always fails (see D3DXCreateEffect). */
struct ID3DXEffect : IUnknown {};
struct ID3DXEffectPool;

HRESULT D3DXAssembleShader(LPCSTR pSrcData, UINT srcDataLen, const D3DXMACRO *pDefines, ID3DXInclude *pInclude,
                           DWORD flags, ID3DXBuffer **ppShader, ID3DXBuffer **ppErrorMsgs);
HRESULT D3DXCompileShader(LPCSTR pSrcData, UINT srcDataLen, const D3DXMACRO *pDefines, ID3DXInclude *pInclude,
                          LPCSTR pFunctionName, LPCSTR pProfile, DWORD flags, ID3DXBuffer **ppShader,
                          ID3DXBuffer **ppErrorMsgs, ID3DXConstantTable **ppConstantTable);
// Callers need a path that works without an effect and must not use *ppEffect after the call.
HRESULT D3DXCreateEffect(IDirect3DDevice9 *pDevice, const void *pSrcData, UINT srcDataLen,
                         const D3DXMACRO *pDefines, ID3DXInclude *pInclude, DWORD flags, ID3DXEffectPool *pPool,
                         ID3DXEffect **ppEffect, ID3DXBuffer **ppCompilationErrors);
HRESULT D3DXCreateBuffer(DWORD numBytes, ID3DXBuffer **ppBuffer);

HRESULT D3DXCreateTexture(IDirect3DDevice9 *pDevice, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9 **ppTexture);
// Needs no device, so an image's size and format can be learned before any texture is made.
HRESULT D3DXGetImageInfoFromFileInMemory(const void *pSrcData, UINT srcDataSize, D3DXIMAGE_INFO *pSrcInfo);
// colorKey is a full ARGB value, alpha included: 0xFF000000 keys out opaque black, and 0 turns
// keying off.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9 *pDevice, const void *pSrcData, UINT srcDataSize,
                                            UINT width, UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO *pSrcInfo, PALETTEENTRY *pPalette,
                                            IDirect3DTexture9 **ppTexture);
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9 *pDevice, LPCSTR pSrcFile, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                     DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO *pSrcInfo,
                                     PALETTEENTRY *pPalette, IDirect3DTexture9 **ppTexture);
// The destination comes first. A null rectangle means the whole surface, and filter decides how
// pixels are scaled when the two sizes differ.
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9 *pDestSurface, const PALETTEENTRY *pDestPalette,
                                   const RECT *pDestRect, IDirect3DSurface9 *pSrcSurface,
                                   const PALETTEENTRY *pSrcPalette, const RECT *pSrcRect, DWORD filter,
                                   D3DCOLOR colorKey);
HRESULT D3DXSaveTextureToFileInMemory(ID3DXBuffer **ppDestBuf, D3DXIMAGE_FILEFORMAT destFormat,
                                      IDirect3DBaseTexture9 *pSrcTexture, const PALETTEENTRY *pSrcPalette);
HRESULT D3DXSaveTextureToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT destFormat, IDirect3DBaseTexture9 *pSrcTexture,
                               const PALETTEENTRY *pSrcPalette);
// PNG only: the surface (or pSrcRect of it) as drawn, alpha as stored;
// D3DERR_INVALIDCALL for a target whose drawing was left out
// (FrameDrawing::Asked).
HRESULT D3DXSaveSurfaceToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT destFormat, IDirect3DSurface9 *pSrcSurface,
                               const PALETTEENTRY *pSrcPalette, const RECT *pSrcRect);

// pFaceName does not choose the typeface; DeviceConfig::font_file does, whatever the name.
HRESULT D3DXCreateFontA(IDirect3DDevice9 *pDevice, INT height, UINT width, UINT weight, UINT mipLevels, BOOL italic,
                        DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR pFaceName,
                        ID3DXFont **ppFont);
HRESULT D3DXCreateSprite(IDirect3DDevice9 *pDevice, ID3DXSprite **ppSprite);

// The matrix functions return pOut, so one call can serve as an argument of another.
D3DXMATRIX *D3DXMatrixIdentity(D3DXMATRIX *pOut);
D3DXMATRIX *D3DXMatrixMultiply(D3DXMATRIX *pOut, const D3DXMATRIX *pM1, const D3DXMATRIX *pM2);
D3DXMATRIX *D3DXMatrixTranspose(D3DXMATRIX *pOut, const D3DXMATRIX *pM);
D3DXMATRIX *D3DXMatrixScaling(D3DXMATRIX *pOut, FLOAT sx, FLOAT sy, FLOAT sz);
D3DXMATRIX *D3DXMatrixTranslation(D3DXMATRIX *pOut, FLOAT x, FLOAT y, FLOAT z);
// Angles are in radians here and in the field of view below.
D3DXMATRIX *D3DXMatrixRotationX(D3DXMATRIX *pOut, FLOAT angle);
D3DXMATRIX *D3DXMatrixRotationY(D3DXMATRIX *pOut, FLOAT angle);
D3DXMATRIX *D3DXMatrixRotationZ(D3DXMATRIX *pOut, FLOAT angle);
D3DXMATRIX *D3DXMatrixOrthoOffCenterRH(D3DXMATRIX *pOut, FLOAT l, FLOAT r, FLOAT b, FLOAT t, FLOAT zn, FLOAT zf);
// Maps z from zn..zf to 0..1; the RH form looks down negative z instead. With l = 0, r = 1080, b =
// 1920, t = 0, the point (0, 0) lands at (-1, 1), the top left corner.
D3DXMATRIX *D3DXMatrixOrthoOffCenterLH(D3DXMATRIX *pOut, FLOAT l, FLOAT r, FLOAT b, FLOAT t, FLOAT zn, FLOAT zf);
// fovy is the whole vertical angle and aspect is width over height. For fovy = pi/2 the y scale is
// 1, and at 1080 / 1920 = 0.5625 the x scale is 1 / 0.5625, about 1.78.
D3DXMATRIX *D3DXMatrixPerspectiveFovLH(D3DXMATRIX *pOut, FLOAT fovy, FLOAT aspect, FLOAT zn, FLOAT zf);
D3DXMATRIX *D3DXMatrixPerspectiveOffCenterLH(D3DXMATRIX *pOut, FLOAT l, FLOAT r, FLOAT b, FLOAT t, FLOAT zn,
                                            FLOAT zf);
// pEye and pAt must differ, and pUp must not be parallel to the line between them, or no view axes
// can be formed.
D3DXMATRIX *D3DXMatrixLookAtLH(D3DXMATRIX *pOut, const D3DXVECTOR3 *pEye, const D3DXVECTOR3 *pAt,
                               const D3DXVECTOR3 *pUp);
FLOAT D3DXVec3Length(const D3DXVECTOR3 *pV);
D3DXVECTOR3 *D3DXVec3Normalize(D3DXVECTOR3 *pOut, const D3DXVECTOR3 *pV);
// Order matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping them flips the sign.
D3DXVECTOR3 *D3DXVec3Cross(D3DXVECTOR3 *pOut, const D3DXVECTOR3 *pV1, const D3DXVECTOR3 *pV2);
FLOAT D3DXVec3Dot(const D3DXVECTOR3 *pV1, const D3DXVECTOR3 *pV2);
// Treats the vector as (x, y, z, 1) and divides by the resulting w, so translation and perspective
// both apply: moving by (5, 0, 0) takes (1, 2, 3) to (6, 2, 3). Not suited to directions, which
// must not be translated.
D3DXVECTOR3 *D3DXVec3TransformCoord(D3DXVECTOR3 *pOut, const D3DXVECTOR3 *pV, const D3DXMATRIX *pM);

#endif
