// The music select's yes/no prompt: a message and two answers switched
// with either knob. The scene gives it its message, opens it, passes the
// start button (or its time-out) on as Decide and reads the answer once it
// has closed. It opens on no.
#ifndef MUSICSELECT_YES_NO_H
#define MUSICSELECT_YES_NO_H

#include <cstdint>
#include <string>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"

namespace MusicSelectComponent {

class CMusicSelectYesNo : public CMenuComponentBase {
 public:
  enum Choice : int32_t { kNo = 0, kYes = 1, kSwitching = 2 };

  CMusicSelectYesNo();
  ~CMusicSelectYesNo() override;

  // Always false: the result is not used.
  bool Setup();
  void Release() override;
  bool Update() override;
  void Draw() override;
  void SetVisible(bool visible) override;
  void SetPosition(float x, float y) override;
  void SetX(float x) override;
  void SetY(float y) override;

  // The message after the prompt's own text markup.
  void SetText(const char *text);
  void SetPlayRate(float rate);
  void Open();
  // The switch to no always animates unless no already shows.
  void ChooseNo();
  void ForceNo();
  void Decide() { decide_ = true; }

  bool IsYes() const { return choice_ == kYes; }
  Choice GetChoice() const { return choice_; }
  bool IsChoosing() const { return state_.IsState(&CMusicSelectYesNo::StateFuncChoosing); }
  bool IsClosed() const { return state_.IsState(&CMusicSelectYesNo::StateFuncClosed); }
  const std::string &GetMessage() const { return message_; }
  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }

 private:
  void StateFuncClosed() {}
  void StateFuncOpen();
  void StateFuncChoosing();
  void StateFuncDecide();
  void Switch(const char *label);
  void SettleSwitch();

  CStateFuncHolder<CMusicSelectYesNo> state_;
  GraphicUtility::CLayerSet layers_;
  Choice choice_ = kNo;
  bool decide_ = false;
  bool textMade_ = false;
  CULKazariFont text_;
  std::string message_;
};

}  // namespace MusicSelectComponent

#endif
