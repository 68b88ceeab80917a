// The recording executor's lines for one small frame, compared whole.
#include <functional>

#include "device_fixture.h"

namespace {

using Trace = DeviceTest;

TEST_F(Trace, OneFrameGivesTheseLines) {
  IDirect3DTexture9 *texture = MakeTexture(2, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  D3DLOCKED_RECT locked;
  texture->LockRect(0, &locked, nullptr, 0);
  texture->UnlockRect(0);
  device->BeginScene();
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
  device->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX);
  device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_MAX);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_FOGSTART, 0x3f000000);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTexture(0, texture);
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  const Vertex28 quad[4] = {{-0.5f, -0.5f, 0, 1, 0xffffffff, 0, 0},
                            {1.5f, -0.5f, 0, 1, 0xffffffff, 1, 0},
                            {-0.5f, 1.5f, 0, 1, 0xffffffff, 0, 1},
                            {1.5f, 1.5f, 0, 1, 0xffffffff, 1, 1}};
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex28));
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
  device->SetTexture(0, nullptr);
  texture->Release();
  const std::vector<std::string> expected = {
      "CreateTexture #3 2x2 levels 1 0 A8R8G8B8 MANAGED",
      "BeginScene",
      "Upload #3",
      "Clear TARGET|ZBUFFER 0 0 1080 1920 0xff000000 1 0",
      "SetRenderState BLENDOPALPHA MAX",
      "SetRenderState BLENDOP MAX",
      "SetRenderState SRCBLEND SRCALPHA",
      "SetRenderState DESTBLEND ONE",
      "SetRenderState FOGSTART 0.5",
      "SetSamplerState 0 ADDRESSU CLAMP",
      "SetTextureStageState 1 COLOROP DISABLE",
      "SetTexture 0 #3",
      "SetFVF 0x144",
      "DrawPrimitiveUP TRIANGLESTRIP 2 vertices 4 stride 28 fvf 0x144 vs null ps null tex 0:#3 digest 0x",
      "EndScene",
      "Present",
      "SetTexture 0 null",
  };
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); i++) {
    if (expected[i].back() == 'x')
      EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
    else
      EXPECT_EQ(lines[i], expected[i]);
  }
  // The digest follows the vertex bytes and nothing else.
  std::string first = lines[13];
  Take();
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex28));
  std::string again = Take().back();
  EXPECT_EQ(again.substr(again.find("digest")), first.substr(first.find("digest")));
}

TEST_F(Trace, StageArgumentsNameTheirRegisterAndModifiers) {
  Take();
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE | 0x10);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, 0x47);
  device->SetSamplerState(6, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  EXPECT_EQ(Take(), (std::vector<std::string>{"SetTextureStageState 0 COLORARG1 TEXTURE|COMPLEMENT",
                                              "SetTextureStageState 0 ALPHAARG2 DIFFUSE",
                                              "SetTextureStageState 0 ALPHAARG1 71", "SetSamplerState 6 MIPFILTER NONE"}));
}

// A draw names the part of the target its scissor leaves it, cut to the
// target; with the test off, or a rectangle over the whole target, it
// names none.
TEST_F(Trace, AScissoredDrawNamesTheRectangleItIsKeptTo) {
  const Vertex28 quad[4] = {{0, 0, 0, 1, 0xffffffff, 0, 0},
                            {8, 0, 0, 1, 0xffffffff, 1, 0},
                            {0, 8, 0, 1, 0xffffffff, 0, 1},
                            {8, 8, 0, 1, 0xffffffff, 1, 1}};
  struct Row {
    BOOL on;
    RECT rect;
    const char *ending;
  } rows[] = {
      {TRUE, {0, 300, 1620, 2220}, " scissor 0 300 1080 1920"},
      {TRUE, {10, 20, 30, 40}, " scissor 10 20 30 40"},
      {TRUE, {0, 0, 1080, 1920}, ""},
      {TRUE, {-5, -5, 2000, 2000}, ""},
      {FALSE, {10, 20, 30, 40}, ""},
  };
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  for (const Row &row : rows) {
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, row.on);
    device->SetScissorRect(&row.rect);
    Take();
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex28));
    const std::string line = Take().back();
    const std::string tail = line.substr(line.find(" digest 0x") + 18);
    EXPECT_EQ(tail, row.ending) << line;
  }
}

