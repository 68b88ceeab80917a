// The operations on every layer of a set, in index order, skipping empty
// entries; and the effect reset of one layer, which shares its value.
#include "tl2d-layer-set.h"

namespace GraphicUtility {
namespace {

// Applies one playback or display change to a whole set through a shared loop macro, which also
// checks the array pointer, so a set without arrays does nothing. Rewinding moves the root clip to
// frame 0 and comes before Play. Controllers are updated in a loop of their own, over the second
// array of the set.
constexpr int32_t kResetEffectKind = static_cast<int32_t>(0x80000001u);

void RewindAndPlay(TL2D::CLayer *layer) {
  const TL2D::CMovieClip *root = layer->GetRootClip();
  TL2D::GotoFrameById(root->GetId(), 0, true, true, root->GetPath());
}

}  // namespace

void CLayerSet::UpdateObjects() {
  for (int32_t i = 0; objects_ != nullptr && i < count_; i++)
    if (objects_[i] != nullptr) objects_[i]->Update();
}

// Expands to a for and an if, so the statement after it is the loop body and sees a layer that is
// not null. A continue in that body goes on to the next layer.
#define FOR_EACH_LAYER(layer)                                           \
  for (int32_t i_ = 0; layers_ != nullptr && i_ < count_; i_++)         \
    if (TL2D::CLayer *layer = layers_[i_]; layer != nullptr)

void CLayerSet::StopAll() {
  FOR_EACH_LAYER(layer) layer->Stop(false);
}

void CLayerSet::RestartAll(bool visible) {
  FOR_EACH_LAYER(layer) {
    RewindAndPlay(layer);
    layer->Play(visible);
  }
}

// Without rewind each layer plays on from its present frame; either way it is made visible.
void CLayerSet::PlayAll(bool rewind) {
  FOR_EACH_LAYER(layer) {
    if (rewind) RewindAndPlay(layer);
    layer->Play(true);
  }
}

void CLayerSet::SetVisibleAll(bool visible) {
  FOR_EACH_LAYER(layer) layer->SetVisible(visible);
}

void CLayerSet::SetScaleAll(float scale) {
  FOR_EACH_LAYER(layer) layer->SetScale(scale);
}

void CLayerSet::ResetEffectAll() {
  FOR_EACH_LAYER(layer) layer->SetEffectKind(kResetEffectKind);
}

void CLayerSet::ResetEffect(int32_t index) {
  if (TL2D::CLayer *layer = GetLayer(index)) layer->SetEffectKind(kResetEffectKind);
}

void CLayerSet::CenterAll() {
  FOR_EACH_LAYER(layer) layer->SetAlign(3, 3);
}

void CLayerSet::GotoLabelAll(const char *label) {
  FOR_EACH_LAYER(layer) {
    // A null label becomes 0 and so moves no layer. Looking the label up per layer lets those that
    // give 0 or less keep their frame while the others jump.
    int32_t frame = label != nullptr ? layer->GetLabelFrame(label) : 0;
    if (frame > 0) layer->SetFrame(frame, true, true);
  }
}

void CLayerSet::PlayLabelAll(const char *label) {
  FOR_EACH_LAYER(layer) { layer->SetFrameLabel(label, true, true); }
}

#undef FOR_EACH_LAYER

}  // namespace GraphicUtility
