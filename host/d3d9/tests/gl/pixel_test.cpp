// Single-colour draws into a small A8R8G8B8 target: formats, samplers,
// alpha test, blending and the pixel ports against their formulas.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "d3d9lite/known_shaders.h"
#include "pixels4_fixture.h"

namespace {

// Renders a quad into a small target under one set of states at a time and checks pixels against
// the result the D3D9 formulas give for the same inputs. Many tests walk a table: a loop sets the
// states of a case, draws, reads back and compares, exactly where the result is a whole byte value
// and through Near where rounding may differ. The expected colours are written out or computed in
// double precision by small models of blending and of ramp lookups. Two derived fixtures add the
// sampler settings and helpers that the HLSL ports need. States last from case to case, so the
// loops set again whatever they vary.
struct FormatCase {
  D3DFORMAT format;
  std::vector<uint8_t> texel;  // one texel, repeated over a 4x4 texture
  uint32_t expected;           // what sampling reads
};

TEST_F(Pixels4, EachFormatSamplesAsItsBytesMean) {
  // Texels are in memory order, low byte first: {0x10, 0x84} is the word 0x8410, which is red 16
  // of 31, green 32 of 63 and blue 16 of 31. Four-bit channels repeat their digit, so 0x4321 reads
  // as 0x44332211. Formats without alpha read it as 0xFF, and A8 reads black colour.
  const FormatCase cases[] = {
      {D3DFMT_A8R8G8B8, {0x10, 0x20, 0x30, 0x40}, 0x40302010},
      {D3DFMT_X8R8G8B8, {0x10, 0x20, 0x30, 0x00}, 0xFF302010},
      {D3DFMT_R5G6B5, {0x10, 0x84}, Argb(1, 16 / 31.0, 32 / 63.0, 16 / 31.0)},
      {D3DFMT_A1R5G5B5, {0x1F, 0x7C}, 0x00FF00FF},
      {D3DFMT_A1R5G5B5, {0xE0, 0x83}, 0xFF00FF00},
      {D3DFMT_A4R4G4B4, {0x21, 0x43}, 0x44332211},
      {D3DFMT_A8, {0x80}, 0x80000000},
      {D3DFMT_A8L8, {0x60, 0xA0}, 0xA0606060},
      {D3DFMT_A4L4, {0x5C}, 0x55CCCCCC},
  };
  for (const FormatCase &c : cases) {
    std::vector<uint8_t> bytes;
    // Every texel is the same, so the result does not depend on where in the texture a pixel
    // samples.
    for (unsigned i = 0; i < kSide * kSide; i++) bytes.insert(bytes.end(), c.texel.begin(), c.texel.end());
    IDirect3DTexture9 *texture = RawTexture(c.format, kSide, kSide, bytes);
    device->SetTexture(0, texture);
    // White diffuse leaves the texel unchanged when the stage multiplies the two.
    Quad(0xFFFFFFFF);
    EXPECT_EQ(Pixel(1, 2), c.expected) << "format " << c.format;
    device->SetTexture(0, nullptr);
    texture->Release();
  }
}

// DXT1 in three-colour mode: index 2 is the mean, index 3 transparent
// black. DXT5: an eight-step alpha ramp between 255 and 0.
TEST_F(Pixels4, BlockFormatsDecodeExactly) {
  // c0 = 0x001F (blue) <= c1 = 0xF800 (red); rows use indices 0, 1, 2, 3.
  std::vector<uint8_t> dxt1 = {0x1F, 0x00, 0x00, 0xF8, 0x00, 0x55, 0xAA, 0xFF};
  // The last four bytes hold one row each, two bits per texel: 0x55 is index 1 four times. px[0],
  // px[4], px[8] and px[12] therefore show indices 0 to 3.
  IDirect3DTexture9 *texture = RawTexture(D3DFMT_DXT1, 4, 4, dxt1);
  device->SetTexture(0, texture);
  Quad(0xFFFFFFFF);
  std::vector<uint32_t> px = Pixels(target);
  EXPECT_EQ(px[0], 0xFF0000FFu);
  EXPECT_EQ(px[4], 0xFFFF0000u);
  // The mean of 0 and 255 is 127.5, expected here as 127.
  EXPECT_EQ(px[8], 0xFF7F007Fu);
  EXPECT_EQ(px[12], 0x00000000u);
  texture->Release();

  // a0 = 255 > a1 = 0: codes 0..7 give 255, 0, then 6/7 .. 1/7 of 255.
  std::vector<uint8_t> dxt5 = {0xFF, 0x00};
  uint64_t codes = 0;
  // Packs sixteen 3-bit codes, lowest first: texel i gets code i % 8 at bit 3 * i, 48 bits in all.
  for (unsigned i = 0; i < 16; i++) codes |= (uint64_t)(i % 8) << (3 * i);
  // The 48 bits go out as six bytes, low byte first, and complete the 8-byte alpha half after its
  // two end values.
  for (int i = 0; i < 6; i++) dxt5.push_back((uint8_t)(codes >> (8 * i)));
  // The colour half has two white end colours and index 0 throughout, so only alpha varies.
  for (uint8_t b : {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}) dxt5.push_back(b);
  texture = RawTexture(D3DFMT_DXT5, 4, 4, dxt5);
  device->SetTexture(0, texture);
  Quad(0xFFFFFFFF);
  px = Pixels(target);
  // The steps are cut, not rounded: 6/7 of 255 is 218.57 and gives 218, 4/7 is 145.71 and gives
  // 145.
  const unsigned ramp[8] = {255, 0, 218, 182, 145, 109, 72, 36};
  for (unsigned i = 0; i < 16; i++) EXPECT_EQ(px[i] >> 24, ramp[i % 8]) << i;
  texture->Release();
}

struct AddressCase {
  D3DTEXTUREADDRESS mode;
  float u;
  // Index into the four-texel row that the mode should reach for this u.
  unsigned texel;
};

TEST_F(Pixels4, AddressModesPickTheRightTexel) {
  const std::vector<uint32_t> row = {0xFF000011, 0xFF000022, 0xFF000033, 0xFF000044};
  IDirect3DTexture9 *texture = Texture(4, 1, row);
  device->SetTexture(0, texture);
  // POINT returns one texel unmixed, so the comparison can be exact.
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  // The added 0.125 is half a texel and puts the read on a texel centre, away from a boundary.
  // -0.125 wraps to 0.875, texel 3, and mirrors to 0.125, texel 0; 1.375 wraps to 0.375, texel 1,
  // and mirrors to 0.625, texel 2.
  const AddressCase cases[] = {
      {D3DTADDRESS_WRAP, -0.25f + 0.125f, 3},  {D3DTADDRESS_WRAP, 1.25f + 0.125f, 1},
      {D3DTADDRESS_MIRROR, -0.25f + 0.125f, 0}, {D3DTADDRESS_MIRROR, 1.25f + 0.125f, 2},
      {D3DTADDRESS_CLAMP, -0.25f, 0},           {D3DTADDRESS_CLAMP, 1.25f, 3},
  };
  for (const AddressCase &c : cases) {
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, c.mode);
    Quad(0xFFFFFFFF, c.u, 0.5f);
    EXPECT_EQ(Pixel(), row[c.texel]) << "mode " << c.mode << " u " << c.u;
  }
  texture->Release();
}

