// Values read out of movies through a temporary layer, destroyed again
// before the answer is returned.
#include "tl2d-clip-placement.h"
#include "tl2d-layer-pool.h"
#include "tl2d-package-table.h"

namespace GraphicUtility {
namespace {

constexpr int32_t kResultFramePackage = 161;
constexpr int32_t kTutorialPackage = 79;
constexpr int32_t kHudPackage = 13;
constexpr int32_t kNotFound = -1;

// The caller owns the probe and has to destroy or unload it on each path after a successful
// creation. Null means that the package is not loaded or the layer could not be made.
TL2D::CLayer *CreateProbe(int32_t packageId, const char *movieName) {
  TL2D::PackageSlot *slot = FindLoadedGraphicPackage(packageId);
  if (slot == nullptr) return nullptr;
  return TL2D::CreateLayer(TL2D::GetLayerPool(), slot, movieName, 0, 1);
}

}  // namespace

// Writes x, y, width and height, not a right and bottom edge. When the clip is missing, out is
// left untouched; with a null out the result still tells whether the clip exists.
bool GetResultMonitorRect(float out[4]) {
  TL2D::CLayer *probe = CreateProbe(kResultFramePackage, "top_frame_result");
  if (probe == nullptr) return false;
  probe->SetFrame(0, true, true);
  TL2D::CMovieClip *clip = TL2D::CreateMovieClip(probe, "monito02_usr/location_usr");
  if (clip != nullptr && out != nullptr) {
    TL2D::IntRect bounds = {};
    clip->GetLocalBounds(&bounds);
    const int32_t values[4] = {bounds.x, bounds.y, bounds.width, bounds.height};
    for (int32_t i = 0; i < 4; i++) out[i] = static_cast<float>(values[i]);
  }
  probe->Unload();
  // After the unload the clip pointer is only compared with null, not followed.
  return clip != nullptr;
}

int32_t GetLabelFrameOfTutorialMovie(const char *movieName, const char *label) {
  if (movieName == nullptr || label == nullptr) return 0;
  TL2D::CLayer *probe = CreateProbe(kTutorialPackage, movieName);
  if (probe == nullptr) return 0;
  int32_t frame = probe->GetLabelFrame(label);
  probe->Destroy();
  // A missing label and a label on frame 0 both answer 0.
  return frame > 0 ? frame : 0;
}

int32_t FindHudPositionFrame(int32_t *x, int32_t *y) {
  TL2D::CLayer *probe = CreateProbe(kHudPackage, "hud");
  if (probe == nullptr) return kNotFound;
  int32_t found = kNotFound;
  int32_t count = probe->GetFrameCount();
  for (int32_t frame = 0; frame < count && found == kNotFound; frame++) {
    // The frame is set before the clip is looked up, because the clip may be absent on some
    // frames. The first frame that has it ends the search; if none does, x and y stay unchanged.
    probe->SetFrame(frame, true, true);
    TL2D::CMovieClip *clip = TL2D::CreateMovieClip(probe, "your_psition_usr");
    if (clip == nullptr) continue;
    int32_t px = 0, py = 0;
    clip->GetPosition(&px, &py);
    if (x != nullptr) *x = px;
    if (y != nullptr) *y = py;
    found = frame;
  }
  probe->Unload();
  return found;
}

}  // namespace GraphicUtility