// Each refused call leaves exactly one note, naming the call, why and the
// value refused, and no line of an accepted call.
TEST_F(Trace, EveryRefusalLeavesOneNote) {
  std::vector<uint8_t> vertices(3 * 32);
  IDirect3DTexture9 *texture = nullptr;
  IDirect3DVertexBuffer9 *vb = nullptr;
  const float constants[4] = {};
  struct Row {
    const char *expected;
    std::function<HRESULT()> call;
  } rows[] = {
      {"Refused SetRenderState: not a state the layer keeps: 1 0",
       [&] { return device->SetRenderState((D3DRENDERSTATETYPE)1, 0); }},
      {"Refused SetSamplerState: not a sampler or state the layer keeps: 16 6 2",
       [&] { return device->SetSamplerState(16, D3DSAMP_MINFILTER, 2); }},
      {"Refused SetTextureStageState: not a stage or state the layer keeps: 8 1 1",
       [&] { return device->SetTextureStageState(8, D3DTSS_COLOROP, 1); }},
      {"Refused SetFVF: not a vertex format the layer draws: 0x104", [&] { return device->SetFVF(0x104); }},
      {"Refused SetStreamSource: the device has stream 0 only: 1",
       [&] { return device->SetStreamSource(1, nullptr, 0, 0); }},
      {"Refused SetTexture: not a sampler: 16", [&] { return device->SetTexture(16, nullptr); }},
      {"Refused SetVertexShaderConstantF: no data or registers past the bank: start 256 count 1",
       [&] { return device->SetVertexShaderConstantF(256, constants, 1); }},
      {"Refused SetScissorRect: right or bottom before left or top: 5 0 4 1",
       [&] {
         RECT r{5, 0, 4, 1};
         return device->SetScissorRect(&r);
       }},
      {"Refused Clear: depth not within 0 to 1: 2",
       [&] { return device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 2.0f, 0); }},
      {"Refused EndScene: no scene is open: EndScene", [&] { return device->EndScene(); }},
      {"Refused DrawPrimitiveUP: stride below the vertex size: 20 < 28",
       [&] {
         device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
         Take();
         return device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices.data(), 20);
       }},
      {"Refused CreateTexture: more levels than the full chain: 16x16 levels 6 0 A8R8G8B8 MANAGED",
       [&] { return device->CreateTexture(16, 16, 6, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr); }},
      {"Refused CreateVertexBuffer: not a vertex format the layer draws, or shorter than one vertex: fvf 0x104 64",
       [&] { return device->CreateVertexBuffer(64, 0, 0x104, D3DPOOL_DEFAULT, &vb, nullptr); }},
  };
  for (const Row &r : rows) {
    Take();
    EXPECT_EQ(r.call(), D3DERR_INVALIDCALL) << r.expected;
    EXPECT_EQ(lines, std::vector<std::string>{r.expected});
  }
}

// A draw after a refused SetFVF is refused too, not drawn in the format
// set before; an accepted format draws again.
TEST_F(Trace, DrawAfterARefusedFormatIsRefused) {
  std::vector<uint8_t> vertices(3 * 28);
  ASSERT_EQ(device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1), D3D_OK);
  EXPECT_EQ(device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1), D3DERR_INVALIDCALL);
  Take();
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices.data(), 28), D3DERR_INVALIDCALL);
  EXPECT_EQ(lines, std::vector<std::string>{"Refused DrawPrimitiveUP: the last SetFVF was refused: 0x104"});
  ASSERT_EQ(device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1), D3D_OK);
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices.data(), 28), D3D_OK);
}

// With call tracing off, the state calls trace nothing and a refusal is
// still traced.
TEST(TraceCalls, OffLeavesOnlyTheRefusals) {
  std::vector<std::string> lines;
  d3d9lite::DeviceConfig config;
  config.trace = [&lines](const std::string &line) { lines.push_back(line); };
  config.trace_calls = false;
  IDirect3DDevice9 *device = nullptr;
  ASSERT_EQ(d3d9lite::CreateDevice(config, &device), D3D_OK);
  const D3DMATRIX identity = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
  const float constants[4] = {1, 2, 3, 4};
  lines.clear();
  EXPECT_EQ(device->SetTransform(D3DTS_WORLD, &identity), D3D_OK);
  EXPECT_EQ(device->SetVertexShaderConstantF(0, constants, 1), D3D_OK);
  EXPECT_EQ(device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE), D3D_OK);
  EXPECT_EQ(device->SetTexture(0, nullptr), D3D_OK);
  EXPECT_TRUE(lines.empty()) << lines.front();
  EXPECT_EQ(device->SetTransform(D3DTS_TEXTURE0, &identity), D3DERR_INVALIDCALL);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Refused SetTransform", 0), 0u) << lines[0];
  EXPECT_EQ(device->Release(), 0u);
}

}  // namespace
