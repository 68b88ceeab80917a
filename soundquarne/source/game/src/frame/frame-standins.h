// The matching state of a play that is not matched, in the smallest form
// until it is built: it may start and end at once, keeps nothing, saves
// nothing.
#ifndef PLAY_FRAME_STANDINS_H
#define PLAY_FRAME_STANDINS_H

#include <cstdint>

struct MatchingStandIn {
  bool LetsStart() const { return true; }
  bool LetsEnd() const { return true; }
  void GoOn() {}
  void TellFailure() {}
  void TellEnd() {}
  int32_t MatchedPlayers() const { return 1; }
  bool KeepsMusic() const { return false; }
  bool KeepsPlay() const { return false; }
  bool PartnerSaves() const { return false; }
};

struct PlayFrameStandIns {
  MatchingStandIn matching;
};

#endif