// A 16 x 16 texture of red and blue columns drawn over 4 x 4 pixels reads
// its third level, where every texel is the mean of a 4 x 4 block; the
// levels follow each new upload of the first.
TEST_F(Pixels4, GeneratedMipLevelsAverageTheFirstLevel) {
  constexpr UINT kBig = 16;
  IDirect3DTexture9 *texture = nullptr;
  ASSERT_EQ(device->CreateTexture(kBig, kBig, 0, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                  nullptr),
            D3D_OK);
  EXPECT_EQ(texture->GetLevelCount(), 1u);
  auto fill = [&](uint32_t even, uint32_t odd) {
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Rows are stepped by Pitch in bytes, which may be more than 16 texels of 4 bytes.
    for (UINT y = 0; y < kBig; y++)
      for (UINT x = 0; x < kBig; x++) ((uint32_t *)((uint8_t *)locked.pBits + y * locked.Pitch))[x] = x % 2 ? odd : even;
    texture->UnlockRect(0);
  };
  fill(0xFFFF0000, 0xFF0000FF);
  device->SetTexture(0, texture);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  // Without a mip filter only the first level is read, which gives the unaveraged columns to
  // compare with.
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  Quad(0xFFFFFFFF);
  EXPECT_EQ(Pixel(1, 1), 0xFFFF0000u);  // the first level's even column
  // Each target pixel spans 16 / 4 = 4 texels and log2(4) = 2, so POINT picks level 2, the third.
  // Each 4 x 4 block there is half red and half blue; 127.5 is no byte value, hence Near.
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
  Quad(0xFFFFFFFF);
  EXPECT_TRUE(Near(Pixel(1, 1), Argb(1, 0.5, 0, 0.5)));
  // Green in both columns makes every level plain green, so any purple left over would come from
  // levels not rebuilt after this upload.
  fill(0xFF00FF00, 0xFF00FF00);
  Quad(0xFFFFFFFF);
  EXPECT_EQ(Pixel(2, 3), 0xFF00FF00u);
  device->SetTexture(0, nullptr);
  texture->Release();
}

// A mipmapped target the device drew into, then marked changed and given
// new levels as a band does after each frame: sampling it must show what
// was drawn, at every level, not the CPU copy, which never saw the draw.
TEST_F(Pixels4, ADrawnMipmappedTargetMarkedChangedSamplesWhatWasDrawn) {
  constexpr UINT kBig = 16;
  IDirect3DTexture9 *texture = nullptr;
  ASSERT_EQ(device->CreateTexture(kBig, kBig, 0, D3DUSAGE_RENDERTARGET | D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8,
                                  D3DPOOL_DEFAULT, &texture, nullptr),
            D3D_OK);
  IDirect3DSurface9 *top = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &top), D3D_OK);
  device->SetTexture(0, texture);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  // Two colours in turn: the second round fails if sampling still finds the first round's picture
  // or its levels.
  for (D3DCOLOR drawn : {0xFFFF0000u, 0xFF0000FFu}) {
    ASSERT_EQ(device->ColorFill(top, nullptr, drawn), D3D_OK);
    // The order matters: the fill goes to the surface, the whole texture is then marked changed,
    // and only after that are the smaller levels made from it.
    ASSERT_EQ(texture->AddDirtyRect(nullptr), D3D_OK);
    texture->GenerateMipSubLevels();
    // NONE reads the level that was filled, POINT a generated one.
    for (D3DTEXTUREFILTERTYPE mip : {D3DTEXF_NONE, D3DTEXF_POINT}) {
      device->SetSamplerState(0, D3DSAMP_MIPFILTER, mip);
      Quad(0xFFFFFFFF);
      EXPECT_EQ(Pixel(1, 1), drawn) << "mip filter " << mip;
    }
  }
  device->SetTexture(0, nullptr);
  // GetSurfaceLevel added a reference, which is given back before the texture's own.
  top->Release();
  texture->Release();
}

