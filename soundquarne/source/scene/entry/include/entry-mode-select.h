// The mode select of the card entry (process 28): five play-mode panels
// with a gliding cursor, each with its price plate; the chosen mode is
// paid through the work's payment flow and committed (play counters, the
// game server's play start, the cabinet's coin event), and the in-store
// matching mode then runs the shop's local matching with its member
// plates. Main thread only.
#ifndef ENTRY_MODE_SELECT_H
#define ENTRY_MODE_SELECT_H

#include <cstdint>
#include <memory>
#include <string>

#include "app-menu-component.h"
#include "app-pjo-scene.h"
#include "app-state-func.h"
#include "entry-matching.h"
#include "entry-placeholder-text.h"
#include "entry-work.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"
#include "ui-matching-info.h"

enum { kModePanels = 5, kModeSelectLayers = 8, kModeNotSelectable = 5 };
// The play modes a panel hands back; 7 is none.
enum { kPlayModeFree = 0, kPlayModeMatching = 1, kPlayModeSkill = 3, kPlayModeBlaster = 4, kPlayModeMix = 5 };

// The play mode of a panel, 7 outside the five.
int32_t GetPanelPlayMode(int32_t panel);
// Whether the panel's feature is on (generated music, the two events).
bool IsModePanelFeatureOn(int32_t panel);

struct CommittedPlayEvent {
  uint32_t event;  // the coin event reported
  int32_t playKind;
};
// What a play paid with a consumed type 1..8 reports and plays as: a
// service type raises the event of its credit twin.
CommittedPlayEvent GetCommittedPlayEvent(int32_t type);

class CModeSelectComponent : public CMenuComponentBase {
 public:
  ~CModeSelectComponent() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override { layers_.Release(); }
  bool Update() override;
  void Draw() override;

  void Open();
  void SetInput(int32_t direction, bool decide, bool timeUp);
  void Close();
  bool IsOutEnd() const;
  void GoBack();
  void SendOut();
  int32_t GetChosenPlayMode() const { return chosen_; }
  bool IsSelecting() const { return state_.IsState(&CModeSelectComponent::StateSelecting); }
  bool IsDone() const { return state_.IsState(&CModeSelectComponent::StateDone); }
  int32_t GetCursor() const { return cursor_; }
  bool IsCursorMoving() const { return moving_; }
  int32_t GetAvailability(int32_t panel) const { return availability_[panel]; }
  TL2D::CLayer *GetPanelLayer(int32_t panel) const { return layers_.GetLayer(2 + panel); }
  TL2D::CLayer *GetCursorLayer() const { return layers_.GetLayer(1); }
  TL2D::CLayer *GetMainLayer() const { return layers_.GetLayer(0); }
  const CULKazariFont &GetCreditText(int32_t panel) const { return credit_[panel]; }
  const CULKazariFont &GetOvcoinText(int32_t panel) const { return ovcoin_[panel]; }
  const CULKazariFont &GetNoteText(int32_t panel) const { return note_[panel]; }

 private:
  void StateIdle() {}
  void StateOpening();
  void StateSelecting();
  void StateDecided();
  void StateResult();
  void StateDone() {}
  void StartOpening();
  void WritePricePlate(int32_t panel);
  void MoveCursor(int32_t direction);
  void ApplyPanelLooks();
  void FollowCursor();
  void PlacePanels();
  TL2D::CLayer *ChosenPanel() const;

  CStateFuncHolder<CModeSelectComponent> state_;
  GraphicUtility::CLayerSet layers_;
  int32_t chosen_ = 7;
  // Markup texts: their tags set face, size and colour.
  CULKazariFont description_;
  CULKazariFont note_[kModePanels], credit_[kModePanels], ovcoin_[kModePanels];
  int32_t panelCount_ = kModePanels;
  int32_t cursor_ = 0;
  bool reopen_ = true;
  bool moving_ = false;
  GlidePoint cursorAt_ = {};
  int32_t availability_[kModePanels] = {};
  int32_t direction_ = 0;
  bool decide_ = false, timeUp_ = false;
};

class CCardEntryModeSelectScene : public CPJOBaseScene {
 public:
  ~CCardEntryModeSelectScene() override = default;
  void OnDetach() override { Dispose(false); }
  void OnRender() override;
  bool OnAttachScene(intptr_t data) override;
  void LoadInThread() override;
  void MoveLoading() override;
  void OnLoaded() override;
  void MoveMain(bool first) override;
  void OnDetachScene() override;

  bool IsPaid() const { return consumed_ != 0 && paid_; }
  int32_t GetPlayKind() const { return playKind_; }
  int32_t GetChosenPlayMode() const { return chosenMode_; }
  CModeSelectComponent *GetModeSelect() const { return modeSelect_.get(); }
  CMatchingComponent *GetMatching() const { return matching_.get(); }

 private:
  void StateFuncSelectMode();
  void StateFuncPay();
  void StateFuncMarkPaid();
  void StateFuncCommit();
  void StateFuncMatching();
  void ReadInput();
  void Commit();
  void EndScene();
  void MatchAlone();
  void StartLocalMatching();
  void StepLocalMatching();
  void ShowJoinedMembers(const LocalMatchingInfo &info);

  CCardEntryWork *work_ = nullptr;
  CStateFuncHolder<CCardEntryModeSelectScene> state_;
  CStateFuncHolder<CCardEntryModeSelectScene>::State successor_ = nullptr;
  std::unique_ptr<CModeSelectComponent> modeSelect_;
  std::unique_ptr<CMatchingComponent> matching_;
  MatchingPlayerEntry ownEntry_ = {};
  GraphicUtility::CLayerSet titleLayers_;
  TL2D::CLayer *title_ = nullptr;
  int32_t chosenMode_ = 7;
  int32_t playKind_ = 5;
  bool paid_ = false;
  int32_t taken_ = 0;
  int32_t consumed_ = 0;
  EntryFrameInput input_ = {};
};

CProcess *CreateCardEntryModeSelectScene();

#endif
