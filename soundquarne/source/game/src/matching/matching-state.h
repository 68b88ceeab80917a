// The play matching state, one per process; the internal operations the
// step, the exchange and the member queries share.
#ifndef PLAY_MATCHING_STATE_H
#define PLAY_MATCHING_STATE_H

#include "network-system.h"
#include "play-matching.h"

struct PlayMatchingState {
  bool active = false;
  CNetworkSystem *network = nullptr;
  int32_t mode = kMatchModeIdle, subState = 0;
  int32_t memberCount = 0;
  bool ready = false, skipAllowed = false, started = false, forceSend = false;
  int32_t frameCounter = 0;
  int32_t clientSends = 0, hostSends = 0;
  int32_t lastRetrySecond = 0;
  int32_t finalCountdown = 0;
  uint8_t demo = 0, restricted = 0;
  int32_t musicId = 0;
  PlayerEntryRecord matchingRecord;
  MatchStatusRecord own[kMatchPositions];
  MatchStatusRecord received[kMatchPositions];
  MatchStatusRecord statusSnapshot[kMatchPositions];
  PlayerEntryRecord entrySnapshot[kMatchPositions];
  bool connectedSnapshot[kMatchPositions] = {};
  int64_t syncClockBase = 0;
  int32_t keepAliveElapsed = 0;
  // The succeed number's debug dump is written once a play.
  bool succeedDumped = false;
};

PlayMatchingState &MatchingState();
// The received items: the network system's store, the program's own
// without one.
CRecvDataManager &MatchStore();
// The matching information the play reads, the online one; null without a
// network system.
const CBaseMatchingInfo *MatchInfo();
MatchingPlayerEntry ToMatchingEntry(const PlayerEntryRecord &record);
bool IsValidPosition(int32_t position);
int32_t SyncClockSeconds();
void ResetSyncClock();

// The exchange of records.
void ExchangeMatchStatus();
void UpdateOwnStatus(int32_t position);
void GatherFinalStatus();

#endif