// At exactly u = -0.25 and 1.25 a LINEAR read falls halfway between two
// texels of the addressed row, so each mode shows by its pair.
TEST_F(Pixels4, AddressModesAtAQuarterOutsideBlendTheirTexelPairs) {
  const std::vector<uint32_t> row = {0xFF000010, 0xFF000020, 0xFF000030, 0xFF000040};
  IDirect3DTexture9 *texture = Texture(4, 1, row);
  device->SetTexture(0, texture);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  // Averages the blue bytes only: mean(2, 3) is (0x30 + 0x40) / 2 = 0x38, under full alpha.
  auto mean = [&](unsigned a, unsigned b) { return 0xFF000000u | ((row[a] & 0xFF) + (row[b] & 0xFF)) / 2; };
  const struct {
    D3DTEXTUREADDRESS mode;
    float u;
    uint32_t expected;
  } cases[] = {
      {D3DTADDRESS_WRAP, -0.25f, mean(2, 3)},   {D3DTADDRESS_WRAP, 1.25f, mean(0, 1)},
      {D3DTADDRESS_MIRROR, -0.25f, mean(0, 1)}, {D3DTADDRESS_MIRROR, 1.25f, mean(2, 3)},
      {D3DTADDRESS_CLAMP, -0.25f, row[0]},      {D3DTADDRESS_CLAMP, 1.25f, row[3]},
  };
  for (const auto &c : cases) {
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, c.mode);
    Quad(0xFFFFFFFF, c.u, 0.5f);
    EXPECT_TRUE(Near(Pixel(), c.expected)) << "mode " << c.mode << " u " << c.u;
  }
  device->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(Pixels4, AlphaTestComparesEightBitAlpha) {
  device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  // The reference is an 8-bit value, so the cases sit right at it, at 127 and 128, where a
  // slightly wrong conversion would flip the outcome.
  device->SetRenderState(D3DRS_ALPHAREF, 128);
  struct {
    D3DCMPFUNC func;
    uint32_t alpha;
    bool drawn;
  } const cases[] = {{D3DCMP_GREATEREQUAL, 127, false}, {D3DCMP_GREATEREQUAL, 128, true},
                     {D3DCMP_GREATER, 128, false},      {D3DCMP_LESS, 127, true},
                     {D3DCMP_EQUAL, 128, true},         {D3DCMP_NOTEQUAL, 128, false},
                     {D3DCMP_NEVER, 255, false},        {D3DCMP_ALWAYS, 0, true}};
  for (const auto &c : cases) {
    // The target starts at 0 for each case and the quad's colour is white, so even a drawn pixel
    // with alpha 0 reads 0x00FFFFFF and counts as drawn.
    ASSERT_EQ(device->ColorFill(target, nullptr, 0), D3D_OK);
    device->SetRenderState(D3DRS_ALPHAFUNC, c.func);
    Quad(c.alpha << 24 | 0xFFFFFF);
    EXPECT_EQ(Pixel() != 0, c.drawn) << "func " << c.func << " alpha " << c.alpha;
  }
}

TEST_F(Pixels4, UnboundSamplersReadBlackInPortsAndWhiteInFixedStages) {
  // No texture is bound: the diffuse colour comes through unchanged because the fixed stage
  // multiplies it by white.
  Quad(0xFF336699);
  EXPECT_EQ(Pixel(), 0xFF336699u);
  IDirect3DPixelShader9 *ps = PixelShader(d3d9lite::kBasicPixelAsm);
  device->SetPixelShader(ps);
  const float add[4] = {0.25f, 0, 0, 0};
  device->SetPixelShaderConstantF(0, add, 1);
  Quad(0xFF336699);
  // The unbound texture makes the product with the diffuse colour black, so only the 0.25 red
  // added from c0 is left; alpha is expected as 1.
  EXPECT_TRUE(Near(Pixel(), Argb(1, 0.25, 0, 0)));
  device->SetPixelShader(nullptr);
  ps->Release();
}

struct StageCase {
  const char *name;
  // Operation and two arguments of stage 0; the alpha operation is separate but uses the same
  // arguments, apart from the complement flag.
  DWORD op0, arg0a, arg0b, alpha_op0;
  // Stage 1 varies in colour only. With DISABLE the chain ends at stage 0 and the two zero
  // arguments have no effect.
  DWORD op1, arg1a, arg1b;
  uint32_t expected;
};

