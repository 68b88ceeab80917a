// The music select in an in-store matching group: the wait for the
// partners before browsing, the partners' chosen charts taken from the
// received items and followed, and this cabinet's choice sent on before it
// decides.
#include "kzm-log.h"
#include "musicselect-peer-selection.h"
#include "musicselect-scene.h"
#include "network-system.h"
#include "recv-data.h"
#include "scene/scene-sounds.h"
#include "ui-menu-frame.h"

namespace {

const char kPeersModule[] = "MusicSelect";

int16_t OwnMatchingState(const CNetworkSystem *network) {
  return network ? static_cast<int16_t>(network->GetLocalMatchingInfo().GetMatchState()) : 0;
}

// The active matching information allows sending to every partner once
// its group has closed; without one nothing holds an item back.
bool IsPeerSendAllowed(const CNetworkSystem *network) {
  int32_t state = network->GetActiveMatchingState();
  return state == kMatchIdle || state == kMatchMatched;
}

}  // namespace

bool CMusicSelectScene::IsMatchingOn() const { return network_ && network_->IsMatchingEnabled(); }

bool CMusicSelectScene::IsLocalMatchingOn() const { return network_ && network_->IsLocalMatchingEnabled(); }

// The message window stands while the cabinets of the group align; then
// each browses.
void CMusicSelectScene::StateFuncMatchingSync() {
  if (states_.IsFirstFrame()) syncWait_.Start(network_);
  if (!syncWait_.Step()) return;
  StartSelect();
  states_.SetNextState(&CMusicSelectScene::StateFuncSelect);
}

CRecvDataManager *CMusicSelectScene::PeerItems() const {
  return network_ ? &network_->Store() : CRecvDataManager::GetInstance();
}

bool CMusicSelectScene::HasWaitingPeerSelection() const { return HasPeerSelection(*PeerItems()); }

bool CMusicSelectScene::ApplyWaitingPeerSelection() {
  if (!HasWaitingPeerSelection()) return false;
  std::optional<MusicSelectItem> item = TakePeerSelection(PeerItems(), MatchingGroupMembers(network_));
  if (!item) return false;
  PeerOutcome outcome = ApplyPeerSelection(*item, OwnMatchingState(network_), IsTimeUp(), peerFlag_);
  if (outcome.next == PeerNext::kNone) return false;
  peerFlag_ = outcome.peerFlag;
  selection_ = outcome.selection;
  info_->SetMusic(selection_, true);
  list_->SetRememberedSelection(selection_);
  optionPanel_->SetMode(kOptionModeDecision);
  if (outcome.forward && IsMatchingOn() && IsPeerSendAllowed(network_)) {
    uint8_t bytes[kMusicSelectItemBytes];
    item->Write(bytes);
    network_->SendAlways(kMusicSelectItemType, bytes);
  }
  log_info(kPeersModule, "a partner chose mid%d-%d", selection_.music_id, selection_.difficulty);
  if (outcome.next == PeerNext::kOption) {
    OpenOptions(kOptionModeDecision);
    states_.SetNextState(&CMusicSelectScene::StateFuncOption);
  } else {
    states_.SetNextState(&CMusicSelectScene::StateFuncDecide);
  }
  return true;
}

bool CMusicSelectScene::SendSelectionToPartners() {
  MusicSelectItem item;
  item.Set(selection_, OwnMatchingState(network_));
  uint8_t bytes[kMusicSelectItemBytes];
  item.Write(bytes);
  bool allowed = IsPeerSendAllowed(network_);
  if (allowed) network_->SendAlways(kMusicSelectItemType, bytes);
  else network_->Send(kMusicSelectItemType, bytes);
  log_info(kPeersModule, "mid%d-%d sent to the partners%s", selection_.music_id, selection_.difficulty,
           allowed ? "" : " through the host");
  return allowed;
}

// Repeated each frame until the item may go to every partner; then the
// chart is decided.
void CMusicSelectScene::SendFromOptions() {
  if (!SendSelectionToPartners()) return;
  optionPanel_->Close();
  states_.SetNextState(&CMusicSelectScene::StateFuncDecide);
}
