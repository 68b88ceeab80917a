// A developer harness for the matching links: eight states that start
// online or in-store matching with a placeholder member, wait for it to
// settle within a time limit, synchronise with the peers and count what
// they sent. The scene stays in its idle state until a developer requests
// another one; no input of the scene does.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app-scene.h"
#include "app-state-func.h"
#include "common/developer-scene-log.h"
#include "devtest-scenes.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "network-system.h"
#include "peer-packet.h"
#include "play-player-entry.h"
#include "recv-data.h"
#include "wbq.h"

namespace {

constexpr int32_t kNetTestNoRequest = 9;
constexpr int32_t kNetTestStates = 8;
// 2700 frames, at the 60 per second used for the restarts below, cover the same 45 seconds that
// the matching is given as its limit.
constexpr int32_t kNetTestFrames = 2700, kNetTestSyncFrames = 7200, kNetTestTimeoutSeconds = 45;
constexpr int32_t kNetTestOnlineKind = 2, kNetTestLocalKind = 0, kNetTestMemberValue = 10001;
constexpr int32_t kNetTestItemLists[2] = {0, 1};
constexpr int32_t kNetTestCounters = 21;  // per value counters, online then in-store
constexpr int32_t kNetTestMatched[2] = {5, 6};

int32_t CabinetGroup() { return GetCabinetSettingGameData()->GetNetSettings()->GetCabinetGroup(); }

// A state asks for its successor by writing requested_, and OnMove makes the switch at the start
// of the next frame. Online runs 1, 2, 3 and in-store 5, 6, 7; the count states at the end ask for
// nothing and go on counting each frame until another request comes.
class CVonneryTestScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;

  bool OnAttach(intptr_t) override;
  void OnMove(bool returned, intptr_t data) override;
  void OnDetach() override {
    if (network_) network_->Reset();
    CBaseScene::OnDetach(false);
  }

 private:
  using State = void (CVonneryTestScene::*)();

  MatchingPlayerEntry Member(int32_t kind) const;
  void CountItems(int32_t *counters, int32_t lists);
  bool IsSettled() const;
  bool IsWaiting() const;
  void Idle() {}
  void StartOnline();
  void OnlineRunning();
  void CountOnline() { CountItems(online_counts_, 2); }
  void Synchronise();
  void StartLocal();
  void LocalRunning();
  void CountLocal() { CountItems(local_counts_, 2); }

  CStateFuncHolder<CVonneryTestScene> states_;
  int32_t current_ = 0, requested_ = kNetTestNoRequest;
  State table_[kNetTestStates] = {};
  int32_t online_counts_[kNetTestCounters] = {}, local_counts_[kNetTestCounters] = {};
  CNetworkSystem *network_ = nullptr;
  wbq_net_property property_{};
  int32_t online_frames_ = 0, local_frames_ = 0;
};

bool CVonneryTestScene::OnAttach(intptr_t) {
  CBaseScene::OnAttach();
  LogDeveloperSceneReached(this);
  network_ = CNetworkSystem::GetInstance();
  if (network_) network_->Reset();
  const State table[kNetTestStates] = {&CVonneryTestScene::Idle,        &CVonneryTestScene::StartOnline,
                                       &CVonneryTestScene::OnlineRunning, &CVonneryTestScene::CountOnline,
                                       &CVonneryTestScene::Synchronise, &CVonneryTestScene::StartLocal,
                                       &CVonneryTestScene::LocalRunning, &CVonneryTestScene::CountLocal};
  std::memcpy(table_, table, sizeof table_);
  wbq_net_property_get(&property_);
  states_.Init(this, table_[0]);
  return true;
}

void CVonneryTestScene::OnMove(bool returned, intptr_t data) {
  CBaseScene::OnMove(returned, data);
  // A request stays in requested_ after it is taken, so the comparison with current_ keeps it from
  // restarting the state every frame. It also means that asking for the running state does
  // nothing.
  if (requested_ != kNetTestNoRequest && requested_ != current_ && requested_ >= 0 && requested_ < kNetTestStates) {
    states_.SetNextState(table_[requested_]);
    current_ = requested_;
  }
  // The states use network_ without a test of their own, so none may run when there is no
  // instance.
  if (network_) states_.Step();
}

