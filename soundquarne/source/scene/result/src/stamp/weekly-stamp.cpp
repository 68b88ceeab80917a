// The weekly stamp window: the sheet with its dates and bonuses, the stamp
// of this week's square and of the goal, the outro that releases the
// square's amounts, and the rewards.
#include <algorithm>
#include <cstdio>

#include "device-buttons.h"
#include "device-input.h"
#include "gamehelper-crews.h"
#include "result-weekly-stamp.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "total/total-common.h"
#include "ui-kazari-font.h"

namespace {

constexpr int32_t kWeeklyPackage = 89, kWeeklySheetLayer = 1;
constexpr int32_t kWeeklyOnSound = 126;
constexpr int32_t kWeeklyWaitFrames = 600;
// Six days of 86400 seconds: with the starting day included, the range covers seven days.
constexpr time_t kWeeklyRangeSeconds = 518400;
// Layer 0 holds the reward pop-up. The second entry names no movie; SetupSheet fills that place
// with the sheet through CreateLayerAt.
const GraphicUtility::LayerDefinition kWeeklyLayout[2] = {{kWeeklyPackage, "stamp_get", 1, 1, false},
                                                          {-1, "", 1, 1, false}};
const float kWeeklyWhite[4] = {1, 1, 1, 1};

// A clip of the sheet that goes to a label; true when it is there (or
// missing, so that nothing waits on it).
bool WeeklyClipAt(TL2D::CLayerBase *sheet, const std::string &path, const char *label) {
  TL2D::CMovieClip *clip = sheet ? TL2D::CreateMovieClip(sheet, path.c_str()) : nullptr;
  // A clip that lacks the label also counts as arrived, since waiting for it would hold the stamp
  // state forever.
  return !clip || clip->GetLabelFrame(label) < 0 || GraphicUtility::IsClipPastLabel(clip, label, 0);
}

void WeeklyClipToLabel(TL2D::CLayerBase *sheet, const std::string &path, const char *label) {
  if (TL2D::CMovieClip *clip = sheet ? TL2D::CreateMovieClip(sheet, path.c_str()) : nullptr)
    clip->SetFrameLabel(label, false, true);
}

}  // namespace

// Adding seconds and then converting lets localtime_r handle the change of month: a start on 28
// January gives 3 February as the end. Both dates are in the machine's local time zone.
std::string WeeklyDateText(time_t start) {
  time_t end = start + kWeeklyRangeSeconds;
  struct tm from = {}, to = {};
  localtime_r(&start, &from);
  localtime_r(&end, &to);
  char text[64];
  // tm_mon counts from 0, hence the + 1. The wording is itself the format string, so any change to
  // it must keep four integer fields in this order.
  std::snprintf(text, sizeof text, GraphicUtility::JapaneseText(u"%2d月%2d日 ～ %2d月%2d日"), from.tm_mon + 1,
                from.tm_mday, to.tm_mon + 1, to.tm_mday);
  return text;
}

const char *WeeklyBackgroundMovie(int32_t background) { return background == 1 ? "bg_hanabi" : "bg_white"; }

using Weekly = CTotalResultWeeklyStampBonusComponent;

CTotalResultWeeklyStampBonusComponent::~CTotalResultWeeklyStampBonusComponent() { Release(); }

bool CTotalResultWeeklyStampBonusComponent::CreateWithWindow(int32_t priority, CMusicUnlockWindow *unlockWindow) {
  CreateStampWindow(priority, unlockWindow, &kStampSheetTexts);
  // The date texts are kept in a list of their own that CreateStampWindow does not touch, so they
  // are deleted here when the window is created again.
  for (CULKazariFont *text : dateTexts_) delete text;
  dateTexts_.clear();
  title_ = AddText();
  explanation_ = AddText();
  rewardText_ = AddText();
  rewardText_->SetPriority(1);
  rewardText_->SetVisible(false);
  states_.Init(this, &Weekly::StateFuncIdle);
  return true;
}

// Two lists own texts: ReleaseStampWindow empties texts_, and the loop below does the same for
// dateTexts_. A text added to neither list would leak.
void CTotalResultWeeklyStampBonusComponent::Release() {
  ReleaseStampWindow();
  title_ = explanation_ = rewardText_ = nullptr;
  for (CULKazariFont *text : dateTexts_) delete text;
  dateTexts_.clear();
  layers_.Release();
}

