// The two direct-sprite batches and the appends to them.
#include <cstring>

#include "jobs/player-jobs.h"
#include "kzm-log.h"
#include "slots/package-calls.h"
#include "tl2d-direct-sprite.h"

namespace TL2D {
namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// Direct3D 9 puts pixel centres on whole coordinates, so quads move back by half a pixel to line
// texels up with pixels.
constexpr float kPixelCentre = 0.5f;

// Empty and without a priority from the start.
DirectSpriteBatch g_batches[kDirectSpriteBatchCount] = {
    {0, kNoDirectSpritePriority, 0, 0, 0, 0, {}, {}},
    {0, kNoDirectSpritePriority, 0, 0, 0, 0, {}, {}}};

// With a slot the name is looked up in that slot's package only; without one the utility library
// is asked by name, which is bound to the player's thread.
bool FindSpriteImage(const char *name, PackageSlot *slot, ixau_image_info *info) {
  if (slot != nullptr) return FindImageInPackage(slot->GetPackageId(), name, info);
  CheckPlayerThread("ixau_image_get");
  return ixau_image_get(info, name) == IXAU_OK;
}

DirectSpriteVertex Corner(float x, float y, float u, float v) {
  return {x, y, 0.0f, 1.0f, kOpaqueWhite, u, v};
}

}  // namespace

// DrawDirectSprite accepts the null given for a bad index, but ResetDirectSpriteBatch does not.
DirectSpriteBatch *GetDirectSpriteBatch(int32_t index) {
  if (index < 0 || index >= kDirectSpriteBatchCount) return nullptr;
  return &g_batches[index];
}

void ResetDirectSpriteBatch(DirectSpriteBatch *batch) {
  std::memset(batch, 0, sizeof(*batch));
  // This must follow the clearing, which wipes the priority as well; the flush skips a batch by
  // this value.
  batch->priority = kNoDirectSpritePriority;
}

void ResetDirectSpriteBatches() {
  for (DirectSpriteBatch &batch : g_batches) ResetDirectSpriteBatch(&batch);
}

void DrawDirectSprite(DirectSpriteBatch *batch, const char *imageName, int32_t x, int32_t y,
                      PackageSlot *slot) {
  if (batch == nullptr || imageName == nullptr) return;
  // Tested before the lookup and before any write, as the vertex array has room for this many
  // sprites only. Further ones are logged and dropped.
  if (batch->count >= kDirectSpritesPerBatch) {
    log_info("TL2D", "DrawDirectSprite() スプライト最大数を超えています %d\n", kDirectSpritesPerBatch);
    return;
  }
  ixau_image_info info;
  if (!FindSpriteImage(imageName, slot, &info)) return;
  // The first sprite's image is bound for the whole batch, so the sprites added after it must lie
  // on the same texture.
  if (batch->count == 0) batch->image = info;
  float left = static_cast<float>(x) - kPixelCentre;
  float top = static_cast<float>(y) - kPixelCentre;
  float right = left + static_cast<float>(info.width);
  float bottom = top + static_cast<float>(info.height);
  // Six vertices per sprite: the third sprite starts at vertex 12.
  DirectSpriteVertex *v = &batch->vertices[batch->count * 6];
  // Two clockwise triangles share the diagonal from top right to bottom left. A sprite at x 100,
  // 64 wide, spans 99.5 to 163.5.
  v[0] = Corner(left, top, info.u_left, info.v_top);
  v[1] = Corner(right, top, info.u_right, info.v_top);
  v[2] = Corner(left, bottom, info.u_left, info.v_bottom);
  v[3] = Corner(right, top, info.u_right, info.v_top);
  v[4] = Corner(right, bottom, info.u_right, info.v_bottom);
  v[5] = Corner(left, bottom, info.u_left, info.v_bottom);
  batch->count++;
}

}  // namespace TL2D
