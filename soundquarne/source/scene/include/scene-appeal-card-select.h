// The my room's appeal-card select: the player's card beside a grid of the
// owned appeal cards, 15 a page, each with a balloon of one of its eight
// messages; the knobs move the cursor, BT-A..D and keys 3/9 pick the
// message, key 0 marks a favourite, an FX button opens the narrow-down
// (folders of the list) and START confirms the card into the profile and
// the recently used list. Main thread only.
#ifndef SCENE_APPEAL_CARD_SELECT_H
#define SCENE_APPEAL_CARD_SELECT_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "scene-appeal-cards.h"
#include "tl2d-layer-set.h"
#include "tl2d-values.h"
#include "ui-fontset.h"
#include "ui-kazari-font.h"
#include "ui-ul-number.h"

class CCardEntryWork;

// The plates of the two wheels: the current folder, nine folders around
// it, the current sub-folder and nine sub-folders around that.
constexpr int32_t kNarrowDownWheelPlates = 9;
constexpr int32_t kNarrowDownPlates = 2 * (kNarrowDownWheelPlates + 1);

namespace AppealCardSelectComponent {

// One name plate of a wheel: type 1 is the plate under the cursor.
class CAppealCardNarrowDownFolder : public CMenuComponentBase {
 public:
  ~CAppealCardNarrowDownFolder() override { Release(); }
  using CMenuComponentBase::Create;
  bool Create(int32_t type, int32_t priority);
  void Release() override;
  bool Update() override;
  void Draw() override;
  void SetVisible(bool visible) override;
  void SetPosition(float x, float y) override;
  void SetX(float x) override;
  void SetY(float y) override;

  // Nothing unless forced or the kind or sub-folder (-1 for a folder) is
  // another than the one shown.
  void SetNarrowDownPlate(int32_t count, const char *name, int32_t kind, int32_t subFolder, int32_t subFolders,
                          bool highlight, bool force);
  // The plate is clipped to the wheel's anchor.
  void PlaceNarrowDownPlate(const TL2D::IntRect &anchor);
  void ShowNarrowDownPlate();
  void HideNarrowDownPlate();
  void RestartNarrowDownLoop();
  bool IsNarrowDownPlateHidden() const { return states_.IsState(&CAppealCardNarrowDownFolder::StateFuncHidden); }
  void GetPlateSize(int32_t *width, int32_t *height) const;

  int32_t GetPlateType() const { return type_; }
  int32_t GetShownKind() const { return shownKind_; }
  int32_t GetShownSubFolder() const { return shownSubFolder_; }
  const char *GetPlateNameText() const { return name_.GetText(); }
  TL2D::CLayer *GetLayer() const { return layer_.GetLayer(0); }

 private:
  void StateFuncHidden() {}
  void StateFuncComingIn();
  void StateFuncShown() {}
  void StateFuncGoingOut();

  CStateFuncHolder<CAppealCardNarrowDownFolder> states_;
  GraphicUtility::CLayerSet layer_;
  int32_t type_ = -1;
  CULNumberTexture count_;
  CULKazariFontMcOff name_;
  int32_t shownKind_ = -1, shownSubFolder_ = -1;
};

// The folder wheels: closed, the folder column (level 1) or the
// sub-folder column of the current folder (level 2).
class CAppealCardNarrowDownSelect : public CMenuComponentBase {
 public:
  ~CAppealCardNarrowDownSelect() override { Release(); }
  // The folders around the sub-folder `filter`, resting closed.
  bool Create(int32_t filter) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  void SetVisible(bool visible) override;

  void PlayNarrowDownLabel(const char *label);
  void SetPageDisplay(int32_t pageCount, int32_t currentPage);
  bool NarrowDownEnter();
  void NarrowDownExit(bool closeAll);
  bool NarrowDownScroll(int32_t step);
  bool CanEnterFolder() const;
  int32_t GetCurrentSubFolderId() const;
  bool IsNarrowDownSettled() const { return states_.IsState(&CAppealCardNarrowDownSelect::StateFuncSettled); }
  bool IsNarrowDownClosed() const { return states_.IsState(&CAppealCardNarrowDownSelect::StateFuncClosed); }
  bool IsOnSubFolderLevel() const { return level_ == 2; }
  bool IsOnFolderLevel() const { return level_ == 1; }

  const std::vector<AppealCardFolder> &GetFolders() const { return folders_; }
  int32_t GetCurrentFolder() const { return folder_; }
  const char *GetFolderNameText() const { return folderName_.GetText(); }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }
  // 0 the current folder, 1..9 the folder wheel from the top, 10 the
  // current sub-folder, 11..19 the sub-folder wheel.
  const CAppealCardNarrowDownFolder &GetPlate(int32_t index) const { return plates_[index]; }

 private:
  void CreatePlates();
  void LayoutNarrowDown(bool force);
  void LayoutWheel(int32_t first, const TL2D::IntRect &anchor, float offset, bool subWheel, bool force);
  void ShowWheel(int32_t first, bool show);
  void PlayAnimSet(int32_t set);
  bool IsAnimSetFinished(int32_t set) const;
  void UpdateTitle();
  float *LevelOffset() { return level_ == 2 ? &subOffset_ : &folderOffset_; }

