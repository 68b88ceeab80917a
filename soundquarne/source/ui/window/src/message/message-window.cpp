// The message window's steps; the base's step counter is its phase.
#include "device-input.h"
#include "ui-message-window.h"
#include "ui-window-sound.h"

// Shows one message in three phases, opening, holding and closing, with the base's step counter as
// the only record of the phase. Open stores the text and mode and restarts the base; each call of
// Setup then moves one phase on and starts it. A label trigger ends the opening and the closing,
// while the mode decides how the holding ends.
static const float kMessageWhite[4] = {1, 1, 1, 1};
static const char kMessageStyle[] = "[f:0][ol:5][olc:ffffff][sz:32][c:4b4b4b]";

enum { kMessagePhaseOpen = 1, kMessagePhaseHold = 2, kMessagePhaseClose = 3 };

void CMessageWindow::Open(const char *text, int32_t mode) {
  SetPriority(kMessagePriority);
  text_ = text != nullptr ? text : "";
  mode_ = mode;
  // Otherwise a request left from the last message would close a new one that is meant to stay.
  closeRequest_ = false;
  Restart();
}

void CMessageWindow::Setup() {
  // The step is raised before the switch, so a call after the closing gives 4, which falls to the
  // default and ends the window.
  int32_t phase = GetStep() + 1;
  SetStep(phase);
  switch (phase) {
    case kMessagePhaseOpen:
      StartOpening();
      break;
    case kMessagePhaseHold:
      StartHolding();
      break;
    case kMessagePhaseClose:
      StartClosing();
      break;
    default:
      ResetState();
      break;
  }
}

void CMessageWindow::StartOpening() {
  if (!AddLayerComponent("base", kMessagePackage, "window", GetPriority(), 0, "in")) {
    ResetState();
    return;
  }
  // Needs the "base" layer added above, which it names. The text is passed as an argument, so a
  // percent sign in it is printed as it stands.
  AddFontComponent("message", GetPriority(), "base", "text2_usr", kMessageWhite, false, "%s%s", kMessageStyle,
                   text_.c_str());
  PlayWindowVoice(kWindowVoiceOpen, false);
  GetLayerComponent("base")->Show();
  SetLabelTrigger("base", "loop");
}

void CMessageWindow::StartHolding() {
  switch (mode_) {
    case kMessageWait:
      StartWait(kMessageWaitFrames, false);
      break;
    case kMessageWaitSkippable:
      StartWait(kMessageWaitFrames, true);
      break;
    case kMessageStay:
      // No timer here: the window stays until ShowText sees a close request.
      SetIdleState();
      break;
    default:
      // Settled too, so that an owner waiting on IsFinished goes on.
      ResetState();
      break;
  }
}

void CMessageWindow::StartClosing() {
  PlayWindowVoice(kWindowVoiceClose, false);
  GetLayerComponent("base")->GotoLabel("/", "out", false, true);
  SetLabelTrigger("base", "out_end");
}

bool CMessageWindow::IsBusy() {
  // Opening, closing and a staying message answer false whatever the button does.
  bool waiting = GetStep() == kMessagePhaseHold && (mode_ == kMessageWait || mode_ == kMessageWaitSkippable);
  return waiting && IsButtonPressed(3);
}

void CMessageWindow::ShowText() {
  ShowFonts();
  // A request made during the opening is kept until the hold. Setup then raises the step to the
  // closing, so this fires once.
  if (GetStep() == kMessagePhaseHold && mode_ == kMessageStay && closeRequest_ && IsIdle()) Setup();
}
