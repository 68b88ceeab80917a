// The music select (process 17): loads behind the loading screen, lets
// the player browse the grid, decide a chart through the option panel and
// hands the chosen chart to the play scene as a GameStartData. States:
// intro, the matched cabinets' wait, select, difficulty, option, purchase,
// MIX ID input, decide.
#ifndef MUSICSELECT_SCENE_H
#define MUSICSELECT_SCENE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app-pjo-scene.h"
#include "app-state-func.h"
#include "gamehelper-preview.h"
#include "kzmx-worker-pool.h"
#include "musicselect-blaster-list.h"
#include "musicselect-list.h"
#include "musicselect-matching-sync.h"
#include "musicselect-matching-targets.h"
#include "musicselect-mix-id-input.h"
#include "musicselect-mix-info.h"
#include "musicselect-mix-request.h"
#include "musicselect-music-info.h"
#include "musicselect-options.h"
#include "musicselect-purchase.h"
#include "musicselect-source-list.h"
#include "musicselect-yes-no.h"
#include "musicselect-start-data.h"
#include "tl2d-layer-set.h"

class MenuFrame;
class CNetworkSystem;
class CRecvDataManager;

enum { kMusicSelectProcessId = 17, kMusicSelectLayers = 10, kMusicSelectSorts = 6 };

// The launcher's --play: the next music selects decide this chart as soon
// as browsing starts, instead of waiting for the player; music -1 takes
// the preset away.
void SetMusicSelectPreset(int32_t music, int32_t difficulty);

class CMusicSelectScene : public CPJOBaseScene {
 public:
  CMusicSelectScene();
  ~CMusicSelectScene() override;

  void OnDetach() override { Dispose(false); }
  void OnRender() override;
  bool OnAttachScene(intptr_t data) override;
  void LoadInThread() override;
  void OnLoaded() override;
  void MoveMain(bool first) override;
  void OnDetachScene() override;

  void StateFuncIntro();
  void StateFuncMatchingSync();
  void StateFuncSelect();
  void StateFuncDifficulty();
  void StateFuncOption();
  void StateFuncPurchase();
  void StateFuncMixIdInput();
  void StateFuncDecide();

