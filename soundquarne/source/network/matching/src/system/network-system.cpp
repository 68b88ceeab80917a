// The network system's life, its start and stop operations, its queries
// and what it sends.
#include "network-system.h"

#include "gamehelper-cabinet.h"
#include "net-byte-order.h"

namespace {

// Owns the TCP and UDP peer links and the search for a group, and moves a cabinet between no mode,
// an in-store group and an online group. A start operation resets or keeps what is there, lets
// Begin select the matching info that active_ points to, opens the listener and then hands over to
// a runner state. Update drives it all: it pumps the links first, handles lost peers next and runs
// the state last, so a state sees what arrived in the same call. Stops and failures funnel into
// EndMatching, except that an online group built on an in-store one falls back to the latter.
const char *const kModeNames[] = {"match/on", "match/lo", "match/**"};
// One value for the whole program, even with several systems in it: the last one to change mode
// decides the name. It indexes the table above without a range check.
int32_t g_modeIndex = kModeNone;
CNetworkSystem *g_instance = nullptr;

}  // namespace

const char *GetMatchingModeName() { return kModeNames[g_modeIndex]; }

CNetworkSystem::CNetworkSystem(const NetworkSetup &setup)
    : tcp_(std::make_unique<CP2PTcpSystem>(setup.transport, setup.store)),
      udp_(std::make_unique<CP2PUdpSystem>(setup.transport, setup.store)),
      matching_(std::make_unique<CMatchingSystem>(setup.lan)),
      store_(setup.store),
      readProperty_(setup.readProperty),
      matchingMode_(setup.matchingMode) {
  // Both hooks fall back to the real platform calls, so a setup needs to fill them only to replace
  // them.
  if (!readProperty_) readProperty_ = [](wbq_net_property *property) { return wbq_net_property_get(property) == WBQ_OK; };
  if (!matchingMode_) matchingMode_ = IsMatchingModeEnabled;
  tcp_->Init();
  udp_->Init();
  tcp_->SetPeerLostHandler([this](int32_t position) { OnPeerLost(position); });
  linkPort_ = setup.linkPort < 0 ? OwnEndpoint(1).port : (uint16_t)setup.linkPort;
  udp_->SetPort(linkPort_);
  // Comes last because Reset works on the link and matching objects and gives the runner its first
  // state.
  Reset();
}

CNetworkSystem::~CNetworkSystem() {
  tcp_->Term();
  udp_->Term();
  tcp_.reset();
  udp_.reset();
  matching_.reset();
  // The store belongs to whoever made the setup, so it is emptied here and not deleted.
  store_->ClearAll();
}

// With an instance already present the setup is ignored: the old one is reset and keeps its
// transport, store and ports.
bool CNetworkSystem::CreateInstance(const NetworkSetup &setup) {
  if (g_instance)
    g_instance->Reset();
  else
    g_instance = new CNetworkSystem(setup);
  return true;
}

void CNetworkSystem::DestroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

CNetworkSystem *CNetworkSystem::GetInstance() { return g_instance; }

void CNetworkSystem::Update() {
  udp_->Update();
  tcp_->Update();
  matching_->LanDiscoveryUpdate();
  if (tcp_->GetStatus() == kTcpLinked) {
    uint8_t left[2];
    if (tcp_->HasAnyLink()) {
      // Byte 1 holds the position that left; OnPeerLost fills both bytes with it when the host
      // passes a loss on.
      if (store_->Pop(kPeerLeft, left)) OnPeerLost(left[1]);
    } else {
      if (onlineEstablished_) StopOnlineMatching();
      if (localEstablished_) StopLocalMatching();
    }
  }
  runner_.Run();
}

// Must follow any Reset, which would clear the active info and mode set here. The fresh Progress
// also drops an exit request left from an earlier matching.
void CNetworkSystem::Begin(int32_t mode, CBaseMatchingInfo *info, const MatchingPlayerEntry &entry,
                           int32_t timeoutSeconds) {
  active_ = info;
  mode_ = mode;
  g_modeIndex = mode;
  info->Clear();
  info->SetOwnEntry(entry);
  info->SetFullCapacity();
  progress_ = Progress();
  sent_ = 0;
  timeoutSeconds_ = timeoutSeconds;
}

