// What the station's sources share inside the scene: the countdown handle
// of its screens, the top menu, the gacha select with its panels and
// confirmation window, the card machine with its row of cards, and the
// policy break select with its panels and the policy break itself.
#ifndef SCENE_STATION_LOCAL_H
#define SCENE_STATION_LOCAL_H

#include <cstdint>
#include <memory>
#include <vector>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "scene-station.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"
#include "ui-please-wait.h"
#include "ui-ul-composition.h"
#include "ui-ul-number.h"
#include "ui-ul-texture.h"

// Only pointers to it are used here, so the declaration is enough. It has to stand outside the
// namespace, or it would name a different class, station::MenuFrame.
class MenuFrame;

namespace station {

constexpr int32_t kShopPackage = 56;
constexpr int32_t kSystemBank = 3, kMusicBank = 8, kMusicVoice = 4;
// The card machine applies this to its whole layer set right after creating it, before any layer
// is shown.
constexpr float kShopScale = 1.5f;
constexpr int32_t kStationWaitPriority = 37;

void PlayStationSound(int32_t voice);
void StopStationSound(int32_t voice);
void ShowLayerFrom(TL2D::CLayer *layer, const char *label);
void RestartStationLayer(TL2D::CLayer *layer);
// The card machine moves from state to state on these two tests: IsLayerPast with a label ends its
// opening and its draw, and IsLayerAtEnd ends its closing movie.
bool IsLayerAtEnd(const TL2D::CLayer *layer);
bool IsLayerPast(const TL2D::CLayer *layer, const char *label);

// The station screens' handle on the shared menu frame's countdown and
// button guide. The countdown does not run in the event or tournament
// operation mode, nor before Attach.
struct StationMenuTimer {
  // Borrowed and never deleted here. The frame has to outlive the screen that attached it.
  MenuFrame *frame = nullptr;
  // Each screen holds its own StationMenuTimer over the one shared frame, so this flag belongs to
  // the handle and is not passed on to the next screen.
  bool running = false;

  // A screen attaches at the beginning of its run, as CStationGacha::Start does, before it asks
  // for the time or sets the guide. Attaching does not touch running.
  void Attach(MenuFrame *menuFrame) { frame = menuFrame; }
  void SetTime(int32_t seconds);
  // -1 keeps the time there is.
  void Start(int32_t seconds);
  // The card machine pauses before each Start that sets a different time, both when it lends
  // browsing time and when it takes it back.
  void Pause();
  bool IsTimeUp() const;
  int32_t GetRemaining() const;
  // The four flags are set together, so a caller passes the full state of the guide each time. The
  // card machine browsing one card passes only skip; with several cards it adds left and right.
  void SetGuide(bool start, bool skip, bool left, bool right);
};

// The countdown as the station opens: 30 seconds, frozen until the menu
// starts it; in the event or tournament operation mode 99, hidden, never
// counting, so that only the visit limit ends the station.
void PrepareStationCountdown(MenuFrame *frame);

// This holds only the position and the progress of the menu's selection. It owns no layers or
// textures, which is why it overrides neither Draw nor Release.
class CStationMenuCursor : public CMenuComponentBase {
 public:
  explicit CStationMenuCursor(bool policyBreakOffered) : offered_(policyBreakOffered) {}
  bool Create(int32_t priority) override;
  bool Update() override;
  void SetEntry(int32_t entry);
  void Move(int32_t direction);
  void StartIn();
  void StartOut();
  // This is current_, not target_: while a move is under way the two can differ, and a caller who
  // needs the final entry should wait for IsSettled.
  int32_t GetEntry() const { return current_; }
  bool IsSettled() const { return settled_; }
  bool IsOutDone() const { return outDone_; }

 private:
  void StateFuncIdle() {}
  void StateFuncMove();
  void StateFuncIn();
  void StateFuncOut();

  CStateFuncHolder<CStationMenuCursor> states_;
  int32_t current_ = 0, target_ = 0;
  bool settled_ = true, outDone_ = false;
  // Given once by the constructor and without a setter, so a change in what is offered needs a new
  // cursor.
  bool offered_;
  int32_t direction_ = 0;
};

class CStationBalanceWindow : public CMenuComponentBase {
 public:
  // In a destructor the call goes to this class's own Release, which is why each component with
  // resources declares such a destructor. An explicit Release may have come earlier, so Release
  // has to bear being called twice.
  ~CStationBalanceWindow() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Reset() override;
  void Refresh();
  void StartIn();
  void StartOut();
  bool IsOutDone() const { return outDone_; }
  // The layer still belongs to layers_, and the pointer is good only until the set is released.
  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }

