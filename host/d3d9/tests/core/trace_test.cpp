// The recording executor's lines for one small frame, compared whole.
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

TEST_F(Trace, RefusedStatesLeaveNoLine) {
  Take();
  EXPECT_EQ(device->SetRenderState((D3DRENDERSTATETYPE)1, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetSamplerState(16, D3DSAMP_MINFILTER, 2), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetTextureStageState(8, D3DTSS_COLOROP, 1), D3DERR_INVALIDCALL);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