void CNetworkSystem::StartLocalMatching(const MatchingPlayerEntry &entry, int32_t group, int32_t timeoutSeconds,
                                        bool ownEntryFlag) {
  Reset();
  store_->ClearAll();
  Begin(kModeLocal, &local_, entry, timeoutSeconds);
  ownEntryFlag_ = ownEntryFlag;
  // Listening comes before discovery because the search is given the port that was actually bound.
  tcp_->Listen(linkPort_);
  if (!matching_->LanDiscoveryStart(group, tcp_->GetListenPort())) {
    Abort();
    return;
  }
  runner_.Change(&CNetworkSystem::StateSearch);
}

// An established in-store group goes online together; without one the
// online matching starts afresh.
void CNetworkSystem::StartOnlineMatching(const MatchingPlayerEntry &entry, int32_t entryParameter,
                                         int32_t timeoutSeconds, bool joinOnly) {
  if (onlineEstablished_) StopOnlineMatching();
  // The group's links and received data must survive going online, so only old close requests are
  // dropped.
  if (localEstablished_)
    store_->ClearList(kPeerCloseRequest);
  else
    Reset();
  Begin(kModeOnline, &online_, entry, timeoutSeconds);
  entryParameter_ = entryParameter;
  tcp_->Listen(linkPort_);
  if (localEstablished_) return BeginPromotion();
  NetEndpoint own = OwnEndpoint(1);
  own.port = tcp_->GetListenPort();
  if (!matching_->OnlineEntryStart(joinOnly ? kEntryJoinOnly : kEntryAny, OwnEndpoint(0), own.address, 1, 4,
                                   entryParameter, timeoutSeconds)) {
    Abort();
    return;
  }
  runner_.Change(&CNetworkSystem::StateSearch);
}

// With an in-store group established the cabinet goes back to it: the
// peers that joined online are let go and the group's own key is used.
void CNetworkSystem::StopOnlineMatching() {
  onlineEstablished_ = false;
  syncDone_ = true;
  ownEntryFlag_ = false;
  entryParameter_ = -1;
  // Without an in-store group there is nothing to fall back to, and everything is torn down.
  if (!localEstablished_) return EndMatching(&online_);
  progress_ = Progress();
  online_.SetMatchState(kMatchIdle);
  for (int32_t p = 0; p < kPeerPositions; ++p) online_.SetHasEntry(p, false);
  matching_->MatchingEndSearch();
  active_ = &local_;
  mode_ = kModeLocal;
  g_modeIndex = kModeLocal;
  tcp_->SetKeyIndex(kKeyLocal);
  udp_->SetKeyIndex(kKeyLocal);
  tcp_->StopAccepting();
  tcp_->KeepOnly();
  Idle();
}

void CNetworkSystem::StopLocalMatching() {
  localEstablished_ = false;
  EndMatching(&local_);
}

// What both stops share: no mode, no links, no search, nothing received.
void CNetworkSystem::EndMatching(CBaseMatchingInfo *info) {
  mode_ = kModeNone;
  g_modeIndex = kModeNone;
  progress_ = Progress();
  // From here on active_ no longer leads to the info, which is why it is passed in.
  active_ = nullptr;
  info->SetMatchState(kMatchIdle);
  for (int32_t p = 0; p < kPeerPositions; ++p) info->SetHasEntry(p, false);
  tcp_->Reset();
  udp_->Close();
  matching_->MatchingEndSearch();
  store_->ClearAll();
  Idle();
}

