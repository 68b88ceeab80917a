// The information panel for the chart under the cursor: what it shows for
// a selection (the five difficulty plates, the player's score, medal and
// grade, the unlock price and condition, the energy, rate, effector,
// illustrator and limit texts, the best scores with their holders and the
// rivals' rows), computed from the game data whenever the selection, the
// difficulty or the folder mode changes; and CMusicInfo, the widget that
// holds the selection, steps its difficulty and barrier level and runs the
// level animations on the panel's level layer. The widgets read the store
// only; nothing here saves or asks a server.
#ifndef MUSICSELECT_MUSIC_INFO_H
#define MUSICSELECT_MUSIC_INFO_H

#include <cstdint>
#include <string>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "musicselect-selection.h"
#include "tl2d-layer-set.h"
#include "tl2d-layer.h"
#include "ui-kazari-font.h"
#include "ui-ul-control.h"
#include "ui-ul-number.h"
#include "ui-ul-texture.h"

constexpr int32_t kMusicInfoSlots = 5;

struct MusicInfoSlot {
  int32_t difficulty = -1;  // -1: an empty slot
  bool exists = false;
  bool selectable = false;
  bool hasRecord = false;
  bool isNew = false;
  bool limited = false;
  bool locked = false;
  int32_t level = 0;        // the level number, 0 when not selectable
  int32_t displayKind = 0;  // which name and plate the difficulty shows
  const char *plate = "";   // "diff_base": "sel_nov_i_eab" ...
  // An event folder's chart the player has not reached shows this in
  // place of its jacket; null for the jacket itself.
  const char *unexploredJacket = nullptr;
};

// What a jacket picture shows for a slot: the chart's jacket, music 0's
// for a plate that cannot be chosen, or the unexplored texture.
struct MusicInfoJacket {
  int32_t music = 0, difficulty = 0;
  const char *texture = nullptr;
};
MusicInfoJacket GetSlotJacket(const MusicInfoSlot &slot, int32_t music_id);

// A best score's or a ranking row's score, holder and medal.
struct MusicInfoHolder {
  uint32_t score = 0;
  std::string name;
  int32_t medal = 0;
};
constexpr int32_t kMusicInfoRankingRows = 4;
// A holder's name shows its first eight letters, one sprite each.
constexpr int32_t kHolderLetters = 8;
// The letter sprite of place k of a name; null past its end or the eighth.
const char *GetHolderLetterSprite(const std::string &name, int32_t place);
// The ranking row's medal: a picture for the medals 2 .. 5 only, else null.
const char *GetRankingMedalTexture(int32_t medal);
// The chart's three composition counters, as the data block's gauges
// take them.
constexpr int32_t kMusicInfoCounters = 3, kMusicInfoCounterMax = 200;

// The panel's modes as the scene sets them.
struct MusicInfoMode {
  bool fixedChart = false;  // the blaster list or the MIX input supplies the chart
  int32_t eventFolder = 0;  // the open event folder, 0 for none
  bool showBestScores = false;
  bool showRivalScores = false;
};

