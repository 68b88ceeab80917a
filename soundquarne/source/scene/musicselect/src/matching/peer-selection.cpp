// The partners' selection items: written from a selection, read back,
// taken from the received items only when a current partner sent them,
// and turned into the chart and state the scene goes on with.
#include "musicselect-peer-selection.h"

#include "gamehelper-charts.h"
#include "kzm-log.h"
#include "network-system.h"
#include "recv-data.h"

namespace {

// Carries one cabinet's selection to another in a small fixed byte layout and decides what the
// receiver does with it. Set and Write prepare the item on the sending side; TakePeerSelection
// filters and reads it on the receiving side, and ApplyPeerSelection turns it into an outcome.
// Write and Read must stay mirror images of each other.
const char kPeerModule[] = "MusicSelect";
constexpr int32_t kPeerDifficulties = 5;

bool IsChartFreeHere(const MusicInfoData *music, int32_t difficulty) {
  return music && music->HasDifficulty(difficulty) && GetChartStatus(music, difficulty) == 0;
}

int32_t HighestPlayable(int32_t music_id) {
  for (int32_t d = kPeerDifficulties - 1; d >= 0; --d)
    if (IsMusicDifficultyPlayableById(music_id, d)) return d;
  return -1;
}

}  // namespace

void MusicSelectItem::Set(const MusicSelection &selection, int16_t sender_state) {
  senderState = sender_state;
  musicId = static_cast<int16_t>(selection.music_id);
  chart = static_cast<uint8_t>(selection.difficulty & 0x7);
  const MusicInfoData *music = FindMusicInfo(selection.music_id);
  // The low three bits hold the difficulty and bits 3 to 7 one free flag per difficulty.
  // Difficulty 2 with charts 0, 1 and 2 free gives 2 + 8 + 16 + 32 = 58.
  for (int32_t d = 0; d < kPeerDifficulties; ++d)
    if (IsChartFreeHere(music, d)) chart |= static_cast<uint8_t>(1 << (3 + d));
}

void MusicSelectItem::Write(uint8_t out[kMusicSelectItemBytes]) const {
  // Low byte first, whatever the machine's own order. A music id of -1 travels as ff ff and Read's
  // cast to 16 bits makes it -1 again.
  out[0] = static_cast<uint8_t>(senderState & 0xff);
  out[1] = static_cast<uint8_t>((senderState >> 8) & 0xff);
  out[2] = static_cast<uint8_t>(musicId & 0xff);
  out[3] = static_cast<uint8_t>((musicId >> 8) & 0xff);
  out[4] = chart;
}

MusicSelectItem MusicSelectItem::Read(const uint8_t in[kMusicSelectItemBytes]) {
  MusicSelectItem item;
  item.senderState = static_cast<int16_t>(in[0] | in[1] << 8);
  item.musicId = static_cast<int16_t>(in[2] | in[3] << 8);
  item.chart = in[4];
  return item;
}

PeerMemberTest MatchingGroupMembers(CNetworkSystem *network) {
  // The test keeps the raw network pointer, so it must not be used after the network system is
  // gone. With a null network it accepts nobody.
  return [network](int32_t position) {
    return network && network->IsMatchingEnabled() && position != network->GetOwnPosition() &&
           network->Tcp().IsPositionPresent(position);
  };
}

bool HasPeerSelection(const CRecvDataManager &store) { return store.Count(kMusicSelectItemType) > 0; }

std::optional<MusicSelectItem> TakePeerSelection(CRecvDataManager *store, const PeerMemberTest &is_member) {
  uint8_t bytes[kMusicSelectItemBytes];
  int32_t sender = -1;
  // Stops at the first accepted item and leaves later ones for the next call. An empty test
  // accepts none, so the list is drained.
  while (store->Pop(kMusicSelectItemType, bytes, &sender)) {
    if (is_member && is_member(sender)) return MusicSelectItem::Read(bytes);
    log_warning(kPeerModule, "a selection from position %d, no partner of this group, is dropped", sender);
  }
  return std::nullopt;
}

PeerOutcome ApplyPeerSelection(const MusicSelectItem &item, int16_t own_state, bool time_up, bool peer_flag) {
  PeerOutcome outcome;
  outcome.peerFlag = peer_flag;
  // Opened before the playability tests below, so that they can take the sender's free charts into
  // account.
  for (int32_t d = 0; d < kPeerDifficulties; ++d)
    if (item.IsFree(d)) OpenChart(item.musicId, d, true);
  int32_t difficulty = item.GetDifficulty();
  // Three bits can also carry 5 to 7, which are no difficulties here. A 6, with charts 0 to 3
  // playable, falls back to 3.
  if (difficulty >= kPeerDifficulties || !IsMusicDifficultyPlayableById(item.musicId, difficulty))
    difficulty = HighestPlayable(item.musicId);
  if (difficulty < 0) {
    log_info(kPeerModule, "a partner's mid%d has no chart to play here", item.musicId);
    return outcome;
  }
  outcome.selection = MakeSelection(item.musicId, difficulty);
  if (item.senderState != own_state) {
    outcome.forward = true;
    outcome.next = PeerNext::kOption;
  } else {
    // Reads the flag as it was passed in, before it is set below: with equal states, only a
    // time-up without an earlier partner selection goes to the options.
    outcome.next = time_up && !peer_flag ? PeerNext::kOption : PeerNext::kDecide;
  }
  outcome.peerFlag = true;
  return outcome;
}
