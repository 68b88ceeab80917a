// The two pop-ups that announce one item the player got: a crew (a cabinet
// crew or a sub crew) with its icon, and an appeal card with its picture.
// The owner starts a window for one item and waits until it is idle before
// the next. Each call of Setup is one step; the crew window arms its own
// triggers throughout, the appeal-card window's first step arms none, so
// its owner calls Setup once more to show the picture. Main thread only.
#ifndef SCENE_UNLOCK_WINDOWS_H
#define SCENE_UNLOCK_WINDOWS_H

#include <cstdint>

#include "app-2d-component.h"
#include "tl2d-texture-loader.h"

class CTarsylCrewUnlockWindow : public C2DComponent {
 public:
  ~CTarsylCrewUnlockWindow() override;
  void Setup() override;
  int32_t GetCrew() const { return crew_; }
  void SetCrew(int32_t crew) { crew_ = crew; }

 private:
  int32_t crew_ = 0;
};

class CAppealCardUnlockWindow : public C2DComponent {
 public:
  ~CAppealCardUnlockWindow() override;
  void Setup() override;
  int16_t GetCard() const { return card_; }
  void SetCard(int16_t card) { card_ = card; }
  // The picture shown; no texture until the card's step has found one.
  const ThreadedTextureLoader::TextureAndInfo &GetPicture() const { return picture_; }

 private:
  int16_t card_ = -1;
  ThreadedTextureLoader::TextureAndInfo picture_;
};

// Store the item and start the window over from its first step.
void ShowCrewUnlock(CTarsylCrewUnlockWindow *window, int32_t crew);
void ShowAppealCardUnlock(CAppealCardUnlockWindow *window, int32_t card);

#endif