// Stage states the engine, the device utilities and the camera mesh use,
// on texture 0 = 0x80C04020, texture 1 = 0xFF808080, diffuse 0x40FF8000
// and texture factor 0xFF102030.
TEST_F(Pixels4, FixedStagesCombineTheirArguments) {
  // The channels of the texture and diffuse colours as fractions of 255, so that expected values
  // can be written as the stage formulas.
  const double t0r = 0xC0 / 255.0, t0g = 0x40 / 255.0, t0b = 0x20 / 255.0, t0a = 0x80 / 255.0;
  const double dr = 1, dg = 0x80 / 255.0, db = 0, da = 0x40 / 255.0, half = 0x80 / 255.0;
  // In the add case red is 0xC0 + 0xFF, beyond the range, and stops at 1, while alpha is 0x80 +
  // 0x40 = 0xC0. In the last case texture 1 has alpha 0xFF, so the blend takes its grey entirely
  // and keeps nothing of the current colour; alpha is still the diffuse 0x40.
  const StageCase cases[] = {
      {"texture x diffuse", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTOP_DISABLE, 0, 0,
       Argb(t0a * da, t0r * dr, t0g * dg, t0b * db)},
      {"mask: diffuse only", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTOP_DISABLE, 0, 0,
       0x40FF8000},
      {"texture only", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTOP_DISABLE, 0, 0,
       0x80C04020},
      {"add, saturated", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_ADD, D3DTOP_DISABLE, 0, 0,
       Argb(t0a + da, 1, t0g + dg, t0b)},
      {"factor", D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTOP_DISABLE, 0, 0,
       0xFF102030},
      {"complement", D3DTOP_SELECTARG1, D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_DIFFUSE, D3DTOP_SELECTARG1,
       D3DTOP_DISABLE, 0, 0, Argb(t0a, 1 - t0r, 1 - t0g, 1 - t0b)},
      {"second stage modulates", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTOP_MODULATE,
       D3DTA_CURRENT, D3DTA_TEXTURE, Argb(t0a, t0r * half, t0g * half, t0b * half)},
      {"second stage blends by texture alpha", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2,
       D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_CURRENT, Argb(da, half, half, half)},
  };
  // One-texel textures make the coordinates irrelevant in both stages.
  IDirect3DTexture9 *t0 = Texture(1, 1, {0x80C04020}), *t1 = Texture(1, 1, {0xFF808080});
  device->SetTexture(0, t0);
  device->SetTexture(1, t1);
  device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF102030);
  for (const StageCase &c : cases) {
    device->SetTextureStageState(0, D3DTSS_COLOROP, c.op0);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg0a);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg0b);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alpha_op0);
    // The complement is dropped for alpha, which is why the complement case expects inverted
    // colour but the plain texture alpha.
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.arg0a & ~D3DTA_COMPLEMENT);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, c.arg0b);
    device->SetTextureStageState(1, D3DTSS_COLOROP, c.op1);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, c.arg1a);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, c.arg1b);
    // Stage 1 passes the current alpha on, so the expected alpha is always the one stage 0
    // produced.
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    Quad(0x40FF8000);
    EXPECT_TRUE(Near(Pixel(1, 1), c.expected)) << c.name;
  }
  // Ends the chain at stage 0 again before the textures are unbound and released.
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTexture(0, nullptr);
  device->SetTexture(1, nullptr);
  t0->Release();
  t1->Release();
}

// Each colour write bit keeps its own channel: the others keep the fill.
TEST_F(Pixels4, ColourWriteMasksKeepTheirChannels) {
  // The fill 0x11223344 has four different bytes and the quad is white, so a written channel shows
  // 0xFF: mask 0x2 | 0x8 turns 0x11 and 0x33 into 0xFF and keeps 0x22 and 0x44.
  const struct {
    DWORD mask;
    uint32_t expected;
  } cases[] = {
      // Bits: red 1, green 2, blue 4, alpha 8.
      {0x1, 0x11FF3344},
      {0x2 | 0x8, 0xFF22FF44},
      {0x4, 0x112233FF},
      {0, 0x11223344},
  };
  for (const auto &c : cases) {
    // Filled anew for each case, or channels written earlier would already be 0xFF.
    ASSERT_EQ(device->ColorFill(target, nullptr, 0x11223344), D3D_OK);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, c.mask);
    Quad(0xFFFFFFFF);
    EXPECT_EQ(Pixel(2, 1), c.expected) << "mask " << c.mask;
  }
  // Opens all four channels again after the last case, which had masked everything.
  device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
}

struct BlendCase {
  D3DBLENDOP op;
  D3DBLEND src, dst;
  // Expected result for one channel from its source s and destination d; sa and da are the two
  // alphas, the same for all channels.
  double (*formula)(double s, double d, double sa, double da);
};

TEST_F(Pixels4, BlendOperationsFollowTheirFormulas) {
  const uint32_t dst = 0x80406080, src = 0xC0A02040;
  // MAX and MIN take the channels unweighted: the MAX case sets both factors to ZERO and still
  // expects the larger value. Some sums leave the range and are clamped by the target, such as
  // alpha 0xC0 + 0x80 = 320 of 255 with ONE and ONE.
  const BlendCase cases[] = {
      {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA,
       [](double s, double d, double sa, double) { return s * sa + d * (1 - sa); }},
      {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ONE, [](double s, double d, double, double) { return s + d; }},
      {D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE,
       [](double s, double d, double sa, double) { return d - s * sa; }},
      {D3DBLENDOP_MAX, D3DBLEND_ZERO, D3DBLEND_ZERO, [](double s, double d, double, double) { return std::max(s, d); }},
      {D3DBLENDOP_MIN, D3DBLEND_ONE, D3DBLEND_ONE, [](double s, double d, double, double) { return std::min(s, d); }},
      {D3DBLENDOP_ADD, D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, [](double s, double d, double, double) { return s * d; }},
      {D3DBLENDOP_ADD, D3DBLEND_INVDESTALPHA, D3DBLEND_DESTALPHA,
       [](double s, double d, double, double da) { return s * (1 - da) + d * da; }},
  };
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  for (const BlendCase &c : cases) {
    // Blending reads the target, so each case has to start from the same background.
    ASSERT_EQ(device->ColorFill(target, nullptr, dst), D3D_OK);
    device->SetRenderState(D3DRS_BLENDOP, c.op);
    device->SetRenderState(D3DRS_SRCBLEND, c.src);
    device->SetRenderState(D3DRS_DESTBLEND, c.dst);
    Quad(src);
    auto ch = [](uint32_t v, int shift) { return (v >> shift & 0xFF) / 255.0; };
    double sa = ch(src, 24), da = ch(dst, 24);
    // Separate alpha blending is not turned on here, so alpha goes through the same formula with
    // sa and da as its own source and destination.
    uint32_t expected = Argb(c.formula(sa, da, sa, da), c.formula(ch(src, 16), ch(dst, 16), sa, da),
                             c.formula(ch(src, 8), ch(dst, 8), sa, da), c.formula(ch(src, 0), ch(dst, 0), sa, da));
    EXPECT_TRUE(Near(Pixel(), expected)) << "op " << c.op << " src " << c.src << " dst " << c.dst;
  }
}