 private:
  // The empty function gives the state holder something valid to step while nothing is playing.
  void StateFuncIdle() {}
  void StateFuncIn();
  void StateFuncOut();

  CStateFuncHolder<CStationBalanceWindow> states_;
  GraphicUtility::CLayerSet layers_;
  CULNumberTexture packets_, blocks_;
  bool outDone_ = false;
};

class CStationMenu : public CMenuComponentBase {
 public:
  explicit CStationMenu(bool policyBreakOffered) : offered_(policyBreakOffered) {}
  ~CStationMenu() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Reset() override;
  void SetVisible(bool visible) override;
  // The top frame is kept as a plain pointer in topFrame_, so its owner has to keep it alive while
  // the menu runs.
  void Start(MenuFrame *frame, TL2D::CLayer *topFrame);
  bool IsDone() const { return done_; }
  // While the cursor exists its entry is the answer, and once it is gone result_ takes over. The
  // call thus works before Create, when it gives 0, and after the cursor is freed.
  int32_t GetResult() const { return cursor_ ? cursor_->GetEntry() : result_; }
  void RefreshBalance();
  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }
  // Null while there is no balance window, so callers test it before use.
  const CStationBalanceWindow *GetBalance() const { return balance_.get(); }
  // True only in the main state, so opening, moving, deciding and closing all count as not
  // choosing.
  bool IsChoosing() const { return states_.IsState(&CStationMenu::StateFuncMain); }

 private:
  void StateFuncIdle() {}
  void StateFuncIn();
  void StateFuncMain();
  void StateFuncMoved();
  void StateFuncDecide();
  void StateFuncOut();
  void StateFuncClose();
  void Highlight();
  void RunTicker();
  CULComposition *EntryComposition(int32_t entry);

  CStateFuncHolder<CStationMenu> states_;
  GraphicUtility::CLayerSet layers_;
  std::unique_ptr<CStationMenuCursor> cursor_;
  std::unique_ptr<CStationBalanceWindow> balance_;
  bool done_ = false;
  // There are three slots whatever offered_ says, and a slot that was not filled is null.
  std::unique_ptr<CULComposition> entries_[3];
  int32_t result_ = 0;
  StationMenuTimer timer_;
  TL2D::CLayer *topFrame_ = nullptr;
  bool offered_;
  std::unique_ptr<CULKazariFont> ticker_[2];
  int32_t tickerCounter_ = 0;
};

// The owner drives this window: it calls Open, waits for IsChoosing, moves the highlight with
// SetCursor and ends the choice with Decide. IsFinished then tells when to read the answer, which
// is IsYesHighlighted.
class CStationMenuGachaConfirmWindow : public CMenuComponentBase {
 public:
  ~CStationMenuGachaConfirmWindow() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Open(int32_t kind, int32_t count);
  bool IsChoosing() const { return states_.IsState(&CStationMenuGachaConfirmWindow::StateFuncChoose); }
  bool SetCursor(int32_t row);
  // This does not look at the current state, so the caller tests IsChoosing first; otherwise the
  // opening would be cut off.
  void Decide() { states_.SetNextState(&CStationMenuGachaConfirmWindow::StateFuncDecide); }
  bool IsFinished() const { return ended_; }
  bool IsYesHighlighted() const { return yesHighlighted_; }
  const CULNumberTexture &GetPrice() const { return price_; }
  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }

 private:
  void StateFuncIdle() {}
  void StateFuncIn();
  void StateFuncChoose();
  void StateFuncDecide();

  CStateFuncHolder<CStationMenuGachaConfirmWindow> states_;
  GraphicUtility::CLayerSet layers_;
  CULTexture yes_, no_;
  bool ended_ = false;
  // Yes is the highlighted row of a new window until SetCursor changes it.
  bool yesHighlighted_ = true;
  CULNumberTexture price_;
};

// One generator's panel. It is prepared by Setup, which also takes the kind, rather than by an
// override of Create.
class CStationGachaSelectPanel : public CMenuComponentBase {
 public:
  ~CStationGachaSelectPanel() override { Release(); }
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Reset() override;
  bool Setup(int32_t kind, int32_t priority);
  int32_t GetPrice() const { return price_; }
  void SetDrawCount(int32_t count, bool instant);
  // This and StartOut only ask for the state; the movement itself is carried out while Update is
  // being called.
  void StartIn() { states_.SetNextState(&CStationGachaSelectPanel::StateFuncIn); }
  void StartOut() { states_.SetNextState(&CStationGachaSelectPanel::StateFuncOut); }
  TL2D::CLayer *GetPanelLayer() const { return layers_.GetLayer(0); }

