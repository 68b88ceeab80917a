// The track result scene (process 15): shows the last stage's play on a
// simple and a detail page, writes it into the chart's record and the
// profile, queues its music save as the player leaves, closes the shutter
// and returns 0. The calling flow chooses what follows from the stage
// results.
#ifndef RESULT_SCENE_H
#define RESULT_SCENE_H

#include <cstdint>
#include <memory>
#include <string>

#include "app-pjo-scene.h"
#include "app-state-func.h"
#include "gamehelper-jacket.h"
#include "result-bonus-display.h"
#include "result-figures.h"
#include "result-layout-names.h"
#include "result-monitor-plates.h"
#include "result-rating.h"
#include "result-shop-ranking.h"
#include "tl2d-layer-set.h"
#include "ui-ul-composition.h"

class MenuFrame;
class CBlasterPopUp;
class CResultOmegaPopUp;
class CMusicUnlockWindow;
class CULKazariFont;
class CCrewComponentBase;
struct FontSetHandle;

enum { kResultSceneProcessId = 15, kResultLayers = 25, kResultSaveFailed = 0xffff, kDetailPageParameter = 47 };
enum { kResultRateBars = 3, kResultPages = 2, kResultMixParts = 4 };
// The picture prompt's layers: the prompt, then the pictures it offers.
enum { kPicturePromptLayer = 20, kPicturePromptLayers = 4 };

// How the scene follows its music save: the shell installs the request
// machine's state of the queued save. Without it the scene knows only
// whether the save could be queued.
struct ResultSaveHooks {
  int32_t (*save_state)();
};
void SetResultSaveHooks(const ResultSaveHooks *hooks);

class CResultScene : public CPJOBaseScene {
 public:
  CResultScene();
  ~CResultScene() override;

  void OnDetach() override { Dispose(false); }
  void OnRender() override;
  bool OnAttachScene(intptr_t data) override;
  void LoadInThread() override;
  void OnLoaded() override;
  void MoveMain(bool first) override;
  void OnDetachScene() override;

  // The states, in their order.
  void StateFuncIntro();
  void StateFuncGradeReveal();
  void StateFuncEventPopUp();
  void StateFuncBlaster();
  void StateFuncUnlock();
  void StateFuncMain();
  void StateFuncOut();
  void StateFuncEnd();

