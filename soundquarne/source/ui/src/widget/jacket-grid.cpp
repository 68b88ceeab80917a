// Jackets for textures. The grid keeps its 300 x 300 target in registry A
// so that a texture record can name it; the target lives as long as the
// last copy of its source. Device results are not acted on: a failed call
// leaves the grid as it was, and the record still names the target.
#include "widget/jacket-grid.h"

#include <cstring>
#include <memory>

#include "d3d9lite/d3d9.h"
#include "tl2d-texture-managers.h"
#include "tl2d-texture.h"
#include "ui-jacket-reader.h"

namespace {

// Turns jackets into texture records, either one region copied field by field or four regions
// rendered into one texture. A grid source calls JacketGrid::Draw, which creates the target on
// first use, reads the four regions, renders only if one differs from the last render, and returns
// a record covering the whole target. Both kinds of record read through ReadRegion, so an
// installed reader serves single jackets and grids alike.
constexpr int32_t kGridSize = 300;
constexpr int32_t kGridCells = 4;
constexpr float kCellSize = kGridSize / 2.0f;
constexpr DWORD kGridVertexFormat = 0x144;  // pre-transformed, diffuse, one texture

ULJacketReader g_jacketReader = nullptr;

// The member order has to follow the vertex format: position with rhw, then colour, then one
// texture coordinate pair. DrawPrimitiveUP also uses the size of this struct as its stride.
struct GridVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};
static_assert(sizeof(GridVertex) == 28, "a grid vertex is 28 bytes");

// An installed reader answers for every size.
TL2D::TextureRegion ReadRegion(int32_t musicId, int32_t difficulty, int32_t kind) {
  if (g_jacketReader != nullptr) return g_jacketReader(musicId, difficulty);
  return ThreadedTextureLoader::GetJacketInfo(ThreadedTextureLoader::GetJacketTextureManager(), musicId,
                                              difficulty, kind);
}

// Compares raw bytes, so a change of texture id, size or coordinates counts. A difference that is
// not visible costs only one extra render.
bool SameRegion(const TL2D::TextureRegion &a, const TL2D::TextureRegion &b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class JacketGrid {
 public:
  explicit JacketGrid(const std::vector<std::pair<int32_t, int32_t>> &jackets) {
    for (size_t i = 0; i < jackets.size() && i < kGridCells; i++) cells_[i] = jackets[i];
  }
  ~JacketGrid() {
    // The id leaves the registry before the texture is released, so the registry does not go on
    // naming a released texture.
    if (textureId_ != 0) TL2D::UnregisterGameTexture(textureId_);
    if (target_ != nullptr) target_->Release();
  }
  // A copy would release the same target and unregister the same id a second time.
  JacketGrid(const JacketGrid &) = delete;
  JacketGrid &operator=(const JacketGrid &) = delete;

  ULTextureRecord Draw();

 private:
  bool CreateTarget();
  void Render(IDirect3DDevice9 *device, const TL2D::TextureRegion *regions);

  std::pair<int32_t, int32_t> cells_[kGridCells] = {};
  // The regions used by the last render; they mean something only once hasDrawn_ is true.
  TL2D::TextureRegion drawn_[kGridCells] = {};
  bool hasDrawn_ = false;
  IDirect3DTexture9 *target_ = nullptr;
  int32_t textureId_ = 0;
};

// Runs on every Draw but creates the target once. Without a device, or when creation fails, it
// returns false and the next Draw tries again.
bool JacketGrid::CreateTarget() {
  if (target_ != nullptr) return true;
  IDirect3DDevice9 *device = TL2D::GetTextureDevice();
  if (device == nullptr) return false;
  // Direct3D 9 accepts render-target usage only in the default pool.
  if (device->CreateTexture(kGridSize, kGridSize, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                            &target_, nullptr) < 0) {
    // A null target_ is what makes the next call try again instead of taking the early exit above.
    target_ = nullptr;
    return false;
  }
  textureId_ = TL2D::RegisterGameTexture(target_);
  return true;
}

// Cells run 0 at (0, 0), 1 at (150, 0), 2 at (0, 150) and 3 at (150, 150). The half-pixel shift
// lines texels up with pixels, because Direct3D 9 puts pixel centres at whole coordinates.
void DrawCell(IDirect3DDevice9 *device, int32_t index, const TL2D::TextureRegion &region) {
  float x = (index % 2 == 1) ? kCellSize : 0.0f;
  float y = kCellSize * static_cast<float>(index / 2);
  const D3DCOLOR white = 0xFFFFFFFF;
  const GridVertex quad[4] = {
      {x - 0.5f, y - 0.5f, 0, 1, white, region.u0, region.v0},
      {x + kCellSize - 0.5f, y - 0.5f, 0, 1, white, region.u1, region.v0},
      {x - 0.5f, y + kCellSize - 0.5f, 0, 1, white, region.u0, region.v1},
      {x + kCellSize - 0.5f, y + kCellSize - 0.5f, 0, 1, white, region.u1, region.v1},
  };
  // A region with id 0 binds no texture, so the cell does not repeat the jacket of the cell before
  // it.
  IDirect3DTexture9 *texture = region.textureId != 0 ? TL2D::FindTextureById(region.textureId) : nullptr;
  device->SetTexture(0, texture);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(GridVertex));
}

