// Texture primitives that draw from a vertex buffer of their own: the
// caller locks it, writes the frame's quads and unlocks it; the player's
// render of the layer draws them as one triangle list and starts the next
// frame empty. The layer, its priority rule and its buffer live with the
// primitive.
#include "app-debug-trace.h"
#include "ixa-layer.h"
#include "ixau-records.h"
#include "play-primitives.h"
#include "tl2d-texture.h"

// Looks up named pictures, expands them into six-vertex quads and draws those from a Direct3D
// vertex buffer. CreateBuffer makes the buffer and then the layer, Lock maps it, writers raise
// count, and Draw unlocks, submits count quads and sets count to zero, so quads have to be written
// again for each Draw. The SA forms switch separate alpha blending on before drawing and off after
// it. A failed picture lookup leaves the output record as it was.
bool FindPlayPicture(const char *name, PlayPicture *out) {
  ixau_image_info image = {};
  if (name == nullptr || ixau_image_get(&image, name) < 0) return false;
  out->textureId = (int32_t)image.texture_id;
  out->texture = TL2D::FindTextureWithReplacement((int32_t)ixau_ftexture_get_handle(image.texture_id));
  out->width = image.width;
  out->height = image.height;
  out->u0 = image.u_left;
  out->u1 = image.u_right;
  out->v0 = image.v_top;
  out->v1 = image.v_bottom;
  return true;
}

void FillPlayQuad(PlayVertex out[kVerticesPerQuad], const float corners[4][2],
                  const uint32_t colors[4], const PlayPicture &picture) {
  const float uv[4][2] = {{picture.u0, picture.v0},
                          {picture.u1, picture.v0},
                          {picture.u0, picture.v1},
                          {picture.u1, picture.v1}};
  // The two triangles share the diagonal between corners 1 and 2, so corners must come as top
  // left, top right, bottom left, bottom right to match the UV table.
  static const int kOrder[kVerticesPerQuad] = {0, 1, 2, 1, 2, 3};
  for (int i = 0; i < kVerticesPerQuad; i++) {
    int c = kOrder[i];
    out[i] = {corners[c][0], corners[c][1], 0.0f, 1.0f, colors ? colors[c] : 0xFFFFFFFFu,
              uv[c][0],      uv[c][1]};
  }
}

cGsTexPrim::~cGsTexPrim() { ReleaseBuffer(); }

void cGsTexPrim::SetVisible(bool visible) { TL2D::LayerId::SetVisible(layerId_, visible); }

void cGsTexPrim::SetPriority(int32_t priority) {
  if (layerId_ != 0) ixa_layer_set_priority((int32_t)layerId_, (int16_t)PlayLayerPriority(priority));
}

void cGsTexPrim::SetSubPriority(int32_t value) {
  if (layerId_ != 0) ixa_layer_set_group((int32_t)layerId_, (int16_t)value);
}

void cGsTexPrim::Create(int32_t priority, int32_t quads) {
  // A second call does nothing while the buffer exists, so neither size nor priority changes.
  if (buffer == nullptr && CreateBuffer(quads)) SetPriority(priority);
}

bool cGsTexPrim::CreateBuffer(int32_t quads) {
  IDirect3DDevice9 *device = TL2D::GetTextureDevice();
  // A buffer in the default pool does not survive a device reset and must be released before one.
  if (device == nullptr || quads <= 0 ||
      device->CreateVertexBuffer((UINT)(quads * kQuadBytes), D3DUSAGE_WRITEONLY, kPlayVertexFvf,
                                 D3DPOOL_DEFAULT, &buffer, nullptr) != D3D_OK) {
    buffer = nullptr;
    return false;
  }
  capacity = quads;
  count = 0;
  // No quads of the base's own: the layer only calls Draw in its turn.
  CTexturePrim::Create(cPopPrim::kPopPriority, 0);
  // Without a layer nothing would ever call Draw, so the buffer is given back. A non-null buffer
  // therefore means creation succeeded in full.
  if (layerId_ == 0) {
    ReleaseBuffer();
    return false;
  }
  return true;
}