  // The sort labels of sort index a: "[sz:20]" and its name, the five
  // after it; labels_only leaves the current-sort text.
  void SetSortLabels(int32_t sort_index, bool labels_only);
  const std::string &GetCurrentSortText() const { return sortText_; }
  const std::string &GetSortNameText(int32_t index) const { return sortNames_[index]; }
  const std::string &GetFolderText() const { return folderText_; }
  // The track number's picture, by the stage.
  const char *GetTrackTexture() const;
  const MusicSelection &GetSelection() const { return selection_; }
  const CMusicList *GetList() const { return list_.get(); }
  const MusicSelectComponent::CMusicSelectInput *GetPurchaseWindow() const { return purchase_.get(); }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }

 private:
  void BuildScreen();
  void ShowBlocks();
  int32_t StartingSortIndex() const;
  void StartSelect();
  void UpdateFxTaps();
  bool IsTimeUp() const;
  bool IsInFirstSeconds() const;
  void BrowseButtons(bool time_up);
  void MoveToRandomChart();
  void DecisionPath(bool time_up);
  void OpenOptions(int32_t mode);
  void OptionInputs();
  void DecideFromOptions();
  void CloseOptions();
  void MoveOptionCursor(int32_t step);
  void EditOption(int32_t item);
  void FollowCursor(bool step_level = false);
  // The preview plays the selection's chart; a generated MIX has none
  // outside the pick folder.
  void FollowPreview();
  void OnFolderChanged();
  // In the chosen-MIX folders the MIX information panel stands for the
  // information panel and follows the selection.
  void FollowMixFolder();
  void ChooseOpenDifficulty();
  void AnswerPurchase();
  void EndPurchase();
  void HandOver();
  // A generated MIX is decided: a chosen MIX with its id, or a new one.
  bool IsMixDecision() const;
  // Takes a chosen MIX's saved parameters, or fresh random tracks, and
  // plans it; a MIX that cannot be planned gives way to a random chart.
  // The step the decision goes on with.
  int32_t PrepareMix();
  void SaveMix();
  // The MIX the input delivered becomes the selection, listed in the ID
  // input folder, and its options open.
  void TakeEnteredMix(const MixId &mix_id);
  // Posts the MIX's build; true once no build is queued or running.
  bool IsMixBuilt();
  // The pick folder, where the player picks the tracks of a new MIX; its
  // strip and the list's cells show the picks.
  bool IsMixPickFolder() const;
  bool IsMixFolder() const;
  void ShowPicks();
  void FollowPickFolder();
  bool TakePickBack(bool start);
  // The blaster gate folder: its list in place of the grid, the gauge of
  // the decision and the gate handed over.
  bool IsBlasterFolder() const;
  void FollowBlasterFolder();
  void FollowBlasterGate();
  // True when the gate list took this frame's input.
  bool BlasterBrowse(int32_t cursor, int32_t difficulty);
  // The decision's step after it: the gauge's, or the hand-over's.
  int32_t StartBlasterGauge();
  void StepBlasterGauge();
  void HandOverBlasterGate(GameStartData *record);
  void ReleaseBlasterGauge();
  // One of the event folders, whose play hands over its event's value.
  bool IsEventFolder() const;
  // The decision of a chart outside the blaster folder: its voice and the
  // step after it.
  void DecideChart();
  // In-store matching: a partner's chosen chart is taken (only from a
  // current partner) and followed; this cabinet's own choice is sent to
  // the partners before it decides.
  bool IsMatchingOn() const;
  bool IsLocalMatchingOn() const;
  CRecvDataManager *PeerItems() const;
  bool HasWaitingPeerSelection() const;
  bool ApplyWaitingPeerSelection();
  // False while the matching state holds the item for the host only.
  bool SendSelectionToPartners();
  void SendFromOptions();
  // The yes/no prompt over a full set of picks: yes (or the countdown's
  // end) makes the MIX, no takes the last pick back.
  void ConfirmMix();
  void SetMessage(const char *text);

  CStateFuncHolder<CMusicSelectScene> states_;
  GraphicUtility::CLayerSet layers_;
  MenuFrame *menuFrame_ = nullptr;
  // The one matching target list, from the load to the detach.
  CMusicMatchingTargetList *targets_ = nullptr;
  std::unique_ptr<CMusicList> list_;
  std::unique_ptr<MusicSelectComponent::CMusicInfo> info_;
  std::unique_ptr<MusicSelectComponent::COptionPanel> optionPanel_;
  std::unique_ptr<MusicSelectComponent::CMusicSelectInput> purchase_;
  std::unique_ptr<MusicSelectComponent::CMusicSelectYesNo> yesNo_;
  std::unique_ptr<MusicSelectComponent::CMusicSelectAutomationIDInput> mixInput_;
  std::unique_ptr<CAutomationMusicInfo> mixInfo_;
  std::unique_ptr<CAutomationSourceList> sourceList_;
  std::unique_ptr<MusicSelectComponent::CBlasterList> blaster_;
  TL2D::CLayer *gaugeLayer_ = nullptr;
  int32_t gaugePackage_ = -1;
  MusicSelection selection_;
  std::string sortText_;
  std::string sortNames_[6];
  std::string folderText_;
  std::string message_;
  int32_t messageFrames_ = 0;
  int32_t stageState_ = 0;
  int32_t shownSort_ = -1;
  int32_t browsingFrames_ = 0;
  bool browsing_ = false;
  bool promptGiven_ = false;
  bool peerFlag_ = false;
  CNetworkSystem *network_ = nullptr;
  MusicSelectComponent::CMatchingSyncWait syncWait_;
  PreviewPlayer preview_;
  bool fxLDown_ = false, fxRDown_ = false;
  bool fxLTap_ = false, fxRTap_ = false;
  MixRequest mixRequest_;
  bool mixDecided_ = false;
  std::unique_ptr<KzmX::KzmBackgroundWorkerThreadPool> mixJobs_;
};

CProcess *CreateMusicSelectScene();

// The load step's data work: catalog entries and unlocks, the tournament's
// chart, the blaster gates and every chart's lock word, capped by the
// player's skill level in a play that starts from it. The release forgets
// that cap again.
void RefreshMusicSelectData();
void ForgetMusicSelectLevelCap();

// The voices the blaster gauge plays at a frame of its layer.
std::vector<int32_t> BlasterGaugeVoices(int32_t frame);

#endif
