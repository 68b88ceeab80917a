// The pop-up that presents one appeal card the player has just received:
// the "stamp_get" animation of package 107 with the card's picture and a
// fixed message. The owner creates it once, then for each card sets the
// card, opens it and polls IsDone. Main thread only.
#ifndef SCENE_APPEAL_CARD_WINDOW_H
#define SCENE_APPEAL_CARD_WINDOW_H

#include <cstdint>
#include <memory>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "gamehelper-appeal-frame.h"
#include "tl2d-layer.h"
#include "ui-kazari-font.h"

class CAppealCardGetWindow : public CMenuComponentBase {
 public:
  enum { kPackage = 107, kShortestShow = 31, kLongestShow = 240 };
  CAppealCardGetWindow();
  ~CAppealCardGetWindow() override;
  // True; without package 107 the window has no layer and never opens.
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  // The picture of card 4001 stands in for an id the cards do not know.
  void SetCard(int32_t id);
  // Nothing without a layer or a card: the window stays done.
  void Open();
  bool IsDone() const { return !IsActive(); }
  // The shown card closes once it has been shown kShortestShow steps; the
  // request stays for every later card of this window.
  void RequestClose() { close_request_ = true; }

  TL2D::CLayer *GetLayer() const { return layer_; }
  const CULKazariFont *GetMessage() const { return message_.get(); }
  int32_t GetCard() const { return card_; }
  // The steps the show has run; -1 outside it.
  int32_t GetShowSteps() const;

  void StateFuncOpen();
  void StateFuncShow();
  void StateFuncClose();
  void StateFuncIdle() {}

 private:
  CStateFuncHolder<CAppealCardGetWindow> state_;
  TL2D::CLayer *layer_ = nullptr;
  std::unique_ptr<CULKazariFont> message_;
  int32_t card_ = -1;
  bool close_request_ = false;
  ThreadedTextureLoader::TextureAndInfo picture_;
};

#endif