TEST_F(Pixels4, SeparateAlphaBlendKeepsItsOwnFactors) {
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO);
  ASSERT_EQ(device->ColorFill(target, nullptr, 0x20000000), D3D_OK);
  Quad(0x80FF0000);
  // Alpha is source times ONE plus nothing, 128 / 255. With the colour factors it would be 0.502 *
  // 0.502 + 0.125 * 0.498, about 0.31, so the two sets cannot be mistaken for each other.
  EXPECT_TRUE(Near(Pixel(), Argb(128 / 255.0, 128 / 255.0, 0, 0)));
}

// What a blend factor weighs a channel with; `source` is the channel's
// own source value (colour factors of the alpha channel read alpha).
double Factor(D3DBLEND f, double source, double dest, double sa, double da) {
  switch (f) {
    case D3DBLEND_ZERO: return 0;
    case D3DBLEND_ONE: return 1;
    case D3DBLEND_SRCCOLOR: return source;
    case D3DBLEND_INVSRCCOLOR: return 1 - source;
    case D3DBLEND_SRCALPHA: return sa;
    case D3DBLEND_INVSRCALPHA: return 1 - sa;
    case D3DBLEND_DESTALPHA: return da;
    case D3DBLEND_INVDESTALPHA: return 1 - da;
    case D3DBLEND_DESTCOLOR: return dest;
    case D3DBLEND_INVDESTCOLOR: return 1 - dest;
    // A factor not listed fails the test; the 0 only lets the function return.
    default: ADD_FAILURE() << "factor " << f; return 0;
  }
}

// One blend equation as data, which serves both to set the device states and to compute the result
// expected from them.
struct Equation {
  D3DBLENDOP op;
  D3DBLEND src, dst;
  // Weighs both sides through Factor and combines them; for the alpha channel the caller passes sa
  // and da as s and d as well. MIN and MAX ignore the weights. The result is not clamped here, so
  // a difference can be negative and a sum above 1.
  double Apply(double s, double d, double sa, double da) const {
    double a = s * Factor(src, s, d, sa, da), b = d * Factor(dst, s, d, sa, da);
    switch (op) {
      case D3DBLENDOP_ADD: return a + b;
      case D3DBLENDOP_SUBTRACT: return a - b;
      case D3DBLENDOP_REVSUBTRACT: return b - a;
      case D3DBLENDOP_MIN: return std::min(s, d);
      case D3DBLENDOP_MAX: return std::max(s, d);
      default: ADD_FAILURE() << "op " << op; return 0;
    }
  }
};

// Colour and alpha have an equation each, which takes effect only while separate alpha blending is
// enabled.
struct BlendKind {
  const char *name;
  Equation colour, alpha;
  bool two_texture;  // kind 3: the two-texture port over white on stage 1
};