void CNetworkSystem::Reset() {
  g_modeIndex = kModeNone;
  wbq_reget_net_property();
  tcp_->Reset();
  udp_->Close();
  matching_->MatchingEndSearch();
  onlineEstablished_ = localEstablished_ = false;
  online_.Clear();
  local_.Clear();
  progress_ = Progress();
  sent_ = 0;
  // No sync is pending after a reset, so nothing polling IsSyncDone is held up.
  syncDone_ = true;
  mode_ = kModeNone;
  active_ = nullptr;
  runner_.Init(this, &CNetworkSystem::StateIdle);
  store_->ClearAll();
}

// Only raises a flag, and only while searching or linking; in any other state the request is
// refused with false.
bool CNetworkSystem::RequestMatchingExit() {
  if (!active_) return false;
  int32_t state = active_->GetMatchState();
  if (state != kMatchSearching && state != kMatchLinking) return false;
  progress_.exitRequested = true;
  return true;
}

void CNetworkSystem::Abort() {
  // Kept before the stop, which clears active_ or points it back to the in-store group. The failed
  // mark has to follow the stop too, since stopping sets the state to idle.
  CBaseMatchingInfo *info = active_;
  if (mode_ == kModeOnline)
    StopOnlineMatching();
  else if (mode_ == kModeLocal)
    StopLocalMatching();
  else
    Reset();
  if (info) info->SetMatchState(kMatchFailed);
  Idle();
}

bool CNetworkSystem::IsHost() const {
  // A cabinet without a mode counts as its own host at position 0, so Send refuses to send for it.
  if (mode_ == kModeNone) return true;
  return (mode_ == kModeOnline ? (const CBaseMatchingInfo &)online_ : local_).IsHost();
}

int32_t CNetworkSystem::GetOwnPosition() const {
  if (mode_ == kModeNone) return 0;
  return (mode_ == kModeOnline ? (const CBaseMatchingInfo &)online_ : local_).GetOwnSlot();
}

// Only an online matching reports its real state; an in-store one reads as 1 and none at all as 0.
int32_t CNetworkSystem::GetOnlineMatchingState() const {
  if (active_ == &online_) return online_.GetMatchState();
  return active_ == &local_ ? 1 : 0;
}

int32_t CNetworkSystem::GetPeerStatus(int32_t position) const {
  return tcp_->IsPositionPresent(position) ? tcp_->GetKeepAliveCount(position) : -1;
}

bool CNetworkSystem::IsSyncDone() const {
  return !IsMatchingEnabled() || !tcp_->HasAnyLink() || syncDone_;
}

bool CNetworkSystem::SendTo(int32_t type, const uint8_t *item, int32_t destination) {
  return type < kPeerFirstUdpType ? tcp_->Send(type, item, destination) : udp_->Send(type, item, destination);
}

// For guests only: on the host it returns false and sends nothing.
bool CNetworkSystem::Send(int32_t type, const uint8_t *item) {
  return !IsHost() && SendTo(type, item, kToHost);
}

bool CNetworkSystem::SendAlways(int32_t type, const uint8_t *item) { return SendTo(type, item, kToAll); }

// The types whose item is one position (16-bit) and the rest zero.
bool CNetworkSystem::SendPosition(int32_t type, int32_t position, int32_t destination) {
  uint8_t item[kPeerRecordBytes] = {};
  PutLe16(item, (uint16_t)position);
  return SendTo(type, item, destination);
}

void CNetworkSystem::SendKeepAliveNow() { tcp_->SendKeepAlive(); }

void CNetworkSystem::OnPeerLost(int32_t row) {
  // The row can come straight from a received byte, so it is checked before it is used as a
  // position.
  if (row < 0 || row >= kPeerPositions) return;
  if (active_) active_->SetHasEntry(row, false);
  // The in-store group under an online one must forget the peer too, or falling back to it would
  // list a member that is gone.
  if (active_ == &online_) local_.SetHasEntry(row, false);
  udp_->ClearPeer(row);
  // Guests are told by the host: losing row 2 sends {2, 2} to all. Row 0 is the host's own place
  // and is not announced.
  if (active_ && active_->IsHost() && row > 0) {
    uint8_t item[2] = {(uint8_t)row, (uint8_t)row};
    tcp_->Send(kPeerLeft, item, kToAll);
  }
}