void CTotalResultWeeklyStampBonusComponent::Reset() {
  layers_.Release();
  // Both lists survive a reset, so the texts of both have to let go of the released layers.
  for (CULKazariFont *text : texts_) text->SetLayer(nullptr);
  for (CULKazariFont *text : dateTexts_) text->SetLayer(nullptr);
  advanceRequested_ = false;
}

bool CTotalResultWeeklyStampBonusComponent::Update() {
  states_.Step();
  if (!IsActive()) return false;
  RefreshTexts();
  // RefreshTexts covers texts_ alone, so the date texts need their own pass here and again in
  // Draw.
  for (CULKazariFont *text : dateTexts_) text->Refresh();
  return true;
}

void CTotalResultWeeklyStampBonusComponent::Draw() {
  if (IsIdle()) return;
  DrawTexts();
  for (CULKazariFont *text : dateTexts_) text->Draw();
}

void CTotalResultWeeklyStampBonusComponent::EndShow() {
  SetActive(false);
  states_.SetNextState(&Weekly::StateFuncIdle);
}

// A negative index means the goal; index 0 gives stamp_01_usr.
std::string CTotalResultWeeklyStampBonusComponent::SquareClip(int32_t index) const {
  if (index < 0) return "stamp_goal_usr";
  char path[24];
  std::snprintf(path, sizeof path, "stamp_0%d_usr", index + 1);
  return path;
}

// A square count beyond the four slots is cut to them.
bool CTotalResultWeeklyStampBonusComponent::SetupSheet(int32_t squares, int32_t stampedMask, const char *title,
                                                       const char *explanation, int32_t addMask, const char *image1,
                                                       const char *image2, int32_t background, char goalKind,
                                                       int32_t goalId) {
  // Refuses while a show is running, because the layers in use would be replaced, and before
  // creation, when the texts do not exist yet. SetSquare relies on the count, masks and layers set
  // here, so it has to be called afterwards.
  if (!IsIdle() || !title_) return false;
  squareCount_ = std::clamp(squares, 0, (int32_t)kWeeklySquares);
  int32_t full = (1 << squareCount_) - 1;
  stampedMask_ = std::clamp(stampedMask, 0, full);
  for (int32_t i = 0; i < kWeeklySquares; ++i) squares_[i] = WeeklySquareSlot(), dateMovies_[i].clear();
  for (std::string &label : bonusLabels_) label.clear();
  layers_.Release();
  if (!layers_.Create(kWeeklyLayout, 2, GetPriority())) return false;
  layers_.StopAll();
  // The first layer carries the reward text, which becomes visible when a reward pop-up opens.
  rewardText_->SetLayer(layers_.GetLayer(0));
  rewardText_->SetPlaceholderPath("font_usr");
  TL2D::CLayer *sheet = layers_.CreateLayerAt(kWeeklySheetLayer, kWeeklyPackage, "stamp_weekly", 1, 1, false);
  if (sheet) {
    sheet->Play(false);
    sheet->SetPosition(0, 0);
  }
  if (image1 && image1[0]) GraphicUtility::SetMovieClipTexture(sheet, "bonus01_usr", image1);
  if (image2 && image2[0]) GraphicUtility::SetMovieClipTexture(sheet, "bonus02_usr", image2);
  title_->SetLayer(sheet);
  title_->SetPlaceholderPath("font_usr");
  title_->SetText("%s", title ? title : "");
  explanation_->SetLayer(sheet);
  explanation_->SetPlaceholderPath("explain_usr");
  explanation_->SetText("%s", explanation ? explanation : "");
  // Both texts stay hidden while the sheet is being prepared; PlayIntro shows them on its first
  // frame.
  title_->SetVisible(false);
  explanation_->SetVisible(false);
  addMask_ = addMask;
  currentSquare_ = 0;
  ShowSquareBonus(-1, 0, 0, goalId, goalKind, true);
  // Earlier stamps and this play's are joined before the comparison. With four squares, full is
  // 15: stamped 7 plus added 8 completes the sheet, while stamped 3 plus added 8 gives 11 and does
  // not.
  sheetComplete_ = ((stampedMask_ | addMask_) & full) == full;
  // The goal is pushed before the squares' rewards, so it lies deeper in the stack and its pop-up
  // comes last. Its zero amounts are replaced when SetSquare stores those of a square being
  // stamped.
  if (sheetComplete_) SetCurrentReward(0, 0, goalId, goalKind);
  backgroundMovie_ = WeeklyBackgroundMovie(background);
  GraphicUtility::AttachPackageMovieToClip(sheet, "weekly_bg_usr", kWeeklyPackage, backgroundMovie_.c_str());
  return true;
}