 private:
  // kDisplays is the number of displays and sizes displays_. A new display has to be put before
  // it, or its index would fall outside the array.
  enum { kTotal, kOwned, kPrice, kHeld, kAfter, kDisplays };
  void StateFuncIdle() {}
  void StateFuncIn();
  void StateFuncOut();
  void SetupDisplays();

  CStateFuncHolder<CStationGachaSelectPanel> states_;
  GraphicUtility::CLayerSet layers_;
  std::unique_ptr<CULNumberTexture> displays_[kDisplays];
  CULComposition composition_;
  // -1 stands for no generator until Setup names one.
  int32_t kind_ = -1;
  std::unique_ptr<CULKazariFont> caption_;
  int32_t price_ = 0;
  int32_t drawCount_ = 1;
};

class CStationGachaSelect : public CMenuComponentBase {
 public:
  CStationGachaSelect();
  ~CStationGachaSelect() override { Release(); }
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Reset() override;
  bool Setup(TL2D::CLayer *topFrame, int32_t priority);
  void Start(MenuFrame *frame);
  bool IsFinished() const { return finished_; }
  // This and GetDrawCount are what the card machine needs through SetGenerator and SetDrawCount
  // before its Start.
  int32_t GetSelectedGenerator() const;
  int32_t GetDrawCount() const { return drawCount_; }
  void UpdateDefaultCount(int32_t index, bool instant);
  // A reference into the select itself, good only as long as the select lives. Copy the list to
  // keep it longer.
  const std::vector<int32_t> &GetList() const { return list_; }
  int32_t GetCursor() const { return cursor_; }
  // These three tests name single states, so all of them are false while the select opens, cancels
  // or goes out.
  bool IsSelecting() const { return states_.IsState(&CStationGachaSelect::StateFuncSelect); }
  bool IsConfirming() const { return states_.IsState(&CStationGachaSelect::StateFuncConfirm); }
  bool IsShowingNoPackets() const { return states_.IsState(&CStationGachaSelect::StateFuncNoPackets); }
  const CStationMenuGachaConfirmWindow *GetConfirm() const { return confirm_.get(); }

 private:
  void StateFuncIdle() {}
  void StateFuncIn();
  void StateFuncSelect();
  void StateFuncNoPackets();
  void StateFuncConfirm();
  void StateFuncCancel();
  void StateFuncOut();
  void Choose();
  void Pay();
  void ShowRefusal();
  void GoOut();
  void MoveCursor(int32_t delta);
  void StepCount(int32_t delta);
  void ShowCount();
  void Scroll();
  int32_t PriceUnderCursor() const;

  CStateFuncHolder<CStationGachaSelect> states_;
  GraphicUtility::CLayerSet layers_;
  bool finished_ = false;
  StationMenuTimer timer_;
  std::unique_ptr<CULNumberTexture> countDisplay_;
  // The panels are held by pointer, so growing the vector moves only pointers and a panel keeps
  // its address.
  std::vector<std::unique_ptr<CStationGachaSelectPanel>> panels_;
  std::unique_ptr<CStationMenuGachaConfirmWindow> confirm_;
  int32_t confirmCursor_ = 0;
  std::unique_ptr<PleaseWaitFrame::CPleaseWaitFrame> wait_;
  int32_t selectedKind_ = -1;
  int32_t purchaseState_ = 0;
  std::vector<int32_t> list_;
  int32_t cursor_ = 0;
  float scroll_ = 1.0f;
  int32_t originX_ = 0, originY_ = 0;
  std::vector<int32_t> counts_;
  int32_t drawCount_ = 0;
  TL2D::CLayer *topFrame_ = nullptr;
  // Unlike the other numbers here this has no initial value, so the constructor has to set it
  // before anything reads it.
  int32_t maxDraws_;
};