  const ResultFigures &GetFigures() const { return figures_; }
  bool IsDetailPage() const { return detailPage_; }
  bool IsInMainState() const { return states_.IsState(&CResultScene::StateFuncMain); }
  const MenuFrame *GetMenuFrame() const { return menuFrame_; }
  uint32_t GetExEnergyGain() const { return exGain_; }
  int32_t GetSaveStatus() const { return saveStatus_; }
  bool IsSaveFailureShown() const { return saveMessageFrames_ > 0; }
  const CrewMotionList &GetCrewMotions() const { return crewMotions_; }
  int32_t GetCrew() const { return crew_; }
  // Null when the crew could not be made.
  CCrewComponentBase *GetCrewComponent() const { return crewComponent_; }
  // 1 shows the result whole, 0 leaves the crew alone in view.
  float GetCrewViewAlpha() const { return crewAlpha_; }
  const CResultBonusDisplay &GetBonusDisplay() const { return bonusDisplay_; }
  const CULComposition &GetExGauge() const { return exGauge_; }
  const CULKazariFont *GetExGaugeText() const { return exText_; }
  // Of the simple page (0) and the detail page (1).
  const CULComposition &GetClearMark(int32_t page) const { return clearMarks_[page]; }
  const CULCompositionGrade &GetGradePanel(int32_t page) const { return gradePanels_[page]; }
  // The player's own (0) and the partners' side-monitor plates.
  const CULComposition &GetMonitorPlate(int32_t index) const { return plates_[index]; }
  int32_t GetMonitorPlateCount() const { return plateCount_; }
  const CULComposition &GetShopRankingPage(int32_t index) const { return shopRanking_[index]; }
  const CULKazariFont *GetLocationText() const { return locationText_; }
  // The location and the partners' shops are left undrawn while hidden.
  bool AreMonitorPlacesHidden() const { return monitorPlacesHidden_; }
  // The player's title on the own plate; empty while achievements are off.
  const CULKazariFont *GetPlayerTitleText() const { return playerTitle_; }
  // Partner j's shop on its plate, and its title (null without one).
  const CULKazariFont *GetPartnerText(int32_t j) const { return partnerTexts_[j]; }
  const CULKazariFont *GetPartnerTitleText(int32_t j) const { return partnerTitles_[j]; }
  // Title (even) and artist (odd) of the music, or of each generated part.
  const CULKazariFont *GetMusicText(int32_t index) const { return musicTexts_[index]; }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }
  const CBlasterPopUp *GetBlasterPopUp() const { return blaster_; }
  const CResultOmegaPopUp *GetOmegaPopUp() const { return omega_; }
  const CMusicUnlockWindow *GetUnlockWindow() const { return unlockWindow_; }
  const ResultRating &GetRatingBefore() const { return ratingBefore_; }
  const ResultRating &GetRatingAfter() const { return ratingAfter_; }
  int32_t GetForceChange() const { return forceChange_; }
  // The value's two texts (0, 1) and the gain's (2, 3); null when not shown.
  const CULKazariFont *GetRatingText(int32_t index) const { return ratingTexts_[index]; }
  const CULKazariFont *GetScouterText() const { return scouter_; }
  // Made hidden on the first track of a credit; nothing shows it.
  TL2D::CLayer *GetGeneratorInfoLayer() const { return generatorInfo_.GetLayer(0); }

 private:
  void SetResultData();
  void Create();
  void WarmTextureCaches();
  void CreditPlay();
  void BuildLayout();
  void SetScoreFigures(uint32_t score, uint32_t best, int32_t gauge_percent, bool new_record);
  void SetDetailCounts();
  void SetJacket(const struct StageResultData &stage);
  void SetMusicTexts(const struct StageResultData &stage);
  void SetMixParts(const struct StageResultData &stage);
  void SetMixJackets(const struct StageResultData &stage);
  void ReleaseMusicTexts();
  void BuildRateBars(const struct StageResultData &stage);
  void ShowRateBars();
  void BuildMarkPanels(const char *beforeGrade);
  void ShowMarkPanels();
  void RefreshDetailCounts();
  void BuildMonitorPlates(const struct StageResultData &stage);
  void DrawMonitorPlates(bool first);
  void BuildPlateMarks();
  void DrawPlateMarks(int32_t index, TL2D::CLayer *plate, bool first);
  void DrawTestModeSkillBadges(const struct StageResultData &stage);
  void ReleaseMonitorPlates();
  void CreateLocationText();
  void ShowLocationText(bool shown);
  void CreatePlayerTitleText(TL2D::CLayer *own);
  void ShowPlayerTitleText(bool shown);
  void CreatePartnerTexts(const struct StageResultData &stage);
  void ForEachMonitorText(void (*step)(CULKazariFont *text));
  void ToggleMonitorPlaces();
  void DrawMonitorTexts();
  void SetShopRanking(const struct StageResultData &stage);
  void ReleaseMarkPanels();
  void ShowBonusList();
  void BuildExGauge(const struct StageResultData &stage);
  void StartExGauge();
  void StepExGauge();
  void CreateExGaugeText();
  void UpdateExGaugeText();
  void ReleaseExGauge();
  void CreateUnlockWindow();
  void CreateCourseLoading();
  void StepCourseLoading();
  void SwitchPage();
  void ShowPageSwitchGuide();
  void ShowPicturePrompt(bool first, int32_t musicId);
  void HoldFrameClips();
  void FireSoundCues();
  void ShowGradeIcon();
  bool StepGradeIcon();
  void ShowLeftDetailPage(TL2D::CLayer *main);
  void QueueMusicSave();
  void FollowMusicSave();
  void LoadCrew();
  void BuildCrew();
  void PlayCrewMotions();
  void UpdateCrew();
  void DropCrewComponent();
  void StepCrewView();
  void SetCrewViewAlpha(float alpha);
  void ReleaseCrew();
  static bool IsRatingShown();
  static bool IsGeneratorInfoShown();
  void BuildRatingDisplay();
  void ShowForceEmblem(int32_t klass);
  void SetForceStars(int32_t stars);
  bool StepRatingChange();
  bool StepClassUp(TL2D::CLayer *change, bool first);
  void RefreshRatingTexts();
  void DrawRatingTexts();
  void ReleaseRatingDisplay();
  void CreatePopUps();
  void CreateBlasterPopUp(const struct StageResultData &stage);
  void ReleasePopUps();
  void UpdatePopUps();
  void DrawPopUps();
  // Starts the pop-up by the grade reveal's timing, blinks the lamps while
  // it may be closed, turns START into a skip; true once it is idle again.
  template <class PopUp>
  bool DrivePopUp(PopUp *popUp, const char *name, int32_t lateFrames, bool startAtOnce);

  CStateFuncHolder<CResultScene> states_;
  CBlasterPopUp *blaster_ = nullptr;
  CResultOmegaPopUp *omega_ = nullptr;
  CMusicUnlockWindow *unlockWindow_ = nullptr;
  int32_t popUpStartedAt_ = 0;
  GraphicUtility::CLayerSet layers_;
  GraphicUtility::CLayerSet generatorInfo_;
  bool generatorInfoLoaded_ = false;
  CULCompositionMask rateBars_[kResultRateBars];
  CULComposition clearMarks_[kResultPages];
  CULCompositionGrade gradePanels_[kResultPages];
  CULComposition plates_[kResultPlates];
  ResultPlate plateRecords_[kResultPlates] = {};
  int32_t plateCount_ = 0;
  CULComposition shopRanking_[kShopRankingPages];
  CULKazariFont *locationText_ = nullptr;
  CULKazariFont *playerTitle_ = nullptr;
  CULKazariFont *partnerTexts_[kResultPlates - 1] = {};
  CULKazariFont *partnerTitles_[kResultPlates - 1] = {};
  bool monitorPlacesHidden_ = false;
  ResultRating ratingBefore_ = {}, ratingAfter_ = {};
  int32_t forceChange_ = kForceUnchanged;
  std::unique_ptr<FontSetHandle> ratingFont_;
  CULKazariFont *ratingTexts_[4] = {};
  CULKazariFont *scouter_ = nullptr;
  int32_t scouterValue_ = 0;
  bool newClassShown_ = false;
  CULComposition exGauge_;
  bool exShown_ = false, exFillPending_ = false, exTextShown_ = false;
  CULKazariFont *exText_ = nullptr;
  int32_t exDisplayed_ = 0;
  ResultExTextRun exTextRun_;
  int32_t nextCourseTrack_ = -1;
  JacketHandle jacket_;
  CULKazariFont *musicTexts_[2 * kResultMixParts] = {};  // title and artist of each part
  JacketHandle mixJackets_[kResultMixParts];
  MenuFrame *menuFrame_ = nullptr;
  ResultFigures figures_ = {};
  ResultSoundCue cues_[kResultSoundCues] = {};
  CResultBonusDisplay bonusDisplay_;
  CrewMotionList crewMotions_ = {};
  int32_t musicId_ = -1;
  int32_t stageState_ = 6;
  int32_t crew_ = 0;
  bool live2dCrew_ = false;
  CCrewComponentBase *crewComponent_ = nullptr;
  std::string crewPackagePath_;  // the result picture package loaded
  float crewAlpha_ = 1.0f;
  int32_t resultMusic_ = 2;
  bool generated_ = false;
  bool detailPage_ = false;
  bool fxHeld_ = false;
  bool gradeIconShown_ = false;
  bool finished_ = false;
  bool saveQueued_ = false;
  bool saveReported_ = false;
  uint32_t exGain_ = 0;
  int32_t saveStatus_ = 0;
  int32_t saveMessageFrames_ = 0;
};

// The index of the course track that follows the one just played; -1
// after the course's last track or outside a course.
int32_t ResultNextCourseTrack();

CProcess *CreateResultScene();

#endif