void CTotalResultWeeklyStampBonusComponent::AddDateText(const std::string &path, time_t start) {
  CULKazariFont *text = new CULKazariFont();
  text->Setup(0, "", 0, 0, kWeeklyWhite, false, 0, 0, 0, 0);
  text->SetText("%s", WeeklyDateText(start).c_str());
  text->SetLayer(layers_.GetLayer(kWeeklySheetLayer));
  text->SetPlaceholderPath(path.c_str());
  text->SetVisible(true);
  dateTexts_.push_back(text);
}

void CTotalResultWeeklyStampBonusComponent::SetSquare(int32_t index, int32_t packets, int32_t blocks,
                                                      int32_t rewardId, char kind, bool display,
                                                      const std::vector<time_t> &dates) {
  // Squares beyond the count are ignored, which also keeps the array accesses and shifts below in
  // range.
  if (index < 0 || index >= squareCount_) return;
  // Just the squares stamped in this play bring a reward; earlier or future ones are merely
  // displayed.
  if (addMask_ & (1 << index)) SetCurrentReward(packets, blocks, rewardId, kind);
  squares_[index] = {packets, blocks, rewardId, kind, display && rewardId >= 0};
  TL2D::CLayer *sheet = layers_.GetLayer(kWeeklySheetLayer);
  char path[32];
  std::snprintf(path, sizeof path, "stamp_closed_0%d_usr", index + 1);
  // Hiding this clip opens the square, so a slot for which SetSquare is not called keeps its
  // closed clip as the movie shows it.
  GraphicUtility::SetMovieClipVisible(sheet, path, false);
  // One or two date ranges choose the matching movie. Its text clips are reached through the place
  // it is attached to, so it is attached before AddDateText builds their paths. Any other number
  // of dates shows none.
  if (dates.size() == 1 || dates.size() == 2) {
    std::snprintf(path, sizeof path, "weekly_date_0%d_usr", index + 1);
    dateMovies_[index] = dates.size() == 1 ? "weekly_date_1" : "weekly_date_2";
    GraphicUtility::AttachPackageMovieToClip(sheet, path, kWeeklyPackage, dateMovies_[index].c_str());
    AddDateText(std::string(path) + "/date_01_usr", dates[0]);
    if (dates.size() == 2) AddDateText(std::string(path) + "/date_02_usr", dates[1]);
  }
  // An earlier stamp jumps straight to "loop", the label at which a fresh stamp comes to rest
  // after "on", so it appears without movement or sound.
  if (stampedMask_ & (1 << index)) WeeklyClipToLabel(sheet, SquareClip(index), "loop");
  ShowSquareBonus(index, packets, blocks, rewardId, kind, squares_[index].display);
}

// Only appeal cards, blocks, crews and tracks show a bonus on the sheet.
void CTotalResultWeeklyStampBonusComponent::ShowSquareBonus(int32_t index, int32_t packets, int32_t blocks,
                                                            int32_t rewardId, char kind, bool display) {
  TL2D::CLayer *sheet = layers_.GetLayer(kWeeklySheetLayer);
  std::string base = SquareClip(index) + "/bonus_usr";
  TL2D::CMovieClip *bonus = sheet ? TL2D::CreateMovieClip(sheet, base.c_str()) : nullptr;
  if (!bonus) return;
  // The goal's label is stored behind those of the squares, at index kWeeklySquares, so the array
  // needs one more entry than there are slots.
  std::string &label = bonusLabels_[index < 0 ? kWeeklySquares : index];
  bool goal = index < 0;
  auto setLabel = [&](const char *name) {
    bonus->SetFrameLabel(name, false, false);
    label = name;
  };
  base += "/";
  switch (kind) {
    case 'a':
      setLabel(packets > 0 || blocks > 0 ? "b02" : "b03");
      // Leading zeros are on, so 50 appears as 0050, and the icon is left alone when both amounts
      // are present.
      ShowStampAmounts(sheet, base, packets, blocks, true, false);
      // A card that may not be displayed, or whose texture is not available, gets the substitute
      // picture. The test for display comes first, so no texture is requested for a card that
      // stays concealed.
      if (!display || !ShowStampCard(sheet, (base + "appealcard_usr").c_str(), sequence_.GetCardTexture(rewardId)))
        GraphicUtility::SetMovieClipTexture(sheet, (base + "appealcard_usr").c_str(), "ap_hatena");
      return;
    case 'b':
      setLabel("b01");
      ShowStampAmounts(sheet, base, packets, blocks, true, false);
      return;
    case 'c': {
      int32_t crewKind = GetCrewKind(rewardId);
      if (crewKind != 1 && crewKind != 2) return;
      // The label names differ between the goal and the squares: b06 is the track on the goal but
      // the sub crew on a square. The two sets must not be merged.
      setLabel(crewKind == 1 ? (goal ? "b07" : "b09") : (goal ? "b08" : "b06"));
      std::string clip = base + (crewKind == 1 ? "crew_usr" : "subcrew_usr");
      if (!display || !ShowStampCrew(sheet, clip.c_str(), rewardId))
        GraphicUtility::SetMovieClipVisible(sheet, clip.c_str(), false);
      return;
    }
    case 'e':
      setLabel(goal ? "b06" : "b10");
      // Without display the track label is still set, but the jacket clip keeps the picture it has
      // in the movie.
      if (display) ShowStampJacket(sheet, (base + "jacket_usr").c_str(), rewardId);
      return;
    default:
      return;
  }
}