// The engine's blend kinds by number (each with the alpha equation every
// kind sets: maximum of one and one) and the separate-alpha blends of the
// font sets and the note primitives, over a known background.
TEST_F(Pixels4, EngineBlendKindsBlendColourAndAlphaAsNamed) {
  // With this equation the expected alpha is the larger of the two, max(0x90, 0x50) = 0x90.
  const Equation kMaxAlpha{D3DBLENDOP_MAX, D3DBLEND_ONE, D3DBLEND_ONE};
  const BlendKind kinds[] = {
      {"0", {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}, kMaxAlpha, false},
      {"3", {D3DBLENDOP_ADD, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR}, kMaxAlpha, true},
      {"5", {D3DBLENDOP_MAX, D3DBLEND_SRCALPHA, D3DBLEND_ONE}, kMaxAlpha, false},
      {"6", {D3DBLENDOP_MIN, D3DBLEND_SRCALPHA, D3DBLEND_ONE}, kMaxAlpha, false},
      {"8", {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE}, kMaxAlpha, false},
      {"9 and 70", {D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE}, kMaxAlpha, false},
      {"13", {D3DBLENDOP_ADD, D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR}, kMaxAlpha, false},
      {"75", {D3DBLENDOP_ADD, D3DBLEND_INVDESTCOLOR, D3DBLEND_INVSRCCOLOR}, kMaxAlpha, false},
      {"font sets", {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
       {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE}, false},
      {"note primitives", {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
       {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE}, false},
  };
  // Kind 0 on the red channel: source 0x60 at alpha 0x90 over 0xA0 gives 96 * 144 / 255 + 160 *
  // 111 / 255, about 124.
  const uint32_t background = 0x50A04080, diffuse = 0x90608030;
  IDirect3DTexture9 *white = Texture(1, 1, {0xFFFFFFFF});
  IDirect3DPixelShader9 *basic = PixelShader(d3d9lite::kBasicPixelAsm);
  IDirect3DPixelShader9 *two = PixelShader(d3d9lite::kTwoTexturePixelAsm);
  ASSERT_TRUE(white && basic && two);
  const float zero[4] = {0, 0, 0, 0};
  // Zero in c0 keeps the ports from adding a constant to the colour that enters the blend.
  device->SetPixelShaderConstantF(0, zero, 1);
  device->SetTexture(0, white);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // Needed for the alpha states below to count; without it the colour equation would be used for
  // alpha as well.
  device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
  auto ch = [](uint32_t v, int shift) { return (v >> shift & 0xFF) / 255.0; };
  for (const BlendKind &k : kinds) {
    ASSERT_EQ(device->ColorFill(target, nullptr, background), D3D_OK);
    device->SetPixelShader(k.two_texture ? two : basic);
    // Stage 1 is emptied again for the other kinds, as it is bound only for the two-texture port.
    device->SetTexture(1, k.two_texture ? white : nullptr);
    device->SetRenderState(D3DRS_BLENDOP, k.colour.op);
    device->SetRenderState(D3DRS_SRCBLEND, k.colour.src);
    device->SetRenderState(D3DRS_DESTBLEND, k.colour.dst);
    device->SetRenderState(D3DRS_BLENDOPALPHA, k.alpha.op);
    device->SetRenderState(D3DRS_SRCBLENDALPHA, k.alpha.src);
    device->SetRenderState(D3DRS_DESTBLENDALPHA, k.alpha.dst);
    Quad(diffuse);
    // The two-texture port lays the colour over white by its own alpha.
    double sa = ch(diffuse, 24), da = ch(background, 24);
    // For kind 3 red becomes 0x60 / 255 * 0.565 + 0.435, about 0.648. The equation ZERO, SRCCOLOR
    // then multiplies the background by that: 160 * 0.648, about 104.
    auto source = [&](int shift) { return k.two_texture ? ch(diffuse, shift) * sa + (1 - sa) : ch(diffuse, shift); };
    uint32_t expected = Argb(k.alpha.Apply(sa, da, sa, da), k.colour.Apply(source(16), ch(background, 16), sa, da),
                             k.colour.Apply(source(8), ch(background, 8), sa, da),
                             k.colour.Apply(source(0), ch(background, 0), sa, da));
    EXPECT_TRUE(Near(Pixel(2, 1), expected)) << "kind " << k.name;
  }
  device->SetPixelShader(nullptr);
  device->SetTexture(0, nullptr);
  device->SetTexture(1, nullptr);
  // The texture and the shaders share only the IUnknown base, and that is all Release needs.
  for (IUnknown *object : {(IUnknown *)white, (IUnknown *)basic, (IUnknown *)two}) object->Release();
}

// Ports against their formulas, on one texel and one diffuse colour.
TEST_F(Pixels4, PortsFollowTheirFormulas) {
  const uint32_t texel = 0xC0608040;
  IDirect3DTexture9 *texture = Texture(1, 1, {texel});
  device->SetTexture(0, texture);
  const double r = 0x60 / 255.0, g = 0x80 / 255.0, b = 0x40 / 255.0, a = 0xC0 / 255.0;
  // The brightness weights add up to 1; this texel gives about 111 of 255, the value the gray and
  // sepia cases start from.
  const double y = r * 0.299 + g * 0.587 + b * 0.114;
  // A null entry marks the port written in assembly; the HLSL ones name their function. The sepia
  // numbers are a YCbCr to RGB conversion with Cb = -0.2 and Cr = 0.1. Raster scroll expects the
  // texel itself, since a 1 x 1 texture reads the same wherever a row is shifted.
  struct {
    const char *text, *entry;
    float c0[4];
    uint32_t expected;
  } const cases[] = {
      // ps.1.x constants clamp to 1: c0.r = 3 adds 1.
      {d3d9lite::kBasicPixelAsm, nullptr, {3, 0, 0, 0}, Argb(a, 1, g, b)},
      {d3d9lite::kGrayHlsl, "RenderGrayPixelShader", {0, 0.1f, 0, 0}, Argb(a, y, y + 0.1, y)},
      {d3d9lite::kSepiaHlsl, "RenderSepiaPixelShader", {0, 0, 0, 0},
       Argb(a, y + 1.402 * 0.1, y + 0.34414 * 0.2 - 0.71414 * 0.1, y - 1.772 * 0.2)},
      {d3d9lite::kRasterScrollHlsl, "RasterScrollShader", {0, 0, 0, 0}, texel},
  };
  for (const auto &c : cases) {
    IDirect3DPixelShader9 *ps = PixelShader(c.text, c.entry);
    ASSERT_NE(ps, nullptr);
    device->SetPixelShader(ps);
    device->SetPixelShaderConstantF(0, c.c0, 1);
    // The quad is white, so no diffuse colour enters the expected values.
    Quad(0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(1, 1), c.expected)) << (c.entry ? c.entry : "basic");
    device->SetPixelShader(nullptr);
    ps->Release();
  }
  texture->Release();
}

// Adds what the ports that read several texels need: a sampler that returns exact texels, and one
// call that runs a shader with its constants.
class SamplingPorts : public Pixels4 {
 protected:
  // POINT keeps texels unmixed and CLAMP repeats the edge ones, so a CPU loop can repeat each read
  // by index.
  void PointClamp() {
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  }
  // Runs the HLSL port `entry` of `text` over the target with c0..c3.
  void Run(const char *text, const char *entry, const float (&c)[4][4]) {
    IDirect3DPixelShader9 *ps = PixelShader(text, entry);
    // A failure here returns from Run only; the caller still reads the target and compares it.
    ASSERT_NE(ps, nullptr);
    device->SetPixelShader(ps);
    // The count is in registers of four floats, so 4 uploads the whole 4 x 4 array.
    device->SetPixelShaderConstantF(0, &c[0][0], 4);
    Quad(0xFFFFFFFF);
    // Unbound before the release, so the next plain Quad uses the fixed stages again.
    device->SetPixelShader(nullptr);
    ps->Release();
  }
};

// Rows shift by sin((v + offset) x period) x amplitude, negative ones
// wrap by one, and everything folds into the left half.
TEST_F(SamplingPorts, RasterScrollShiftsRowsByItsSine) {
  const std::vector<uint32_t> columns = {0xFF100000, 0xFF200000, 0xFF300000, 0xFF400000};
  IDirect3DTexture9 *texture = Texture(4, 1, columns);
  device->SetTexture(0, texture);
  PointClamp();
  const double period = 5, offset = 0.1;
  for (double amplitude : {0.0, 0.17}) {  // at rest only the fold remains
    // c1.x is the period, c2.x the amplitude and c3.x the offset; c0 stays zero.
    const float c[4][4] = {
        {0, 0, 0, 0}, {(float)period, 0, 0, 0}, {(float)amplitude, 0, 0, 0}, {(float)offset, 0, 0, 0}};
    Run(d3d9lite::kRasterScrollHlsl, "RasterScrollShader", c);
    std::vector<uint32_t> px = Pixels(target);
    for (unsigned y = 0; y < kSide; y++)
      for (unsigned x = 0; x < kSide; x++) {
        // Pixel centres: 0.125, 0.375, 0.625 and 0.875 in both directions.
        double u = (x + 0.5) / kSide, v = (y + 0.5) / kSide;
        // Row 0 with amplitude 0.17 shifts by sin(0.225 * 5) * 0.17, about 0.153: x = 0 moves to
        // 0.278, column 1, and x = 1 to 0.528, which the fold brings to 0.028, column 0.
        u += std::sin((v + offset) * period) * amplitude;
        // Row 3 shifts by about -0.168, so x = 0 becomes -0.043; adding floor(1.17) = 1 gives
        // 0.957, and the fold takes it to 0.457, column 1.
        if (u < 0) u += std::floor(1 + amplitude);
        if (u > 0.5) u -= 0.5 * std::floor(u / 0.5);
        EXPECT_EQ(px[y * kSide + x], columns[std::min(3, (int)(u * 4))])
            << "amplitude " << amplitude << " at " << x << "," << y;
      }
  }
  device->SetTexture(0, nullptr);
  texture->Release();
}

// Alpha becomes the mean of the 3 x 3 texels around (one texel apart,
// edges clamped); colour is texel x diffuse + c0.
TEST_F(SamplingPorts, AlphaBlurAveragesTheNeighbourhood) {
  std::vector<uint32_t> texels(16);
  // The alphas are spread unevenly over 0 to 255, from 11 at i = 0 and wrapping to 14 at i = 7, so
  // a wrong neighbour changes the mean. The colour repeats every three texels.
  for (unsigned i = 0; i < 16; i++) texels[i] = (uint32_t)((i * 37 + 11) % 256) << 24 | 0x00402010u * (i % 3 + 1);
  IDirect3DTexture9 *texture = Texture(4, 4, texels);
  device->SetTexture(0, texture);
  PointClamp();
  // c0 adds 0.1 to red and 0.2 to blue; its 0.5 in alpha has no part in the expected result. c1
  // holds the step between samples, 0.25 being one texel of four.
  const float c[4][4] = {{0.1f, 0, 0.2f, 0.5f}, {0.25f, 0.25f, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  Run(d3d9lite::kAlphaBlurHlsl, "AlphaBlurShader", c);
  std::vector<uint32_t> px = Pixels(target);
  auto ch = [](uint32_t v, int shift) { return (v >> shift & 0xFF) / 255.0; };
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++) {
      double a = 0;
      for (int i = -1; i <= 1; i++)
        for (int j = -1; j <= 1; j++) a += ch(texels[std::clamp(y + j, 0, 3) * 4 + std::clamp(x + i, 0, 3)], 24);
      uint32_t t = texels[y * 4 + x];
      EXPECT_TRUE(Near(px[y * kSide + x], Argb(a / 9, ch(t, 16) + 0.1, ch(t, 8), ch(t, 0) + 0.2))) << x << "," << y;
    }
  device->SetTexture(0, nullptr);
  texture->Release();
}

// The curve ports look each channel up in a ramp: POINT sampling of a
// 256-texel row returns floor(x * 256) / 255.
double Ramp(double x) { return std::min(255.0, std::floor(std::clamp(x, 0.0, 1.0) * 256)) / 255; }

// Builds lookup textures for the curve ports and sets their samplers so that a read matches Ramp
// exactly.
class CurvePorts : public Pixels4 {
 protected:
  // Rows of 256 texels; row r holds i in the channels of `masks[r]`.
  IDirect3DTexture9 *Ramps(const std::vector<uint32_t> &masks) {
    std::vector<uint32_t> texels;
    // i * 0x01010101 puts i in all four bytes and the mask keeps the wanted ones; a row whose mask
    // leaves out alpha gets alpha 0xFF. Mask 0x00FF0000 at i = 5 gives 0xFF050000, and mask 0
    // gives an opaque black row.
    for (uint32_t mask : masks)
      for (uint32_t i = 0; i < 256; i++) texels.push_back((i * 0x01010101u & mask) | (~mask & 0xFF000000u));
    return Texture(256, (UINT)masks.size(), texels);
  }
  // Sets the U direction only, enough for a ramp of one row; a test with several rows clamps V
  // itself.
  void Point(DWORD sampler) {
    device->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  }
};

TEST_F(CurvePorts, ColorAdjustAtIdentityOnlyRescales) {
  const double r = 0x60 / 255.0, g = 0x80 / 255.0, b = 0x40 / 255.0, a = 0xC0 / 255.0;
  IDirect3DTexture9 *texture = Texture(1, 1, {0xC0608040});
  IDirect3DTexture9 *curve = Ramps({0xFFFFFFFF});
  IDirect3DPixelShader9 *ps = PixelShader(d3d9lite::kColorAdjustHlsl, "main");
  ASSERT_TRUE(texture && curve && ps);
  device->SetTexture(0, texture);
  // The picture is on sampler 0 and the ramp on sampler 7, and only the ramp is switched to POINT.
  device->SetTexture(7, curve);
  Point(7);
  device->SetPixelShader(ps);
  // c0 to c3 are zero and c4 to c7 form an identity matrix, so no channel mixes into another.
  const float constants[8][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
                                 {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  device->SetPixelShaderConstantF(0, &constants[0][0], 8);
  Quad(0xFFFFFFFF);
  // Even at identity the constants leave a trace: 0x80 is 0.50196, less 0.004, times 0.992, plus
  // 0.0039 is about 0.4979, and the ramp returns 127. The model has to repeat the steps in this
  // order to land on the same ramp entry.
  auto channel = [](double v) { return Ramp(std::clamp(v - 0.502 + 0.498, 0.0, 1.0) * 0.992 + 0.0039); };
  // Alpha is looked up without the -0.502 + 0.498 step, so 0xC0 comes out as 192 again.
  EXPECT_TRUE(Near(Pixel(1, 1), Argb(Ramp(a * 0.992 + 0.0039), channel(r), channel(g), channel(b))));
  device->SetPixelShader(nullptr);
  ps->Release();
  curve->Release();
  texture->Release();
}

TEST_F(CurvePorts, ToneCurveSumsThreeRamps) {
  IDirect3DTexture9 *texture = Texture(1, 1, {0xFF0080FF});  // (0, 0.5, 1)
  // Row 0 carries red alone, row 1 green, row 2 blue, and row 3 is black. A sum of the first three
  // gives each output channel the value of its own ramp.
  IDirect3DTexture9 *curve = Ramps({0x00FF0000, 0x0000FF00, 0x000000FF, 0});
  IDirect3DPixelShader9 *ps = PixelShader(d3d9lite::kToneCurveHlsl, "main");
  ASSERT_TRUE(texture && curve && ps);
  device->SetTexture(0, texture);
  device->SetTexture(6, curve);
  Point(6);
  // This ramp has four rows, so V has to be clamped as well to keep reads near the top or bottom
  // from wrapping to another row.
  device->SetSamplerState(6, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  device->SetPixelShader(ps);
  const float zero[4] = {0, 0, 0, 0};
  device->SetPixelShaderConstantF(0, zero, 1);
  Quad(0xFFFFFFFF);
  // Full input does not reach the last entry: 0.9959 * 256 is 254.95 and gives 254, while 0 gives
  // 0.998 and stays at entry 0.
  auto w = [](double v) { return Ramp(v * 0.992 + 0.0039); };
  // Alpha is only rescaled, not looked up in the ramp.
  EXPECT_TRUE(Near(Pixel(1, 1), Argb(1 * 0.992 + 0.0039, w(0), w(0x80 / 255.0), w(1))));
  device->SetPixelShader(nullptr);
  ps->Release();
  curve->Release();
  texture->Release();
}

TEST_F(CurvePorts, TwoTexturePortLaysTheFirstOverTheSecondByItsAlpha) {
  IDirect3DTexture9 *top = Texture(1, 1, {0x40FF0000}), *white = Texture(1, 1, {0xFFFFFFFF});
  IDirect3DPixelShader9 *ps = PixelShader(d3d9lite::kTwoTexturePixelAsm);
  ASSERT_TRUE(top && white && ps);
  device->SetTexture(0, top);
  device->SetTexture(1, white);
  device->SetPixelShader(ps);
  const float zero[4] = {0, 0, 0, 0};
  // Zero in c0 leaves the plain mix of the two textures to compare with.
  device->SetPixelShaderConstantF(0, zero, 1);
  Quad(0xFFFFFFFF);
  double a = 0x40 / 255.0;
  // Red is 1 in both textures and stays 1; green and blue come only from the white one, with
  // weight 1 - a, about 191 of 255. Alpha is that of the first texture, not of the white one.
  EXPECT_TRUE(Near(Pixel(1, 1), Argb(a, 1, 1 - a, 1 - a)));
  device->SetPixelShader(nullptr);
  ps->Release();
  white->Release();
  top->Release();
}

}  // namespace