void cGsTexPrim::ReleaseBuffer() {
  // Unlocking needs the buffer, so it comes before the release.
  Unlock();
  if (buffer) buffer->Release();
  buffer = nullptr;
  capacity = 0;
  count = 0;
}

bool cGsTexPrim::Lock() {
  if (buffer == nullptr) return false;
  // Several writers in one frame share the first mapping, which covers the full capacity.
  if (locked) return true;
  void *data = nullptr;
  if (buffer->Lock(0, (UINT)(capacity * kQuadBytes), &data, 0) != D3D_OK) return false;
  locked = static_cast<PlayVertex *>(data);
  return true;
}

void cGsTexPrim::Unlock() {
  if (locked && buffer) buffer->Unlock();
  locked = nullptr;
}

void cGsTexPrim::Draw() {
  IDirect3DDevice9 *device = TL2D::GetTextureDevice();
  if (count <= 0 || device == nullptr || buffer == nullptr) {
    // Quads that cannot be drawn are dropped, so they do not pile up into a later frame.
    count = 0;
    return;
  }
  // Direct3D 9 cannot draw from a vertex buffer that is still locked.
  Unlock();
  SetBlend(device);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
  device->SetTexture(0, picture.texture);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetStreamSource(0, buffer, 0, sizeof(PlayVertex));
  device->SetFVF(kPlayVertexFvf);
  // Each quad is two triangles: 3 quads draw 6 triangles from 18 vertices.
  device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, (UINT)(count * 2));
  ClearBlend(device);
  count = 0;
}

void SetSeparateAlphaAdd(IDirect3DDevice9 *device, bool on) {
  device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, on ? TRUE : FALSE);
  if (!on) return;
  // Alpha becomes source alpha squared plus the target's: 0.5 over 0.25 gives 0.5. The colour
  // factors are not touched.
  device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD);
}

void cGsTexPrimSA::SetBlend(IDirect3DDevice9 *device) { SetSeparateAlphaAdd(device, true); }

void cGsTexPrimSA::ClearBlend(IDirect3DDevice9 *device) { SetSeparateAlphaAdd(device, false); }

void CTexturePrimSA::Draw() {
  IDirect3DDevice9 *device = TL2D::GetTextureDevice();
  if (device) SetSeparateAlphaAdd(device, true);
  TL2D::CTexturePrim::Draw();
  if (device) SetSeparateAlphaAdd(device, false);
}

bool cPopPrim::Create(const char *pictureName) {
  // An existing buffer keeps its first picture, whatever name is passed now.
  if (buffer != nullptr) return true;
  if (!CreateBuffer(kPops)) {
    TracePrintf("fail VB cPopPrim::Create");
    return false;
  }
  if (!FindPlayPicture(pictureName, &picture)) {
    TracePrintf("fail SP cPopPrim::Create");
    // Released so that a later Create can try again instead of stopping at the check above.
    ReleaseBuffer();
    return false;
  }
  halfWidth = picture.width * 0.5f;
  heightMinusOne = (float)(picture.height - 1);
  return true;
}

// Centred on x (a measure line on the lane's middle), its foot on y.
int32_t cPopPrim::AddPop(float x, float y, float scaleX, float scaleY) {
  float w = (float)picture.width, h = (float)picture.height;
  float left = x - halfWidth * scaleX, right = x + (w - 1 - halfWidth) * scaleX;
  // heightMinusOne equals h - 1, so the bottom is y at any scale and the picture grows upwards.
  // Across, width 100 at x 200 and scale 1 spans 150 to 249.
  float top = y - h * scaleY, bottom = y + (h - 1 - heightMinusOne) * scaleY;
  const float corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
  return DrawQuad(corners, nullptr);
}

int32_t cPopPrim::DrawQuad(const float corners[4][2], const uint32_t *colors) {
  if (count >= capacity) {
    TracePrintf("cGameGeoTex::cPopPrim::Draw %d, %d", 293, count);
    return -1;
  }
  if (!Lock()) return -1;
  FillPlayQuad(locked + count * kVerticesPerQuad, corners, colors, picture);
  // Returns the index of the quad just written; -1 reports a full buffer or a failed lock.
  return count++;
}
