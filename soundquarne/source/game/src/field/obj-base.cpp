// The transform of the 3D objects, their vertex buffers and the one 3D
// device they draw with.
#include <cstring>

#include "play-field.h"
#include "play-primitives.h"
#include "tl2d-texture.h"

// The 3D objects draw with the 2D engine's device, so a device made again
// (a test's, a restarted engine's) is the one they take.
bool Set3dDevice() { return Get3dDevice() != nullptr; }

IDirect3DDevice9 *Get3dDevice() { return TL2D::GetTextureDevice(); }

// Places and angles add and scales multiply, so px 10 and 5 give 15 while sx 2 and 3 give 6. The
// other place is not turned or scaled by this one.
cGeoParm cGeoParm::Combine(const cGeoParm &o) const {
  cGeoParm r;
  r.px = px + o.px, r.py = py + o.py, r.pz = pz + o.pz;
  r.rx = rx + o.rx, r.ry = ry + o.ry, r.rz = rz + o.rz;
  r.sx = sx * o.sx, r.sy = sy * o.sy, r.sz = sz * o.sz;
  return r;
}

// Row vectors meet the factors from left to right: scale, turn about z, y and x, then move, so the
// place is not itself scaled or turned. scaleX stands in for t.sx, which is not read here.
D3DXMATRIX WorldMatrixOf(const cGeoParm &t, float scaleX) {
  D3DXMATRIX s, z, y, x, tr;
  D3DXMatrixScaling(&s, scaleX, t.sy, t.sz);
  D3DXMatrixRotationZ(&z, t.rz);
  D3DXMatrixRotationY(&y, t.ry);
  D3DXMatrixRotationX(&x, t.rx);
  D3DXMatrixTranslation(&tr, t.px, t.py, t.pz);
  return s * z * y * x * tr;
}

// The device is taken once, here. An object that holds none cannot create vertices, and its
// ApplyWorldMatrix does nothing.
cObjBase::cObjBase() : device(Get3dDevice()) { D3DXMatrixIdentity(&world); }

cObjBase::~cObjBase() {
  if (buffer) buffer->Release();
}

void cObjBase::UpdateWorldMatrix() { world = WorldMatrixOf(*this, sx); }

void cObjBase::ApplyWorldMatrix() {
  if (device) device->SetTransform(D3DTS_WORLD, &world);
}

void cObjBase::ResetTransform() {
  // Only the cGeoParm part is replaced, so the device and buffer stay. The matrix is rebuilt at
  // once because ApplyWorldMatrix sends the stored one.
  static_cast<cGeoParm &>(*this) = cGeoParm();
  UpdateWorldMatrix();
}

bool cObjBase::CreateVertices(const FieldVertex *vertices, uint32_t count) {
  Reset();
  if (vertices == nullptr || count == 0 || device == nullptr) return false;
  IDirect3DVertexBuffer9 *made = nullptr;
  UINT bytes = (UINT)(count * sizeof(FieldVertex));
  if (device->CreateVertexBuffer(bytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kFieldVertexFvf,
                                 D3DPOOL_DEFAULT, &made, nullptr) != D3D_OK)
    return false;
  void *data = nullptr;
  if (made->Lock(0, bytes, &data, 0) != D3D_OK) {
    made->Release();
    return false;
  }
  std::memcpy(data, vertices, bytes);
  made->Unlock();
  // A buffer still held is let go only after the new one has been filled.
  if (buffer) buffer->Release();
  buffer = made;
  vertexCount = count;
  return true;
}

CBackModel::~CBackModel() {
  if (textureId >= 0) TL2D::UnregisterGameTexture(textureId);
}

bool CBackModel::Create(const FieldVertex *vertices, uint32_t count, IDirect3DTexture9 *t) {
  // Clearing the pointer first gets past SetTexture's same-texture test, so the texture is
  // registered afresh.
  texture = nullptr;
  if (t == nullptr) return false;
  SetTexture(t);
  return CreateVertices(vertices, count);
}

bool CBackModel::CreateFromTextureName(const FieldVertex *vertices, uint32_t count, const char *name) {
  PlayPicture picture;
  return FindPlayPicture(name, &picture) && Create(vertices, count, picture.texture);
}

void CBackModel::SetTexture(IDirect3DTexture9 *t) {
  if (t == nullptr || t == texture) return;
  if (textureId >= 0) TL2D::UnregisterGameTexture(textureId);
  textureId = TL2D::RegisterGameTexture(t);
  texture = t;
}

FieldVertex *CBackModel::LockVertices() {
  void *data = nullptr;
  // Size 0 locks the whole buffer; a non-null result must be paired with UnlockVertices.
  if (!buffer || buffer->Lock(0, 0, &data, 0) != D3D_OK) return nullptr;
  return static_cast<FieldVertex *>(data);
}

void CBackModel::UnlockVertices() {
  if (buffer) buffer->Unlock();
}