// The row of bought cards on the machine: one "new_card" frame per card,
// the selected one in front, the card's text and whether it is new.
class CStationGachaUnlockItem : public CMenuComponentBase {
 public:
  static constexpr int32_t kCapacity = 31;
  ~CStationGachaUnlockItem() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Reset() override;
  // The machine adds its cards in Start but attaches its layer only in its first state. AddCard
  // therefore runs while layer_ is still null, and the row has to accept that order.
  void Attach(TL2D::CLayer *layer);
  void AddCard(int32_t card, bool isNew);
  // The machine passes an index already held between 0 and the last card.
  void SetSelected(int32_t index);
  int32_t GetSelectedIndex() const { return selected_; }
  // The cast to a signed type matters to callers that subtract: for an empty row GetCount() - 1 is
  // -1 and not a huge number, so the machine's knob test finds no next card.
  int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }
  int32_t GetCardId(int32_t index) const;
  bool IsSelectedNew() const;
  // Only the opening and the gathering are requested from outside; the row moves on to scrolling
  // and fading by itself.
  void ShowList() { states_.SetNextState(&CStationGachaUnlockItem::StateFuncListIn); }
  void CloseList() { states_.SetNextState(&CStationGachaUnlockItem::StateFuncListGather); }
  bool IsListShown() const;
  const char *GetTextImage() const { return textImage_.GetTextureName(); }

 private:
  struct Entry {
    int32_t card = 4001;
    bool isNew = false;
    int32_t offset = 0;
    float alpha = 1.0f, brightness = 1.0f;
    // A plain pointer, so dropping an entry from the vector frees no layer. DestroyEntries is
    // there to clear both.
    TL2D::CLayer *layer = nullptr;
  };
  void StateFuncIdle() {}
  void StateFuncListIn();
  void StateFuncListScroll();
  void StateFuncListGather();
  void StateFuncListFade();
  int32_t RowPackage() const;
  void RebuildEntries();
  void ShowSelectedCard();
  void PlaceRow(float rise, bool slideIn);
  void DestroyEntries();

  CStateFuncHolder<CStationGachaUnlockItem> states_;
  TL2D::CLayer *layer_ = nullptr;
  CULTexture picture_, badge_, textImage_;
  CULKazariFont message_;
  int32_t selected_ = 0;
  // A float, where selected_ is a whole index, so the row can stand between two cards while it
  // scrolls.
  float rowPosition_ = 0;
  std::vector<Entry> entries_;
};

// The calls go in this order: Create, then SetGenerator and SetDrawCount, then Start, then Update
// each frame until IsFinished. Reset returns it to idle, and a new run begins with another Start.
class CStationGacha : public CMenuComponentBase {
 public:
  ~CStationGacha() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Reset() override;
  void SetGenerator(int32_t kind) { kind_ = kind; }
  void SetDrawCount(int32_t count) { drawCount_ = count; }
  void Start(MenuFrame *frame);
  bool IsFinished() const { return finished_; }
  // The null test lets this be asked before Create and after Release, where it is false. One card
  // is false as well, and two are true.
  bool HasSeveralCards() const { return row_ && row_->GetCount() > 1; }
  const CStationGachaUnlockItem *GetRow() const { return row_.get(); }
  // Null until the first frame of the opening state and again after Release, even though the layer
  // already exists once Start has run.
  TL2D::CLayer *GetMachine() const { return machine_; }
  bool IsBrowsing() const { return states_.IsState(&CStationGacha::StateFuncBrowse); }
  bool IsDrawing() const { return states_.IsState(&CStationGacha::StateFuncDraw); }

 private:
  void StateFuncIdle() {}
  void StateFuncMachineIn();
  void StateFuncWaitKnob();
  void StateFuncDraw();
  void StateFuncBrowse();
  void StateFuncToEnd();
  void StateFuncEnd();
  void BuildCardList();
  void ReleasePackages();
  void IdleLights();
  void DrawLights();
  void ShowNewCardLights(float brightness);
  void CardLights();

  CStateFuncHolder<CStationGacha> states_;
  GraphicUtility::CLayerSet layers_;
  int32_t kind_ = -1;
  int32_t drawCount_ = 1;
  TL2D::CLayer *machine_ = nullptr, *top_ = nullptr;
  std::unique_ptr<CStationGachaUnlockItem> row_;
  bool finished_ = false;
  // Set anew on each entry to the browse state. Zero means nothing was lent, and leaving the row
  // then does not touch the countdown.
  int32_t lent_ = 0;
  std::unique_ptr<PleaseWaitFrame::CPleaseWaitFrame> wait_;
  StationMenuTimer timer_;
};