  void StateFuncClosed() {}
  void StateFuncSettled() {}
  void StateFuncEntering();
  void StateFuncScrolling();
  void StateFuncLeaving();

  CStateFuncHolder<CAppealCardNarrowDownSelect> states_;
  GraphicUtility::CLayerSet layers_;
  CULKazariFontMcOff folderName_;
  CAppealCardNarrowDownFolder plates_[kNarrowDownPlates];
  TL2D::IntRect folderAnchor_{}, subAnchor_{};
  std::vector<AppealCardFolder> folders_;
  int32_t folder_ = 0;
  float folderOffset_ = 0, subOffset_ = 0;
  int32_t level_ = 0, target_ = 0;
};

}  // namespace AppealCardSelectComponent

// The player's card as the select opens it.
struct AppealPlayerCard {
  std::string name;  // empty for a guest
  std::string shop, region;
  int32_t appealCard = kNoAppealCard;
  int32_t liveEnergy = 0, blocks = 0, packetBooster = 0, blockBooster = 0;
  int32_t rating = 0, ratingStars = 0, ratingClass = 0;
};
AppealPlayerCard ReadAppealPlayerCard();
// The region and the shop, each escaped, a blank between.
std::string FormatAppealLocationLine(const AppealPlayerCard &card);

class CAppealCardSelect {
 public:
  CAppealCardSelect() { list_.reserve(kAppealCardListReserve); }
  virtual ~CAppealCardSelect() { Release(); }
  bool Create(CCardEntryWork *work);
  void Release();
  void Start();
  bool IsDone() const { return states_.IsState(&CAppealCardSelect::StateFuncIdle); }
  void Update();
  void Draw();

  bool IsSelecting() const { return states_.IsState(&CAppealCardSelect::StateFuncCardSelect); }
  bool IsInFolderSelect() const { return states_.IsState(&CAppealCardSelect::StateFuncFolderSelect); }
  const std::vector<const AppealCardInfo *> &GetCardList() const { return list_; }
  int32_t GetCursor() const { return cursor_; }
  float GetScroll() const { return scroll_; }
  int32_t GetFilter() const { return filter_; }
  int32_t GetPlayerCard() const { return playerCard_; }
  int32_t GetCardFade() const { return GetAppealCardFade(framesSincePage_); }
  int32_t GetMessageRow() const { return messageRow_; }
  int32_t GetMessageColumn() const { return messageColumn_; }
  const char *GetSlotMessage(int32_t slot) const { return messages_[slot].GetText(); }
  const char *GetLocationText() const { return location_.GetText(); }
  const char *GetPlayerTitleText() const { return playerTitle_.IsVisible() ? playerTitle_.GetText() : nullptr; }
  const char *GetFestivalText() const { return festival_.IsVisible() ? festival_.GetText() : nullptr; }
  const char *GetRatingText(int32_t part) const { return ratingTexts_[part].GetText(); }
  const AppealCardSelectComponent::CAppealCardNarrowDownSelect &GetNarrowDown() const { return narrowDown_; }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }

 private:
  void SetupPlayerCard();
  void BuildCardList();
  int32_t CurrentCard() const;
  void MoveCardCursor(int32_t direction, int32_t amount);
  void SetMessage(int32_t row, int32_t column);
  void Smooth();
  void BindSlotTexts();
  void ShowBigCard(int32_t id);
  void DrawCardGrid();
  void DrawSelectionFrame();
  void MoveCursorByKnobs();
  void PickMessage();
  void SetGuideForList();
  void CloseFolders();
  void SetupCardLines();
  void ShowCardSprites();
  void DrawPlayerCard();
  void RefreshCardLines();

  void StateFuncIdle() {}
  void StateFuncCardOpen();
  void StateFuncCardSelect();
  void StateFuncFolderSelect();
  void StateFuncFolderClose();
  void StateFuncCardDecide();

  CCardEntryWork *work_ = nullptr;
  CStateFuncHolder<CAppealCardSelect> states_;
  GraphicUtility::CLayerSet layers_;
  FontSetHandle *messageFont_ = nullptr;
  CULKazariFontMcOff messages_[kAppealCardsPerPage];
  CULKazariFontMcOff title_, illustrator_;
  AppealPlayerCard card_;
  CULKazariFontMcOff location_, playerTitle_, festival_, ratingTexts_[2];
  std::unique_ptr<FontSetHandle> ratingFont_;
  AppealCardSelectComponent::CAppealCardNarrowDownSelect narrowDown_;
  std::vector<const AppealCardInfo *> list_;
  int32_t layerMode_ = 0;
  int32_t playerCard_ = kNoAppealCard;
  int32_t cursor_ = -1;
  float scroll_ = -1.0f;
  int32_t messageRow_ = 0, messageColumn_ = 0, messageFade_ = 0;
  int32_t framesSincePage_ = 0;
  bool firstDraw_ = true;
  bool fxDownHere_ = false;
  int32_t filter_ = kAppealFilterAll;
};

// The select's packages; true when all are loaded.
bool PreloadAppealCardSelectPackages();

#endif
