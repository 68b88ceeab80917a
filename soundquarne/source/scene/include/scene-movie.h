// CMovieScene, process 14: shows one of the three story movies, lets the
// player skip it, may hand out the two story appeal cards after the second,
// and returns to its caller with 0, INT_MAX (the card entry may start) or
// 7 (the shop is closing). The caller passes the mode (1 to 3; other values
// are 0, which returns at once). Main thread only.
#ifndef SCENE_MOVIE_H
#define SCENE_MOVIE_H

#include <cstdint>

#include "app-scene.h"
#include "app-state-func.h"
#include "tl2d-primitive.h"
#include "tl2d-layer-set.h"

class CAppealCardGetWindow;
class CMoviePlayer;

enum { kMovieSceneProcessId = 14, kMovieFramePackage = 138, kAppealCardPackage = 107 };
enum { kMovieReturnShopClosing = 7 };
constexpr int32_t kStoryCardIds[2] = {2564, 2565};

class CMovieScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;
  bool OnAttach(intptr_t data) override;
  void OnDetach() override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;

  int32_t GetMode() const { return mode_; }
  int32_t GetSkipCounter() const { return skipCounter_; }
  const int32_t *GetCardList() const { return cards_; }
  const CAppealCardGetWindow *GetCardWindow() const { return cardWindow_; }

  // The card reader, both network answers and an open shop.
  static bool IsCardEntryReady();
  // Cabinet button 1 or 2.
  static bool IsCoinOrServicePressed();

 private:
  void StateFuncOpen();
  void StateFuncPlay();
  void StateFuncCard();
  void StateFuncLeave();
  bool IsSkipRequested();
  void ShowCard();

  int32_t mode_ = 0;
  CStateFuncHolder<CMovieScene> states_;
  CMoviePlayer *player_ = nullptr;
  GraphicUtility::CLayerSet frame_;
  TL2D::CBoxFillPrim *fade_ = nullptr;
  CAppealCardGetWindow *cardWindow_ = nullptr;
  int32_t skipCounter_ = 0;
  int32_t cardIndex_ = 0;
  int32_t cards_[4] = {};
  bool leaveToEntry_ = false;
  bool framePackage_ = false;
};

CProcess *CreateMovieScene();

#endif
