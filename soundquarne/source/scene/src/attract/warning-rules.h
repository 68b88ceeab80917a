// The warning scene's rules that are plain values: which maker logo the
// partner's clock gives, the identification texts' one offer after
// start-up, and what a frame's input does.
#ifndef SCENE_ATTRACT_WARNING_RULES_H
#define SCENE_ATTRACT_WARNING_RULES_H

#include <cstdint>

// The anniversary logo, with its marker and the partner's server
// connected, until 2020-04-01 00:00:00 UTC.
bool IsAnniversaryLogoShown(bool marker, bool serverConnected, int64_t gmt);

// The identification texts: only the first warning after start-up offers
// them, when START is held at its attach; they stay 1200 frames, or until
// START goes down.
class IdTextsOffer {
 public:
  // At attach: true when the texts show.
  bool Attach(bool startHeld);
  // Once a frame: true while the texts show.
  bool Step(bool startPressed);
  // At detach: no later warning offers them.
  void Detach() { pending_ = false; }
  bool IsShown() const { return countdown_ > 0; }

 private:
  bool pending_ = true;
  int32_t countdown_ = 0;
};

struct WarningInput {
  bool playAllowed;       // the partner board allows play
  bool firstLogoPending;  // the first maker logo has not ended its fourth step
  int32_t shutterState;
  bool cardTouched;
  bool startPressed;
  bool button1Held;
  bool coinSeen;  // a coin went in during the scene
  bool freePlay;  // free play or event mode
  int32_t shortfall;  // credits missing for one play
};

enum class WarningAction { kNone, kCloseForCardEntry, kStartOut };

struct WarningDecision {
  WarningAction action;
  bool creditLamps;  // the button lamps invite a start
};

// Neither the partner board's ban nor the first maker logo holds input back.
bool IsWarningInputOpen(const WarningInput &input);
WarningDecision DecideWarningInput(const WarningInput &input);

#endif
