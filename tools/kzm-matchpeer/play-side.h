// A peer cabinet's side of a matched play, over its network system once
// its shop group stands: the loading sync (as long as the peer runs), the group taken online as the
// play starts, the waiting room with its ready flag, the status records
// exchanged in the play's send slots while it plays (a member on frames
// 2 x its position of every ten, the host all four records on frame 0,
// every tenth send of each as the kind the other side keeps), the end sync
// and the final records. The play lasts a number of frames, or (0) until
// the records of one partner still in the group stop for four seconds, as
// its end sync begins. After the final records it may stay in its group
// as long as a game cabinet's end display keeps that one there.
// It prints:
//   "select-sync", "loading-sync", "playing", "end-sync" as each phase is
//   reached,
//   "status P SEQUENCE TICK SCORE FLAGS" for each newer record of another
//   member it takes while waiting or playing,
//   "final P SEQUENCE TICK SCORE FLAGS" for each member's final record,
//   "done" once the play has ended and it is leaving its group.
#ifndef KZM_MATCHPEER_PLAY_SIDE_H
#define KZM_MATCHPEER_PLAY_SIDE_H

#include <cstdint>

#include "match-records.h"
#include "network-system.h"

// What the peer plays: the music, its length in frames (0: until a
// partner ends), the frames it stays in its group after the final
// records, at a pace of fps frames a second; with selectSync it first
// aligns with its partners as their music select does before browsing.
struct PlayPlan {
  int32_t musicId = 1, playFrames = 0, lingerFrames = 0, fps = 60;
  bool selectSync = false;
};

class PlaySide {
 public:
  PlaySide(CNetworkSystem *system, const MatchingPlayerEntry &entry, const PlayPlan &plan);
  // One frame after the network system's; false once the play has ended.
  bool Step();

 private:
  enum class Phase { SelectSync, LoadingSync, Waiting, Playing, EndSync, Final, Lingering, Done };
  void Exchange();
  void ExchangeAsMember(int32_t position);
  void ExchangeAsHost();
  void Take(const MatchStatusRecord &record);
  void UpdateOwn(int32_t position);
  bool IsMember(int32_t position) const;
  bool PartnersEnded() const;
  void StepFinal();
  void PrintFinal(const MatchStatusRecord records[kMatchPositions]);

  CNetworkSystem *system_;
  MatchingPlayerEntry entry_;
  PlayPlan plan_;
  Phase phase_;
  int64_t frame_ = 0, phaseFrame_ = 0;
  // By position: the frame of the last newer record that played (-1 none).
  int64_t lastPlayingRecord_[kMatchPositions];
  int32_t memberSends_ = 0, hostSends_ = 0;
  int32_t finalCountdown_ = 0, lingered_ = 0;
  MatchStatusRecord own_[kMatchPositions];
  MatchStatusRecord received_[kMatchPositions];
};

#endif