// One panel of the policy break select's carousel: an entry with its
// jacket, title, artist, period and its gauges now and after the break,
// marked when broken or without held power; or the cancel panel.
class CStationPolicyBreakPanel {
 public:
  ~CStationPolicyBreakPanel() { Release(); }
  bool Setup(const StationPolicyBreakPanelKey &key);
  void Release();
  void Update(float pulse);
  // The panel's layers, gauges and texts all drawn inside the rectangle.
  void Draw(const TL2D::IntRect &clip);
  void Restart();
  void StartOut();
  void Park();
  void Place(int32_t x, int32_t y);
  int32_t GetKind() const { return key_.kind; }
  int32_t GetEntry() const { return key_.entry; }
  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }
  // The mark is the second layer, which not every panel has. Callers have to expect null.
  TL2D::CLayer *GetMark() const { return layers_.GetCount() > 1 ? layers_.GetLayer(1) : nullptr; }
  // A panel without a title object still answers with a valid string, so callers need no null
  // test; GetPeriod does the same.
  const char *GetTitle() const { return title_ ? title_->GetText() : ""; }
  const char *GetPeriod() const { return period_ ? period_->GetText() : ""; }

 private:
  void SetupEntry(TL2D::CLayer *panel);

  // Until Setup the panel passes for a cancel panel with no entry, so GetKind and GetEntry can be
  // read at any time.
  StationPolicyBreakPanelKey key_ = {kPolicyBreakCancel, -1, -1};
  GraphicUtility::CLayerSet layers_;
  CULTexture logo_;
  CULAutoSetTexture jacket_;
  std::unique_ptr<CULKazariFont> title_, artist_, period_;
  CULGaugeComposition now_, add_;
};

// The policy break select: the carousel of open policy break entries and
// the cancel panel, the selected entry's power figures, the yes/no
// confirmation and the save of all held power on the chosen entry. Only
// a save that raised the entry's power gives a result; a refused or
// failed one is told and keeps the held power.
class CStationPolicyBreakSelect : public CMenuComponentBase {
 public:
  ~CStationPolicyBreakSelect() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Reset() override;
  void Start(MenuFrame *frame);
  bool IsDone() const { return done_; }
  bool GetResult(int32_t *entry, int32_t *before, int32_t *after) const;
  int32_t GetPanelCount() const { return static_cast<int32_t>(panels_.size()); }
  const CStationPolicyBreakPanel *GetPanel(int32_t index) const;
  int32_t GetSelected() const { return selected_; }
  int32_t GetChoice() const { return choice_; }
  bool IsSelecting() const { return states_.IsState(&CStationPolicyBreakSelect::StateFuncSelect); }
  bool IsConfirming() const { return states_.IsState(&CStationPolicyBreakSelect::StateFuncConfirm); }
  bool IsRequesting() const { return states_.IsState(&CStationPolicyBreakSelect::StateFuncRequest); }
  // No flag is kept for this: the power layer in use is compared by address with the set's maximum
  // layer, so powerLayer_ has to point at one of the layers in layers_.
  bool IsShowingMaxPower() const { return powerLayer_ == layers_.GetLayer(kMaxPowerLayer); }
  const CULNumberTexture &GetHeldFigure() const { return figures_[0]; }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }

 private:
  // These are indices into layers_, so their order has to match the order in which the layers are
  // defined at creation. Changing one without the other would address the wrong layer.
  enum { kBarLayer, kTotalLayer, kFrameLayer, kPositionLayer, kConfirmLayer, kBackLayer, kPowerLayer, kMaxPowerLayer };
  void StateFuncIdle() {}
  void StateFuncIn();
  void StateFuncSelect();
  void StateFuncDecide();
  void StateFuncConfirmIn();
  void StateFuncConfirm();
  void StateFuncRequest();
  void StateFuncFinish();
  void BuildPanels();
  void SetupFigures();
  void Select(int32_t index, int32_t speed, int32_t offset);
  void LayOut();
  void ShowFigures();
  void PollSave();
  void ShowRefusal();
  StationPolicyBreakFigures SelectedFigures() const;

  CStateFuncHolder<CStationPolicyBreakSelect> states_;
  GraphicUtility::CLayerSet layers_;
  CULNumberTexture figures_[3];
  CULTexture logo_, message_;
  CULComposition total_, power_;
  TL2D::CLayer *powerLayer_ = nullptr;
  StationMenuTimer timer_;
  std::unique_ptr<PleaseWaitFrame::CPleaseWaitFrame> wait_;
  bool done_ = false;
  // -1 means that no entry has been raised yet, which keeps the zero powers beside it from passing
  // for a result.
  int32_t resultEntry_ = -1, powerBefore_ = 0, powerAfter_ = 0;
  int32_t entryCount_ = 0;
  int32_t selected_ = 0, speed_ = 0, offset_ = 0;
  int32_t shown_[3] = {-1, -1, -1};
  int32_t choice_ = 0;
  std::vector<std::unique_ptr<CStationPolicyBreakPanel>> panels_;
};

