// Drawables that put a 3D model into the 2D layer order, and the backdrop
// that scrolls its texture and switches to its clear picture.
#include <cmath>
#include <cstring>

#include "play-field.h"
#include "tl2d-ixa-texture.h"

// Draws 3D models as entries of the 2D layer order, each with a camera, a model and a priority.
// Setup stores these and registers the entry; Draw leads to Render, which sets the states and
// hands the actual drawing to RenderModel. The backdrop adds two textures, a camera of its own and
// a scroll offset that its Update moves on. Update has to run before drawing, since it builds the
// world matrix and the view that RenderModel multiplies.
bool CDrawObj::Setup(int32_t priority, cCamera3d *c, CBackModel *m) {
  camera = c;
  model = m;
  TL2D::CRenderPrim::Create(priority);
  // The beds' Update is their frame step: the block goes out here.
  TL2D::CRenderPrim::Update();
  return IsValid();
}

void CDrawObj::Draw(const TL2D::ShapeDrawCall &call) { Render(call); }

void CDrawObj::Render(const TL2D::ShapeDrawCall &call) {
  if (model) RenderModel(call, model->world);
}

void CDrawObj::RenderModel(const TL2D::ShapeDrawCall &call, const D3DXMATRIX &world) {
  IDirect3DDevice9 *device = model ? model->device : nullptr;
  // A strip needs three vertices for its first triangle, and each further vertex adds one: 142
  // vertices make 140 triangles.
  if (!model || !camera || !device || !model->buffer || model->vertexCount < 3) return;
  static const float kWhite[4] = {1, 1, 1, 1}, kNone[4] = {0, 0, 0, 0};
  device->SetVertexShaderConstantF(4, call.color ? call.color : kWhite, 1);
  device->SetPixelShaderConstantF(0, call.addColor ? call.addColor : kNone, 1);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  D3DXMATRIX wvp = world * camera->view * camera->projection, t;
  // D3DX matrices work on row vectors. The transpose puts each column into one register, so that
  // one dot product gives one output coordinate.
  D3DXMatrixTranspose(&t, &wvp);
  device->SetVertexShaderConstantF(0, &t._11, 4);
  device->SetFVF(kFieldVertexFvf);
  device->SetStreamSource(0, model->buffer, 0, sizeof(FieldVertex));
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, model->vertexCount - 2);
}

CBack3d::~CBack3d() {
  for (IDirect3DTexture9 *&t : textures) {
    if (t) t->Release();
    t = nullptr;
  }
}

// Loads both pictures or none: if the second fails, the first is released too, and the slots are
// null again.
bool CBack3d::LoadTextures(const char *normalPath, const char *clearPath) {
  const char *paths[2] = {normalPath, clearPath};
  IDirect3DDevice9 *device = Get3dDevice();
  for (int i = 0; i < 2; i++) {
    TL2D::FileBytes file = TL2D::ReadWholeFile(paths[i]);
    if (device == nullptr || file.status != 0 || file.bytes.empty() ||
        D3DXCreateTextureFromFileInMemoryEx(device, file.bytes.data(), (UINT)file.bytes.size(),
                                            D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_DXT5,
                                            D3DPOOL_MANAGED, D3DX_FILTER_LINEAR,
                                            D3DX_FILTER_LINEAR, 0, nullptr, nullptr,
                                            &textures[i]) != D3D_OK) {
      for (IDirect3DTexture9 *&t : textures) {
        if (t) t->Release();
        t = nullptr;
      }
      return false;
    }
  }
  return true;
}

// The base vertices are kept by pointer, so they must outlive the backdrop and number at least the
// model's vertex count. Level 82 is drawn before the beds at 8 and 7, which puts the backdrop
// behind them.
bool CBack3d::Setup(CBackModel *m, const FieldVertex *baseVertices) {
  ownCamera.Init(Get3dDevice());
  base = baseVertices;
  return CDrawObj::Setup(82, &ownCamera, m);
}

// Keeps just the fraction, which looks the same because the texture wraps: 0.9 + 0.25 gives 0.15,
// and -0.9 - 0.25 gives -0.15. The offset stays small and keeps its precision.
float CBack3d::NextScroll(float offset, float step) {
  float next = offset + step;
  return next - std::trunc(next);
}

void CBack3d::Update(int32_t textureIndex) {
  if (!model) return;
  // The lowest bit picks the picture, 0 for normal and 1 for clear. If that one is not loaded, the
  // model keeps its present texture.
  if (textures[textureIndex & 1]) model->SetTexture(textures[textureIndex & 1]);
  if (base && scrollSpeed != 0) {
    if (FieldVertex *v = model->LockVertices()) {
      // Computed from the base vertices each time, so rounding errors do not gather in the buffer.
      for (uint32_t i = 0; i < model->vertexCount; i++) v[i].v = base[i].v + scrollOffset;
      model->UnlockVertices();
    }
    scrollOffset = NextScroll(scrollOffset, scrollSpeed * scrollFactor);
  }
  D3DXMATRIX roll;
  D3DXMatrixRotationZ(&roll, extraRoll);
  cGeoParm rotated = *model;
  // The position is taken out and applied after the roll, so the model turns about its own origin.
  // Left in, a model at x = 10 rolled by 90 degrees would swing round to y = 10.
  rotated.px = rotated.py = rotated.pz = 0;
  D3DXMATRIX s = WorldMatrixOf(rotated, rotated.sx), tr;
  D3DXMatrixTranslation(&tr, model->px, model->py, model->pz);
  model->world = s * roll * tr;
  ownCamera.UpdateView();
}

void CBack3d::Render(const TL2D::ShapeDrawCall &call) {
  IDirect3DDevice9 *device = Get3dDevice();
  if (!device || !model) return;
  DWORD src = 0, dst = 0;
  device->GetRenderState(D3DRS_SRCBLEND, &src);
  device->GetRenderState(D3DRS_DESTBLEND, &dst);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  // Scrolled coordinates leave the 0..1 range, so the texture has to repeat.
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  device->SetTexture(0, model->texture);
  RenderModel(call, model->world);
  device->SetRenderState(D3DRS_SRCBLEND, src);
  device->SetRenderState(D3DRS_DESTBLEND, dst);
}
