// The my room's crew select: a wheel of the player's crews (the right knob
// turns it, the left knob switches the centre crew's style), the sub-crew
// panel with four slots the BT buttons open onto a grid of sub crews, and
// the component that starts the view, decides and writes the choice into
// the player data (crew id, every crew's style, the sub crews, the battle
// member); the save at the end of the play carries it. Main thread only.
#ifndef SCENE_CREW_SELECT_H
#define SCENE_CREW_SELECT_H

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app-2d-component.h"
#include "app-state-func.h"
#include "tl2d-sprite.h"

class CCardEntryWork;

constexpr int32_t kCrewWheelSlots = 11, kCrewWheelCentre = 5, kCrewWheelY = 962;
constexpr int32_t kSubCrewSlots = 4, kSubCrewColumns = 5, kSubCrewVisibleRows = 4;
constexpr int32_t kCrewChangeDelay = 30, kCrewCoolDown = 23;

// ---- rules over the crew tables and the player's items ----
// Every owned main crew (and crew 0) from the highest id down; crew 0
// alone when the player owns none.
std::vector<int32_t> BuildSelectableCrewList();
// Slot 0..10's resting x on the wheel row.
int32_t GetCrewWheelHomeX(int32_t slot);
// The crew wheel slot `slot` shows around the cursor.
int32_t GetCrewWheelSlotCrew(const std::vector<int32_t> &list, int32_t cursor, int32_t slot);
// Crew 0, then every owned sub crew by rarity, highest first.
std::vector<int32_t> BuildSubCrewCandidates();
// The grid's cells for that many candidates: whole rows, at least 21.
int32_t GetSubCrewCellCount(int32_t candidates);
// The crew's place among the candidates; past the end for one not there.
int32_t FindSubCrewCandidate(const std::vector<int32_t> &candidates, int32_t crew);
// The edited slot's next candidate in the step's direction, passing over
// crews another slot holds (crew 0 may stand in several).
int32_t StepSubCrewCandidate(const std::vector<int32_t> &candidates, const int32_t crews[kSubCrewSlots],
                             int32_t edited, int32_t index, int32_t step);

class CCharacterSelect : public C2DComponent {
 public:
  // The styles (levels) each listed crew owns and the one it wears.
  class CCrewStyleTable {
   public:
    void Build(const std::vector<int32_t> &crews);
    int32_t Count(int32_t crew) const;
    // The current style level; 0 for a crew not in the table.
    int32_t Current(int32_t crew) const;
    void Next(int32_t crew) { Turn(crew, 1); }
    void Previous(int32_t crew) { Turn(crew, -1); }
    // Every crew's style into its level item; crew 0's also into item 1.
    void Save() const;

   private:
    struct Styles {
      std::vector<int32_t> levels;
      int32_t current = 0;
    };
    void Turn(int32_t crew, int32_t step);
    std::map<int32_t, Styles> crews_;
  };

  // One cell of the sub-crew grid.
  struct CSubCharacterIcon {
    int32_t crew = 0, cell = 0;
    float x = 0, y = 0, targetX = 0, targetY = 0;
    float alpha = 1, targetAlpha = 1;
    bool filler = false, grey = false;
    int32_t mark = -1;
  };

  // The four slot windows and the selection grid.
  class CSubCrewPanel {
   public:
    explicit CSubCrewPanel(CCharacterSelect *view);
    void ShowSlots();
    void RefreshSlots(bool attach);
    bool IsOpen() const { return open_; }
    void DisableInput() { inputEnabled_ = false; }
    void MoveCursor(int32_t delta);
    void Update();
    void Draw();
    void SaveSubCrews() const;
    int32_t GetEditedSlot() const { return edited_; }
    int32_t GetSubCrew(int32_t slot) const { return crews_[slot]; }
    int32_t GetTopRow() const { return topRow_; }
    const std::vector<int32_t> &GetCandidates() const { return candidates_; }
    const std::vector<CSubCharacterIcon> &GetIcons() const { return icons_; }