MatchingPlayerEntry CVonneryTestScene::Member(int32_t kind) const {
  const uint8_t crew[4] = {};
  const int32_t title[3] = {};
  LocalMatchingMember member(kind, kNetTestMemberValue, crew, title);
  // "店舗TARGET(IP:~.%d.%d)" in Shift_JIS, with the cabinet address's last two bytes.
  char place[64];
  // With 0x12 and 0x34 as the last two bytes the text ends in 18.52. OnAttach has to read the
  // property before any state builds a member.
  std::snprintf(place, sizeof place, "\x93\x58\x95\xdc" "TARGET(IP:~.%u.%u)", (property_.address >> 8) & 0xffu,
                property_.address & 0xffu);
  member.SetPlace(place);
  MatchingPlayerEntry entry{};
  static_assert(sizeof entry.bytes == sizeof member.entry.bytes, "one entry layout");
  std::memcpy(entry.bytes, member.entry.bytes, sizeof entry.bytes);
  return entry;
}

// Item values count in the counter of their first byte, when there is one.
void CVonneryTestScene::CountItems(int32_t *counters, int32_t lists) {
  for (int32_t list = 0; list < lists; ++list) {
    // The first byte is read whenever Pop succeeds, so the buffer holds at least one byte even for
    // an item size of zero. Each list gives up at most one item per call, and a value of 21 or
    // more is dropped without a count.
    std::vector<uint8_t> item(std::max<int32_t>(PeerItemSize(kNetTestItemLists[list]), 1));
    if (!CRecvDataManager::GetInstance()->Pop(kNetTestItemLists[list], item.data())) continue;
    if (item[0] < kNetTestCounters) ++counters[item[0]];
  }
}

bool CVonneryTestScene::IsSettled() const {
  const int32_t state = network_->GetActiveMatchingState();
  return state == kNetTestMatched[0] || state == kNetTestMatched[1];
}

bool CVonneryTestScene::IsWaiting() const {
  const int32_t state = network_->GetActiveMatchingState();
  return state == 0 || state == 1;
}

void CVonneryTestScene::StartOnline() {
  std::memset(online_counts_, 0, sizeof online_counts_);
  network_->StartOnlineMatching(Member(kNetTestOnlineKind), 1, kNetTestTimeoutSeconds, false);
  requested_ = 2;
}

void CVonneryTestScene::OnlineRunning() {
  if (states_.IsFirstFrame()) online_frames_ = kNetTestFrames;
  // The count reaches zero once, so the exit is requested a single time. It then stays at zero,
  // and the next waiting state ends the run instead of restarting it.
  if (online_frames_ > 0 && --online_frames_ == 0) network_->RequestMatchingExit();
  CountItems(online_counts_, 1);
  if (IsSettled()) {
    requested_ = 3;
  } else if (IsWaiting() && online_frames_ > 0) {
    // Back in a waiting state with time left, the matching is started again for the remaining time
    // only: 1350 frames give 22 seconds, and fewer than 60 frames give 0.
    network_->StopOnlineMatching();
    network_->StartOnlineMatching(Member(kNetTestOnlineKind), 1, online_frames_ / 60, false);
  } else if (IsWaiting()) {
    requested_ = 3;
  }
}

void CVonneryTestScene::Synchronise() {
  // The sync is started on the first frame only, or every frame would request it again. When it is
  // done the run ends in CountOnline.
  if (states_.IsFirstFrame()) network_->StartSync(kNetTestSyncFrames);
  if (network_->IsSyncDone()) requested_ = 3;
}

void CVonneryTestScene::StartLocal() {
  std::memset(local_counts_, 0, sizeof local_counts_);
  network_->StartLocalMatching(Member(kNetTestLocalKind), CabinetGroup(), kNetTestTimeoutSeconds, true);
  requested_ = 6;
}

void CVonneryTestScene::LocalRunning() {
  if (states_.IsFirstFrame()) local_frames_ = kNetTestFrames;
  if (local_frames_ > 0 && --local_frames_ == 0) network_->RequestMatchingExit2();
  if (IsSettled()) {
    requested_ = 7;
  } else if (IsWaiting() && local_frames_ > 0) {
    // This restart too gets only the remaining seconds, so 600 frames left give 10, and repeated
    // restarts do not set the count of 2700 frames back.
    network_->StartLocalMatching(Member(kNetTestLocalKind), CabinetGroup(), local_frames_ / 60, true);
  }
}

}  // namespace

CProcess *CreateVonneryTestScene() { return new CVonneryTestScene; }