struct MusicInfoContent {
  bool hasMusic = false;
  bool playable = false;
  bool purchasable = false;
  bool limited = false;
  int32_t limitKind = 0;
  bool purchaseLocked = false;  // lock bit 1
  bool eventLocked = false;     // lock bit 2
  int32_t price = 0;
  uint32_t blocks = 0;
  MusicInfoSlot slots[kMusicInfoSlots];
  int32_t selectedSlot = 0;
  int32_t medal = 0, grade = 0;
  const char *medalTexture = "usr_no_medal";
  const char *gradeTexture = "usr_no_grade";
  bool gradePlus = false;
  bool hasScore = false;
  int32_t scoreHigh = 0, scoreLow = 0;  // score / 10000, score % 10000
  int32_t scoreAlpha = 50;              // percent: 100 with a score
  const char *conditionTexture = "";    // "shop_usr/con_tx", shown when not playable
  // The shop block's label, shown only when locked or limited, and the
  // data block's: the purchase's input or the player's data.
  const char *shopLabel = "no";
  bool shopShown = false;
  const char *dataLabel = "data_loop";
  const char *dataTitleTexture = "sel_score_text";
  // The genre's large picture (package 33; "" without one), the matching
  // mark, the safe mark of a chart whose stage would be saved, and the
  // level layer's fourth plate by the selected slot's display kind.
  const char *genreTexture = "";
  const char *matchingTexture = "usr_mat_off";
  bool safe = false;
  const char *fourthCover = "", *fourthText = "";
  int32_t bpmMin = 0, bpmMax = 0;
  bool bpmVariable = false;
  std::string title, artist, energy, rate, bpm;
  // The area's and the shop's best and whether the player holds them;
  // none for the generated musics.
  bool hasHiscores = false;
  MusicInfoHolder areaBest, shopBest;
  bool ownAreaBest = false, ownShopBest = false;
  MusicInfoHolder ranking[kMusicInfoRankingRows];
  // The gauge bar's frame, energy / 100; -1 when the energy is full and
  // the bar plays on its own.
  int32_t gaugeFrame = -1;
  bool energyShown = true;  // not while an event folder is open
  // The second record source beats the first in score, grade or medal.
  bool cloudScore = false, cloudGrade = false, cloudMedal = false;
  int32_t counters[kMusicInfoCounters] = {};
  // The catalog's condition on one line, the effector and the illustrator
  // as the music data has them (never read as markup), and the limit's
  // guide text ("" unless limited).
  std::string condition, effector, illustrator, limitText;
};

// The content for a selection under the modes, read from the store.
MusicInfoContent MakeMusicInfoContent(const MusicSelection &selection, const MusicInfoMode &mode);
// The chart's stage would be saved by the safe rule: kind 3 with a chart
// the scene fixed, else 2 under gauge option 1 and 0 otherwise.
bool IsSelectionSafe(const MusicSelection &selection, bool fixed_chart);
// The energy gauge's text: "%3d.%d%%" of energy 0..10000.
std::string FormatBlasterEnergy(uint32_t energy);
// A best-score rate in hundredths, rounded to one decimal: 1234 "12.3".
std::string FormatScoreRate(int32_t rate);

constexpr int32_t kInfoShownY = 189, kInfoHiddenY = -500, kInfoSlideStep = 40;
constexpr int32_t kMiniJackets = 5;

// The panel's next height on its way to the target, 40 pixels a frame,
// never past it nor outside -500 .. 189.
int32_t SlideInfoPanel(int32_t y, int32_t target);
// The ranking rows shown for the player's rivals: the player's own row
// takes a place beside up to three rivals' (0 rows without a rival).
int32_t RankingRowsShown(int32_t rivals);
// A selectable fifth difficulty puts five mini jackets at 0.8 and 58
// pixels apart; otherwise four at 1.0, 72 apart.
struct MiniJacketLayout {
  int32_t count;
  float scale;
  int32_t step;
};
MiniJacketLayout GetMiniJacketLayout(bool fifth_selectable);

namespace MusicSelectComponent {

class CMusicInfo : public CMenuComponentBase {
 public:
  CMusicInfo();
  ~CMusicInfo() override;

  // The scene's layer, whose clip "ms_sel_usr" holds the pictures, and the
  // panel's level, best-score and rival layers. Any may be null: nothing
  // is drawn there, the labels are only remembered and an animation on it
  // ends at once.
  struct Layers {
    TL2D::CLayer *scene = nullptr;
    TL2D::CLayer *level = nullptr;
    TL2D::CLayer *best = nullptr;
    TL2D::CLayer *rival = nullptr;
  };
  // Rests idle. The panel's own five mini-jacket layers come from package
  // 35 when it is loaded.
  bool Setup(const Layers &layers);
  // The scene's form: the level layer, the best-score and rival windows on
  // layers of the panel's own from package 35 (none when it is not
  // loaded), the windows hidden until they open.
  bool SetupOnScreen(TL2D::CLayer *scene);
  void Release() override;
  bool Update() override;
  void Draw() override;