// ---- states ----

void Weekly::StateFuncIntro() {
  TL2D::CLayer *sheet = layers_.GetLayer(kWeeklySheetLayer);
  if (!sheet) return EndShow();
  if (PlayIntro(&layers_, sheet, states_.IsFirstFrame(), title_, explanation_)) states_.SetNextState(&Weekly::StateFuncStamp);
}

// The lowest square of this play's is stamped; then the goal of a
// complete sheet; then a wait of 600 frames or START.
void Weekly::StateFuncStamp() {
  TL2D::CLayer *sheet = layers_.GetLayer(kWeeklySheetLayer);
  int32_t t = states_.GetFramesInStep();
  if (states_.IsFirstFrame()) {
    // Step 2 is the default for a play that adds no stamp, which goes directly to the wait. If the
    // loop finds a square it sets step 0 instead: for addMask_ 6 that is index 1, clip
    // stamp_02_usr, and the break leaves index 2 unstamped.
    states_.SetStep(2);
    for (int32_t i = 0; i < squareCount_; ++i) {
      if (!(addMask_ & (1 << i))) continue;
      currentSquare_ = i;
      WeeklyClipToLabel(sheet, SquareClip(i), "on");
      total::Sound().PlayVoice(total::kSystemBank, kWeeklyOnSound, false);
      states_.SetStep(0);
      break;
    }
    return;
  }
  switch (states_.GetStep()) {
    case 0:
      // The goal waits for the square to come to rest, so the two stamps and their sounds do not
      // overlap. A sheet that is not complete skips step 1.
      if (WeeklyClipAt(sheet, SquareClip(currentSquare_), "loop")) states_.SetStep(sheetComplete_ ? 1 : 2);
      return;
    case 1:
      // Frame 0 of the step starts the goal's movement and later frames wait for its end. Testing
      // the label in the same frame is avoided by the else branch.
      if (t == 0) {
        WeeklyClipToLabel(sheet, SquareClip(-1), "on");
        total::Sound().PlayVoice(total::kSystemBank, kWeeklyOnSound, false);
      } else if (WeeklyClipAt(sheet, SquareClip(-1), "loop")) {
        states_.SetStep(2);
      }
      return;
    case 2:
      // START is tested as held and just in this step, so it does not shorten the stamps, but a
      // button still held from before ends the wait at once.
      if (IsButtonHeld(kInputStart) || t > kWeeklyWaitFrames) states_.SetStep(3);
      return;
    default:
      states_.SetNextState(&Weekly::StateFuncOutro);
      return;
  }
}

void Weekly::StateFuncOutro() {
  // The outro releases the square's amounts and then starts the pop-ups. If the sheet is gone, the
  // show ends here without them.
  OutroFrame frame =
      PlayOutro(layers_.GetLayer(kWeeklySheetLayer), states_.IsFirstFrame(), layers_.GetLayer(0), rewardText_);
  if (frame == kOutroNoSheet) EndShow();
  if (frame == kOutroDone) states_.SetNextState(&Weekly::StateFuncRewards);
}

void Weekly::StateFuncRewards() {
  if (PlayRewards()) states_.SetNextState(&Weekly::StateFuncIdle);
}
