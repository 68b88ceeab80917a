// The "connecting" panel a scene shows while it waits for the network:
// one layer with an in-animation, a looping middle part and an
// out-animation, and a message texture on "text_usr". Opening is ignored
// unless the panel is closed, closing unless it is waiting, so a caller
// repeats Close until IsClosed holds. Main thread only.
#ifndef UI_PLEASE_WAIT_H
#define UI_PLEASE_WAIT_H

#include <cstdint>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "tl2d-layer-set.h"
#include "ui-ul-texture.h"

namespace PleaseWaitFrame {

class CPleaseWaitFrame : public CMenuComponentBase {
 public:
  CPleaseWaitFrame() = default;
  ~CPleaseWaitFrame() override { Release(); }

  // False when the layer cannot be made; the panel then stays opening
  // once opened and draws nothing.
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  void SetVisible(bool visible) override;

  // A null name keeps the panel animating with no message.
  void SetText(const char *textureName);
  void Open(const char *textureName);
  void OpenWait() { Open("text_wait"); }
  void Close();
  bool IsWaiting() const { return states_.IsState(&CPleaseWaitFrame::StateWaiting); }
  bool IsClosed() const { return states_.IsState(&CPleaseWaitFrame::StateClosed); }
  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }
  const CULTexture &GetMessage() const { return message_; }

 private:
  void StateClosed() {}
  void StateOpening();
  void StateWaiting() {}
  void StateClosing();

  CStateFuncHolder<CPleaseWaitFrame> states_;
  GraphicUtility::CLayerSet layers_;
  CULTexture message_;
};

}  // namespace PleaseWaitFrame

#endif