  void Refresh();
  // Nothing happens unforced for the selection held.
  void SetMusic(const MusicSelection &selection, bool force);
  // False when the difficulty stays; else runs the level move.
  bool SetDifficulty(int32_t difficulty);
  // Steps along 0, 1, 2, 4, 3 over the playable difficulties.
  bool ChangeDifficulty(int32_t step);
  void SetMode(const MusicInfoMode &mode);
  // The panel slides to 189 (shown) or -500 (hidden).
  void SetHidden(bool hidden) { targetY_ = hidden ? kInfoHiddenY : kInfoShownY; }
  int32_t GetTargetY() const { return targetY_; }
  // Until the scene layer reaches "selected_music" the level layer, the
  // title and the artist stay hidden.
  bool IsTitleShown() const { return titleShown_; }
  TL2D::CLayer *GetMiniJacketLayer(int32_t k) const { return miniLayers_.GetLayer(k); }
  TL2D::CLayer *GetLevelLayer() const { return levelLayer_; }
  const CULKazariFont &GetTitleText() const { return title_; }
  const CULKazariFont &GetTempoText() const { return tempo_; }
  enum InfoText { kConditionText, kEnergyText, kEffectorText, kIllustratorText, kRateText, kLimitText, kInfoTexts };
  const CULKazariFont &GetInfoText(InfoText which) const { return texts_[which]; }
  int32_t GetCounterValue(int32_t k) const { return counters_[k].GetValue(); }
  const char *GetLevelFormat() const { return levelFormat_; }
  // Opening runs the rival window (when there are rivals) then the best
  // scores; closing the best scores then the rivals.
  void ShowRecordWindows(bool show);
  bool IsBestShown() const { return bestShown_; }
  bool IsRivalShown() const { return rivalShown_; }
  // A non-zero value opens the event folder's barrier mode: the barrier
  // label shows and the sort clips hide; 0 shows them again. with_sound
  // starts the mode's loop.
  void SetEventFolder(int32_t value, bool with_sound);
  void PlayLocalIn();
  // The level plates slide in on the selected difficulty's slot.
  void PlayLevelIn() { state_.SetNextState(&CMusicInfo::StateFuncLevelIn); }
  const MusicSelection &GetSelectedMusic() const { return selection_; }
  const MusicInfoContent &GetContent() const { return content_; }

  // The barrier level 2..8 of a chart whose record value is 2.
  int32_t GetBarrierLevel() const;
  // True when the step asked for the barrier sound.
  bool ChangeBarrierLevel(int32_t step);
  void UpdateBarrierLabel();
  // The label the level layer was last sent to ("" none).
  const std::string &GetLevelLabel() const { return levelLabel_; }
  const std::string &GetBarrierLabel() const { return barrierLabel_; }

  bool IsIdle() const { return state_.IsState(&CMusicInfo::StateFuncIdle); }
  bool IsSteady() const { return state_.IsState(&CMusicInfo::StateFuncSteady); }
  bool IsLevelMoving() const { return state_.IsState(&CMusicInfo::StateFuncLevelMove); }

