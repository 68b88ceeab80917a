// The chart a matching partner chose, as the partners' music selects send
// it to each other (peer item 13, 5 bytes, little-endian): 0 the sender's
// matching state word (16-bit signed), 2 the music id (16-bit signed), 4
// the difficulty in bits 0..2 and in bit 3 + d whether the sender's
// cabinet has difficulty d of that music free of every limit.
#ifndef MUSICSELECT_PEER_SELECTION_H
#define MUSICSELECT_PEER_SELECTION_H

#include <cstdint>
#include <functional>
#include <optional>

#include "musicselect-selection.h"

class CRecvDataManager;
class CNetworkSystem;

constexpr int32_t kMusicSelectItemType = 13, kMusicSelectItemBytes = 5;

struct MusicSelectItem {
  int16_t senderState = 0;
  int16_t musicId = 0;
  uint8_t chart = 0;

  // The selection's music and difficulty, with the free bits of this
  // cabinet's charts of the music.
  void Set(const MusicSelection &selection, int16_t sender_state);
  int32_t GetDifficulty() const { return chart & 0x7; }
  bool IsFree(int32_t difficulty) const { return (chart >> (3 + difficulty) & 1) != 0; }
  void Write(uint8_t out[kMusicSelectItemBytes]) const;
  static MusicSelectItem Read(const uint8_t in[kMusicSelectItemBytes]);
};

// Whether a matching position is a current partner of this cabinet's
// group.
using PeerMemberTest = std::function<bool(int32_t position)>;
// The network system's group: matching on, the position present on the
// peer links and not this cabinet's own.
PeerMemberTest MatchingGroupMembers(CNetworkSystem *network);

// A partner's selection waits in the received items.
bool HasPeerSelection(const CRecvDataManager &store);
// The oldest waiting item a current partner sent; every item before it
// that came from anyone else is dropped with a log line.
std::optional<MusicSelectItem> TakePeerSelection(CRecvDataManager *store, const PeerMemberTest &is_member);

// What the scene does with a partner's item once its free charts are
// opened for this play.
enum class PeerNext { kNone, kOption, kDecide };
struct PeerOutcome {
  PeerNext next = PeerNext::kNone;
  MusicSelection selection;
  // The scene now follows a partner's choice.
  bool peerFlag = false;
  // The item goes on to the other partners.
  bool forward = false;
};
// Opens the item's free charts for this play; the selection is the item's
// chart, or the music's highest playable one. A music with none gives no
// state. An item from another state word is a partner's choice, to be
// confirmed on the option panel and passed on; the own word's comes back
// to decide at once, or on the panel once the countdown has run out.
PeerOutcome ApplyPeerSelection(const MusicSelectItem &item, int16_t own_state, bool time_up, bool peer_flag);

#endif