// The policy break after a save that raised an entry's power: the gauge
// fills from the power before to the power after, the navigator breaks at
// a third and at two thirds of the target, and a reached target ends on
// the unlocked music's jacket and preview; the LEDs glow amber with the
// music's beat.
class CStationPolicyBreak : public CMenuComponentBase {
 public:
  // This sizes nests_, so a layer index used there has to stay below 15.
  static constexpr int32_t kLayers = 15;
  ~CStationPolicyBreak() override { Release(); }
  // The entry and its two powers come from outside, in the form the select's GetResult hands them
  // out.
  void Setup(int32_t entry, int32_t before, int32_t after);
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Reset() override;
  void Start(MenuFrame *frame);
  bool IsDone() const { return done_; }
  int32_t GetCurrent() const { return current_; }
  int32_t GetAfter() const { return after_; }
  int32_t GetTarget() const { return target_; }
  int32_t GetBreakCount() const { return breaks_; }
  int32_t GetFillSpeed() const { return speed_; }
  bool IsFilling() const { return states_.IsState(&CStationPolicyBreak::StateFuncFill); }
  bool IsInLast() const { return states_.IsState(&CStationPolicyBreak::StateFuncLast); }
  bool IsInMiddle() const { return states_.IsState(&CStationPolicyBreak::StateFuncMiddle); }
  bool HasPlayedPreview() const { return previewPlayed_; }
  const char *GetNavigatorLabel() const { return navigatorLabel_; }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }

 private:
  void StateFuncIdle() {}
  void StateFuncWait();
  void StateFuncReady();
  void StateFuncBreakStart();
  void StateFuncFill();
  void StateFuncMiddle();
  void StateFuncLast();
  void StateFuncEnd();
  void ShowGauge();
  void BreakStage(int32_t stage);
  void SetNavigator(const char *label);
  void LastSoundCues(int32_t frame);
  void FadeOutMusic();
  void SetBeatLight(float x);
  void HideAll();

  CStateFuncHolder<CStationPolicyBreak> states_;
  GraphicUtility::CLayerSet layers_;
  CULComposition nests_[kLayers];
  CULAutoSetTexture jacket_;
  StationMenuTimer timer_;
  int32_t item_ = 0, music_ = -1;
  // The target starts at 1, so it is a valid divisor even before Setup.
  int32_t current_ = 0, after_ = 0, target_ = 1;
  int32_t speed_ = 1, breaks_ = 0;
  bool done_ = false, previewPlayed_ = false;
  // Only the pointer is kept, so a label given to SetNavigator has to outlive its use, as a string
  // literal does.
  const char *navigatorLabel_ = "";
  // No beat has the number -1, so the first beat of the music always differs from it.
  int32_t beat_ = -1;
  float beatLevel_ = 1.0f;
};

// A small window of one bought item: its jacket and either a two-digit
// count or a fixed message.
class CStationStoreUnlockItem : public CMenuComponentBase {
 public:
  ~CStationStoreUnlockItem() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Reset() override;
  bool IsListShown() const;
  // A null jacket shows the placeholder jacket; counts above 99 show 99.
  void Show(const char *jacket, bool withCount, int32_t count);
  const char *GetJacket() const { return jacket_.GetTextureName(); }
  const CULNumberTexture &GetCount() const { return count_; }
  // This and IsMessageShown read the visibility of the parts themselves, so there is no separate
  // flag that could fall out of step with the picture.
  bool IsCountShown() const { return text_.IsVisible(); }
  bool IsMessageShown() const { return message_.IsVisible(); }

 private:
  // A plain pointer, where the other windows use a layer set, so destroying the members would not
  // free the layer. That is left to Release, which the destructor calls.
  TL2D::CLayer *layer_ = nullptr;
  CULTexture jacket_, message_;
  CULComposition text_;
  CULNumberTexture count_;
};

}  // namespace station

#endif