 private:
  void StateFuncIdle() {}
  void StateFuncSteady() {}
  void StateFuncLevelIn();
  void StateFuncLevelMove();
  void StateFuncBestIn();
  void StateFuncBestOut();
  void StateFuncRivalIn();
  void StateFuncRivalOut();
  void OpenWindow(TL2D::CLayer *layer, bool *shown);
  void CloseWindow(TL2D::CLayer *layer, const char *label, bool *shown);
  void SendLevelLayer(const char *label);
  void CreateElements();
  void CreateFrameElements();
  void CreateShopBlock();
  void ReleaseShopBlock();
  void UpdateShopBlock();
  void CreateRecordElements();
  void ApplyRecords();
  void ShowBestScores(bool shown);
  void ShowRivalScores(bool shown);
  void UpdateRecordElements();
  void DrawRecordElements();
  void ReleaseRecordElements();
  void CreateTexts();
  void ApplyTexts();
  void UpdateTexts();
  void DrawTexts();
  void ReleaseTexts();
  void ApplyContent();
  void ApplyFrameContent();
  void Slide();
  void PlaceMiniJackets();
  void ShowRankingRows();
  void UpdateFrameElements();
  void DrawFrameElements();
  void ReleaseFrameElements();
  void CreateMarks();
  void CreateSceneMarks();
  void ApplyMarks();
  void UpdateMarks();
  void DrawMarks();
  void ReleaseMarks();

  CStateFuncHolder<CMusicInfo> state_;
  TL2D::CLayer *sceneLayer_ = nullptr;
  TL2D::CLayer *levelLayer_ = nullptr;
  TL2D::CLayer *bestLayer_ = nullptr;
  TL2D::CLayer *rivalLayer_ = nullptr;
  bool bestShown_ = false, rivalShown_ = false;
  int32_t eventValue_ = 0;
  MusicSelection selection_;
  MusicInfoMode mode_;
  MusicInfoContent content_;
  int32_t barrierLevel_ = 2;
  std::string levelLabel_;
  std::string barrierLabel_;
  // On the scene layer, per plate: its base, shutter and lock mark, and its
  // level; the player's medal, grade and plus mark, the data title, and
  // the score's upper and lower four digits.
  CULTexture plates_[kMusicInfoSlots], shutters_[kMusicInfoSlots], locks_[kMusicInfoSlots];
  CULTexture newMarks_[kMusicInfoSlots], limitMarks_[kMusicInfoSlots];
  CULNumberTexture levels_[kMusicInfoSlots];
  CULTexture medal_, grade_, gradePlus_, dataTitle_;
  CULNumberTexture scoreHigh_, scoreLow_;
  // The shop block's condition picture and price, and the controls of the
  // shop and data blocks.
  CULTexture condition_;
  CULNumberTexture price_;
  CULControl shopBlock_, dataBlock_;
  // The genre, matching, new-track and safe marks, the blocks held, and
  // the level layer's fourth plate: its cover and two texts.
  CULTexture genre_, matching_, newTrack_, safe_;
  CULNumberTexture blocksHeld_;
  CULTexture fourthCover_, fourthTexts_[2];
  // The second record source's marks on score, grade and medal.
  CULTexture cloudMarks_[3];
  // On the best-score window: the area's and the shop's best; on the
  // rival window each row's score and medal; the six holders' letters,
  // the two bests' then the four rows'.
  CULNumberTexture bestScores_[2];
  CULNumberTexture rivalScores_[kMusicInfoRankingRows];
  CULTexture rivalMedals_[kMusicInfoRankingRows];
  CULTexture letters_[2 + kMusicInfoRankingRows][kHolderLetters];
  // The condition, energy, effector, illustrator, rate and limit texts,
  // and the data block's composition gauges.
  CULKazariFont texts_[kInfoTexts];
  CULGaugeControl counters_[kMusicInfoCounters];
  GraphicUtility::CLayerSet windowLayers_;
  // The jacket, title, artist and tempo of the chart, and the mini
  // jackets of its difficulties on layers of the panel's own.
  CULMusicJacketTexture jacket_;
  CULKazariFont title_, artist_, tempo_;
  GraphicUtility::CLayerSet miniLayers_;
  CULMusicJacketTexture miniJackets_[kMiniJackets];
  int32_t targetY_ = kInfoShownY;
  int32_t originX_ = 0, originY_ = 0, translationX_ = 0, translationY_ = 0, panelY_ = 0;
  bool titleShown_ = false;
  const char *levelFormat_ = "ms_diff_num_s%d";
};

}  // namespace MusicSelectComponent

#endif
