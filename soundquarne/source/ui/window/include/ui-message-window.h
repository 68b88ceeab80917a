// CMessageWindow: one line of text in the yes/no window artwork. It plays
// its opening animation and voice, waits (a fixed time or until its owner
// asks), then plays its closing animation. The owner runs the component's
// Update and Draw and calls ShowText every frame while it is open. Main
// thread only.
#ifndef UI_MESSAGE_WINDOW_H
#define UI_MESSAGE_WINDOW_H

#include <cstdint>
#include <string>

#include "app-2d-component.h"

// Modes: a 180-frame wait, the same wait armed skippable, or open until
// the owner's close request. Any other mode vanishes without closing.
enum { kMessageWait = 0, kMessageWaitSkippable = 1, kMessageStay = 2 };
constexpr int32_t kMessageWaitFrames = 180;
constexpr int32_t kMessagePriority = 40;
constexpr int32_t kMessagePackage = 212;

class CMessageWindow : public C2DComponent {
 public:
  void Setup() override;
  // A wait is running and START went down this frame.
  bool IsBusy() override;

  void Open(const char *text, int32_t mode);
  void RequestClose() { closeRequest_ = true; }
  bool IsFinished() const { return IsIdleAndSettled(); }
  void HideText() { HideFonts(); }
  // Shows the text; in mode 2, once the close request is set, the
  // closing starts.
  void ShowText();

  const std::string &GetText() const { return text_; }
  int32_t GetMode() const { return mode_; }

 private:
  void StartOpening();
  void StartHolding();
  void StartClosing();

  std::string text_;
  int32_t mode_ = 0;
  bool closeRequest_ = false;
};

#endif
