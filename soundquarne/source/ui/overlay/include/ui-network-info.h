// The network information beside the scenes of the main flow: the notices
// of the partner board, the online updater, the shop closing, the
// headphone recorder and eco mode, the service's ticker in the attract
// loop, eco dimming, and the two answers every scene asks: may a play
// start, and is the partner's server connected. Process 102, started and
// ended by the main flow; process 42 is the scene that hides the error
// status and returns. Main thread only.
#ifndef UI_NETWORK_INFO_H
#define UI_NETWORK_INFO_H

#include <cstdint>

#include "app-scene.h"
#include "app-state-func.h"

class CDispatcher;

enum { kNetworkInformationProcessId = 102, kNetworkErrorCheckProcessId = 42 };

// The main flow's phases: which notices may stay and whether the ticker runs.
enum {
  kNetworkInfoReset = 0,
  kNetworkInfoAttract = 1,
  kNetworkInfoSession = 2,
  kNetworkInfoShopClosing = 3,
  kNetworkInfoAttractLoop = 4
};

// The notice layers.
enum {
  kNoticeNetworkError = 0,
  kNoticeUpdateReady = 1,
  kNoticeShopClosing = 2,
  kNoticeEco = 3,
  kNoticeHeadphone = 4,
  kNoticeGene = 5,
  kNoticeCount = 6
};

enum { kEcoDelayFrames = 10800, kUpdaterReadyNote = 3 };

class CNetworkInformation : public CProcess {
 public:
  bool Attach() override { return true; }
  void Move() override;
  void Render() override;
};

class CNetworkErrorCheckScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  bool OnAttach() override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;

 private:
  void StateFinish() { finished_ = true; }
  CStateFuncHolder<CNetworkErrorCheckScene> runner_;
  bool finished_ = false;
};

// Stores the state, then reloads the ticker (which runs only in state 4).
void SetNetworkInfoState(int32_t state);
int32_t GetNetworkInfoState();
bool IsPartnerPlayAllowed();
bool IsPartnerServerConnected();
// Set by nothing: reads false.
bool IsPlayAllowedOverride();
// The online updater's state as the information reads it each frame (the
// shell installs the updater front's; none installed reads idle).
void SetNetworkInfoUpdaterState(int32_t (*read_state)());
// 3 when the updater's download is ready, 0 otherwise: the transition
// into 3 reports "/coin/update_ready" once.
void NoteUpdaterReady(int32_t value);
// Whether the notice is on screen after this frame's move.
bool IsNetworkNoticeShown(int32_t notice);
bool IsEcoDimmingActive();

CProcess *MakeNetworkInformation();
CProcess *MakeNetworkErrorCheckScene();
// A create mail for process 102, the notice packages and layers, state 0,
// the flags and the ticker reset.
void StartNetworkInformation(CDispatcher *dispatcher);
// A dispose mail when it exists; the packages released.
void StopNetworkInformation(CDispatcher *dispatcher);

#endif
