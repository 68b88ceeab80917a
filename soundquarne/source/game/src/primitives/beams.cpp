// The lane beams: a front and a back layer for each BT lane that play the
// judgement's label when the lane is hit, and the two FX beams, which show
// the strongest request of each frame.
#include "play-primitives.h"
#include "tl2d-layer-pool.h"
#include "tl2d-package-table.h"

namespace {

// Creates beam layers from a loaded graphic package and steers them by label frames. Lane beams
// react at once when PlayLaneBeam or ShowLaneBeam is called. FX beams collect requests in pending,
// and UpdateFxBeams applies the winner and empties the slot, so it belongs after the frame's
// requests. A layer that could not be created stays null and is skipped throughout.
const char *const kBeamMovies[4] = {"beam_01", "beam_02", "beam_03", "beam_04"};
constexpr float kFrontAlpha = 0.7f, kBackAlpha = 0.2f;
constexpr int32_t kFrontPriority = 8, kBackPriority = 3, kFxPriority = 4, kBeamGroup = 2;
const char *const kFxLabels[4] = {"beam_damage", "beam_near", "beam_critical", "beam_end"};
constexpr float kFxX[2] = {652.0f, 922.0f}, kFxY = 1828.0f;

TL2D::CLayer *BeamLayer(int32_t package, const char *movie, int32_t priority) {
  TL2D::PackageSlot *slot = FindLoadedGraphicPackage(package);
  return slot ? TL2D::CreateLayer(TL2D::GetLayerPool(), slot, movie, priority, 1) : nullptr;
}

// Taking the pointer by reference clears the owner's copy, so a second release or a late play call
// finds null.
void Destroy(TL2D::CLayer *&layer) {
  if (layer) layer->Destroy();
  layer = nullptr;
}

void GoToLabel(TL2D::CLayer *layer, const char *label) {
  int32_t frame = layer->GetLabelFrame(label);
  // A negative frame means the movie lacks the label; the layer then stays where it is.
  if (frame >= 0) layer->SetFrame(frame, true, true);
}

}  // namespace

void CreateLaneBeams(LaneBeams *beams, int32_t package) {
  for (int32_t id = 0; id < 4; id++) {
    TL2D::CLayer *front = beams->front[id] = BeamLayer(package, kBeamMovies[id], kFrontPriority);
    TL2D::CLayer *back = beams->back[id] = BeamLayer(package, kBeamMovies[id], kBackPriority);
    if (front) {
      front->SetSubPriority(kBeamGroup);
      front->SetMultiplyColor(kFrontAlpha, 1, 1, 1);
      front->SetPosition(0.0f, 200.0f);
    }
    if (back) {
      back->SetSubPriority(kBeamGroup);
      back->SetMultiplyColor(kBackAlpha, 1, 1, 1);
      back->SetPosition(0.0f, 200.0f);
    }
  }
}

void ReleaseLaneBeams(LaneBeams *beams) {
  for (int32_t id = 0; id < 4; id++) {
    Destroy(beams->front[id]);
    Destroy(beams->back[id]);
  }
}

void SetLaneBeamsAlpha(LaneBeams *beams, float x) {
  for (int32_t id = 0; id < 4; id++) {
    // The factor scales the base alphas rather than replacing them, so 0.5 gives 0.35 in front and
    // 0.1 behind.
    if (beams->front[id]) beams->front[id]->SetMultiplyColor(x * kFrontAlpha, 1, 1, 1);
    if (beams->back[id]) beams->back[id]->SetMultiplyColor(x * kBackAlpha, 1, 1, 1);
  }
}

void PlayLaneBeam(LaneBeams *beams, int32_t id, int32_t judgement) {
  if (id < 0 || id > 3) return;
  const char *label = GetBeamLabel(judgement);
  for (TL2D::CLayer *layer : {beams->front[id], beams->back[id]}) {
    // A judgement with an empty label leaves both layers untouched.
    if (!layer || !*label) continue;
    GoToLabel(layer, label);
    layer->Play(true);
  }
}

void ShowLaneBeam(LaneBeams *beams, int32_t id) {
  if (id < 0 || id > 3) return;
  for (TL2D::CLayer *layer : {beams->front[id], beams->back[id]}) {
    if (!layer) continue;
    layer->SetPlaySpeed(1.0f);
    layer->Play(true);
  }
}

void CreateFxBeams(FxBeams *beams, int32_t package) {
  for (int32_t side = 0; side < 2; side++) {
    TL2D::CLayer *layer = beams->layers[side] = BeamLayer(package, kBeamMovies[0], kFxPriority);
    // Set before the layer check, so requests compare against a valid value even when the layer is
    // missing.
    beams->pending[side] = kFxBeamNone;
    if (!layer) continue;
    layer->SetMultiplyColor(0.25f, 1, 1, 1);
    layer->SetAlign(1, 2);
    layer->SetPosition(kFxX[side], kFxY);
    layer->SetScale(2.0f, 1.0f);
    layer->SetSubPriority(kBeamGroup);
    // Both sides share one frame table. They use the same movie, so the second pass writes the
    // same numbers.
    for (int32_t i = 0; i < 4; i++) beams->frames[i] = layer->GetLabelFrame(kFxLabels[i]);
    layer->SetFrame(beams->frames[3], true, false);
    layer->SetPlaySpeed(0.0f);
    layer->SetVisible(false);
  }
}

void RequestFxBeam(FxBeams *beams, int32_t side, int32_t strength) {
  // kFxBeamOff ranks above the playable strengths, so an off request beats a hit made in the same
  // frame, whatever their order.
  if ((side == 0 || side == 1) && strength > beams->pending[side]) beams->pending[side] = strength;
}

void UpdateFxBeams(FxBeams *beams) {
  for (int32_t side = 0; side < 2; side++) {
    int32_t pending = beams->pending[side];
    // Emptied even when there is no layer, so a request lasts one frame. With no new request the
    // beam simply carries on.
    beams->pending[side] = kFxBeamNone;
    TL2D::CLayer *layer = beams->layers[side];
    if (!layer || pending == kFxBeamNone) continue;
    if (pending == kFxBeamOff) {
      layer->SetPlaySpeed(0.0f);
      layer->SetVisible(false);
    } else if (pending >= 0 && pending < kFxBeamOff) {
      layer->SetFrame(beams->frames[pending], true, true);
      layer->SetPlaySpeed(1.0f);
      layer->Play(true);
    }
  }
}

void ReleaseFxBeams(FxBeams *beams) {
  for (TL2D::CLayer *&layer : beams->layers) Destroy(layer);
}
