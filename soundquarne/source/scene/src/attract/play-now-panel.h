// The demo game's play-now panel: the layer of package 25 that comes in
// over the demo play, the track's jacket on its "jk_usr" clip once it shows
// and the track's title and artist at its two text placeholders.
#ifndef SCENE_ATTRACT_PLAY_NOW_PANEL_H
#define SCENE_ATTRACT_PLAY_NOW_PANEL_H

#include <cstdint>
#include <memory>

#include "gamehelper-jacket.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"

constexpr int32_t kPlayNowPackage = 25;
// The markup before each text: the music font's smallest preloaded size.
inline constexpr char kPlayNowTextStyle[] = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:16]";

class PlayNowPanel {
 public:
  // Hidden until the first Step; false when the layer cannot be made.
  // The texts are shown as they stand.
  bool Create(int32_t musicId, const char *title, const char *artist);
  void Release();
  // The main step's part: a hidden panel starts and shows, a shown one
  // takes the jacket; then the texts bind to their placeholders.
  void Step();
  void Draw();
  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }

 private:
  GraphicUtility::CLayerSet layers_;
  JacketHandle jacket_;
  std::unique_ptr<CULKazariFont> texts_[2];
};

#endif