   private:
    void ToggleSlot(int32_t slot);
    void Open();
    void Close();
    void ScrollToCursor();
    void RefreshColours();
    void RefreshSlot(int32_t slot, bool attach);
    void PlaceCursorOnCell(int32_t cell);
    void BuildGrid();

    CCharacterSelect *view_;
    int32_t edited_ = -1;
    bool open_ = false;
    bool inputEnabled_ = true;
    int32_t crews_[kSubCrewSlots] = {};
    int32_t indexes_[kSubCrewSlots] = {};
    std::vector<int32_t> candidates_;
    std::vector<CSubCharacterIcon> icons_;
    float cursorX_ = 0, cursorY_ = 0, cursorTargetX_ = 0, cursorTargetY_ = 0;
    float gridX_ = 0, gridY_ = 0, noCrewX_ = 0, noCrewY_ = 0;
    int32_t topRow_ = 0;
  };

  explicit CCharacterSelect(CCardEntryWork *work);
  ~CCharacterSelect() override;

  bool Create();
  void Setup() override;
  void Update();
  void Draw();
  void Release();
  bool OnKnob(int32_t delta, int32_t knob);
  bool CanDecide() const;
  bool IsSubPanelOpen() const { return panel_ != nullptr && panel_->IsOpen(); }
  int32_t GetSelectedCrew() const;
  int32_t GetCrewCount() const { return static_cast<int32_t>(list_.size()); }
  void RefreshCrewGuide();
  bool IsTimeUp() const;

  int32_t GetCursor() const { return cursor_; }
  const std::vector<int32_t> &GetCrewList() const { return list_; }
  const CCrewStyleTable &GetStyles() const { return styles_; }
  CSubCrewPanel *GetPanel() const { return panel_.get(); }
  int32_t GetSlotCrew(int32_t slot) const { return icons_[slot].shown; }
  const TL2D::CSprite *GetSlotSprite(int32_t slot) const { return icons_[slot].sprite; }
  bool IsSliding() const;
  int32_t GetChangeDelay() const { return delay_; }
  int32_t GetCoolDown() const { return coolDown_; }

 private:
  struct WheelIcon {
    TL2D::CSprite *sprite = nullptr;
    int32_t homeX = 0, targetX = 0, x = 0;
    float ownScale = 0.7f, destinationScale = 0.7f, scale = 0.7f;
    int32_t shown = 0;
  };

  void BuildScreen();
  void Commit();
  void TurnWheel(int32_t delta);
  void ChangeStyle(int32_t step);
  void ApplyCrewChange();
  void ShowCrewName();
  void StartSlide(int32_t direction);
  void StepWheel();
  void StepChangeTimers();
  bool IsNavigatorAtRest() const;

  WheelIcon icons_[kCrewWheelSlots];
  std::vector<int32_t> list_;
  int32_t cursor_ = -1;
  std::unique_ptr<CSubCrewPanel> panel_;
  CCrewStyleTable styles_;
  CCardEntryWork *work_;
  int32_t delay_ = -1, coolDown_ = -1;
};

class CCharacterSelectComponent {
 public:
  // Null without a work object or when a package cannot be requested.
  static std::unique_ptr<CCharacterSelectComponent> Create(CCardEntryWork *work);
  ~CCharacterSelectComponent();

  void Start() { states_.SetNextState(&CCharacterSelectComponent::StateFuncStart); }
  bool IsDone() const { return states_.IsState(&CCharacterSelectComponent::StateFuncIdle); }
  void Update();
  void Draw();
  CCharacterSelect *GetView() const { return view_.get(); }

 private:
  void StateFuncIdle() {}
  void StateFuncStart();
  void StateFuncSelect();
  void StateFuncDecide();
  void Decide();

  CCardEntryWork *work_ = nullptr;
  CStateFuncHolder<CCharacterSelectComponent> states_;
  std::unique_ptr<CCharacterSelect> view_;
};

#endif
