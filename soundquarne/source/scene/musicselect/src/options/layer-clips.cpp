// The option panel's clips on its two layers: every instance of a path,
// nothing on a layer that was not made.
#include <cmath>

#include "musicselect-options.h"
#include "options/option-table.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-movie-clip.h"

namespace {

// Translates the panel's clip requests into calls on the layers of a borrowed layer set. Layer()
// looks the layer up again on each call, so no layer pointer is kept between calls. Methods
// without an index work on kOptionLayer; the level layer is reached by index or through
// PlaceLevelLayerAt, which combines both layers. The set must outlive this object, which is why
// the panel drops its clips before it releases the layers.
class LayerOptionClips : public OptionClips {
 public:
  explicit LayerOptionClips(const GraphicUtility::CLayerSet *layers) : layers_(layers) {}

  bool HasClip(const std::string &path) const override {
    TL2D::CLayer *layer = Layer(kOptionLayer);
    return layer && layer->GetClipId(path.c_str()) >= 0;
  }
  void SetTexture(const std::string &path, const std::string &name) override {
    if (TL2D::CLayer *layer = Layer(kOptionLayer)) layer->SetTextureOfPath(path.c_str(), name.c_str());
  }
  void AttachMovie(const std::string &path, const char *movie) override {
    GraphicUtility::AttachPackageMovieToClip(Layer(kOptionLayer), path.c_str(), kOptionPackage, movie);
  }
  // An empty path moves the layer's own timeline instead of a clip inside it; the panel uses this
  // to play "next" or "back" on the whole layer.
  void GotoLabel(int32_t index, const std::string &path, const char *label, bool deep, bool play) override {
    TL2D::CLayer *layer = Layer(index);
    if (!layer) return;
    if (path.empty())
      layer->SetFrameLabel(label, deep, play);
    else
      layer->SetFrameLabelOfPath(path.c_str(), label, deep, play);
  }
  void GotoFrame(const std::string &path, int32_t frame) override {
    if (TL2D::CLayer *layer = Layer(kOptionLayer)) layer->SetFrameOfPath(path.c_str(), frame, false, false);
  }
  void SetVisible(const std::string &path, bool visible) override {
    if (TL2D::CLayer *layer = Layer(kOptionLayer)) layer->SetChildVisible(path.c_str(), visible);
  }
  // Couples speed and visibility: a layer that is not run is both frozen and hidden. ShowLayer
  // changes visibility alone, so a layer it hides keeps its play speed.
  void RunLayer(int32_t index, bool run) override {
    TL2D::CLayer *layer = Layer(index);
    if (!layer) return;
    layer->SetPlaySpeed(run ? 1.0f : 0.0f);
    layer->SetVisible(run);
  }
  void ShowLayer(int32_t index, bool visible) override {
    if (TL2D::CLayer *layer = Layer(index)) layer->SetVisible(visible);
  }
  bool IsPastLabel(int32_t index, const char *label) const override {
    return GraphicUtility::IsLayerPastLabel(Layer(index), label, 0);
  }
  bool IsAtLabel(int32_t index, const char *label) const override {
    return GraphicUtility::IsLayerAtLabel(Layer(index), label, 0);
  }
  // On false the outputs keep what the caller put there, so callers initialise them first.
  // Positions round to the nearest whole number, halves away from zero: 10.5 becomes 11 and -10.5
  // becomes -11.
  bool GetPlacement(const std::string &path, int32_t *x, int32_t *y, float *alpha) const override {
    TL2D::CLayer *layer = Layer(kOptionLayer);
    TL2D::CMovieClip clip;
    if (!layer || !clip.Init(layer->GetLayerId(), path.c_str())) return false;
    float fx = 0, fy = 0, r = 0, g = 0, b = 0;
    clip.GetPosition(&fx, &fy);
    clip.GetColor(alpha, &r, &g, &b);
    *x = static_cast<int32_t>(std::lround(fx));
    *y = static_cast<int32_t>(std::lround(fy));
    return true;
  }
  void PlaceLevelLayerAt(const std::string &path) override {
    TL2D::CLayer *level = Layer(kOptionLevelLayer);
    int32_t x = 0, y = 0, ox = 0, oy = 0;
    float alpha = 0;
    if (!level || !GetPlacement(path, &x, &y, &alpha)) return;
    // The option layer needs no test of its own, since GetPlacement has just succeeded on it. Its
    // root position is taken off the clip's: a clip at 500, 300 under a root at 100, 50 puts the
    // level layer at 400, 250.
    Layer(kOptionLayer)->GetRootClip()->GetPosition(&ox, &oy);
    level->SetPosition(x - ox, y - oy);
  }

 private:
  TL2D::CLayer *Layer(int32_t index) const { return layers_->GetLayer(index); }
  const GraphicUtility::CLayerSet *layers_;
};

}  // namespace

// Only the pointer is stored; ownership of the set stays with the caller.
std::unique_ptr<OptionClips> MakeLayerOptionClips(const GraphicUtility::CLayerSet *layers) {
  return std::make_unique<LayerOptionClips>(layers);
}