void SetGridStates(IDirect3DDevice9 *device) {
  device->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX);
  device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetTexture(1, nullptr);
  // Clears to transparent black. Only the colour target is named, since no depth surface is bound
  // at this point.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
  device->SetRenderState(D3DRS_ZENABLE, 0);
  device->SetRenderState(D3DRS_STENCILENABLE, 0);
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
}

// Target, depth surface and every device state are put back afterwards.
void JacketGrid::Render(IDirect3DDevice9 *device, const TL2D::TextureRegion *regions) {
  IDirect3DSurface9 *savedTarget = nullptr, *savedDepth = nullptr, *surface = nullptr;
  IDirect3DStateBlock9 *states = nullptr;
  // A state block does not record the render target or the depth surface, so both are fetched here
  // by hand. Each getter adds a reference, which is released at the end.
  device->GetRenderTarget(0, &savedTarget);
  device->GetDepthStencilSurface(&savedDepth);
  device->CreateStateBlock(D3DSBT_ALL, &states);
  target_->GetSurfaceLevel(0, &surface);
  device->SetRenderTarget(0, surface);
  device->SetDepthStencilSurface(nullptr);
  SetGridStates(device);
  device->SetFVF(kGridVertexFormat);
  for (int32_t i = 0; i < kGridCells; i++) DrawCell(device, i, regions[i]);
  device->SetRenderTarget(0, savedTarget);
  device->SetDepthStencilSurface(savedDepth);
  if (states != nullptr) {
    // Applied after the old target is back, because SetRenderTarget resets the viewport to the
    // full target and the block then restores the caller's own viewport.
    states->Apply();
    states->Release();
  }
  if (surface != nullptr) surface->Release();
  if (savedTarget != nullptr) savedTarget->Release();
  if (savedDepth != nullptr) savedDepth->Release();
}

ULTextureRecord JacketGrid::Draw() {
  ULTextureRecord record = {};
  if (!CreateTarget()) return record;
  TL2D::TextureRegion regions[kGridCells];
  // The first call renders even if all four regions are zero and so equal the initial drawn_.
  bool changed = !hasDrawn_;
  for (int32_t i = 0; i < kGridCells; i++) {
    // Regions are read again on every call, since a jacket that finishes loading can change its
    // region.
    regions[i] = ReadRegion(cells_[i].first, cells_[i].second, ThreadedTextureLoader::kJacketNormal);
    if (!SameRegion(regions[i], drawn_[i])) changed = true;
  }
  if (changed) {
    Render(TL2D::GetTextureDevice(), regions);
    // A byte copy matches the byte comparison in SameRegion.
    std::memcpy(drawn_, regions, sizeof drawn_);
    hasDrawn_ = true;
  }
  record.texture_id = static_cast<uint32_t>(textureId_);
  record.texture_width = kGridSize;
  record.texture_height = kGridSize;
  record.u_left = 0;
  record.u_right = 1;
  record.v_top = 0;
  record.v_bottom = 1;
  return record;
}

}  // namespace

// Passing null goes back to the jacket texture manager.
void SetJacketReader(ULJacketReader reader) { g_jacketReader = reader; }

ULTextureRecord ReadJacketRecord(int32_t musicId, int32_t difficulty, int32_t kind) {
  TL2D::TextureRegion region = ReadRegion(musicId, difficulty, kind);
  ULTextureRecord record = {};
  record.texture_id = static_cast<uint32_t>(region.textureId);
  record.texture_width = static_cast<uint32_t>(region.displayWidth);
  record.texture_height = static_cast<uint32_t>(region.displayHeight);
  record.u_left = region.u0;
  record.u_right = region.u1;
  record.v_top = region.v0;
  record.v_bottom = region.v1;
  return record;
}

// Nothing is created or drawn here; the target appears on the first call of the source.
ULTextureSource MakeJacketGridSource(const std::vector<std::pair<int32_t, int32_t>> &jackets) {
  std::shared_ptr<JacketGrid> grid = std::make_shared<JacketGrid>(jackets);
  return [grid] { return grid->Draw(); };
}
