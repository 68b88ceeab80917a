// The total result scene (process 16): at the end of a play it sends the
// event save, sums the play up on the main panel (tracks, player, rolling
// packets and blocks), steps through its fixed chain of windows and
// returns 0 to the end-of-play flow, which then runs card out. The
// player's data are saved by card out: what a window grants goes into the
// profile and items, so a failed event save loses nothing of it.
#ifndef TOTAL_RESULT_SCENE_H
#define TOTAL_RESULT_SCENE_H

#include <cstdint>
#include <string>
#include <vector>

#include "app-pjo-scene.h"
#include "app-state-func.h"
#include "ovm-serv-records.h"

class MenuFrame;
class CMenuBG2;
class CMenuComponentBase;
class CBonusPointPanel;
class CPBInfectionPanel;
class CTotalResultComponent;
class CTotalResultExtendEventComponent;
class CTotalResultFloorInfectionComponent;
class CTotalResultPacketBlockBonusComponent;
class CTotalResultSomethingRanking;
class CVeskCDCampaignComponent;
class CTotalResultTicketGetWindow;
class CTotalResultVpGetWindow;
class CMusicUnlockWindow;
class CTotalResultStampBonusComponent;
class CTotalResultIkiikiStampBonusComponent;
class CTotalResultWeeklyStampBonusComponent;
namespace TrackLiberationComponent {
class CTrackLiberationComponent;
}
class CTotalResultSkillAnalyzerComponent;
class CTotalResultSkillNameDialog;
class CAchievementComponent;
class CGeneratorError_OLD;
class MemorialPrintController;
class MemorialPrintGuide;
namespace PleaseWaitFrame {
class CPleaseWaitFrame;
}
namespace TL2D {
class CLayer;
}

enum { kTotalResultSceneProcessId = 16, kTotalResultSaveFailed = 0xffff, kSaveFailureFrames = 120 };

// The event save's record of this play, as the scene sends it, with the
// extended event's id and value (none: 0 and 0).
PlayEventRecord BuildPlayEventRecord(const CTotalResultExtendEventComponent *extendEvent);

class CTotalResultScene : public CPJOBaseScene {
 public:
  CTotalResultScene();
  ~CTotalResultScene() override;

  void OnDetach() override { Dispose(false); }
  void OnRender() override;
  bool OnAttachScene(intptr_t data) override;
  void LoadInThread() override;
  void OnLoaded() override;
  void MoveMain(bool first) override;
  void OnDetachScene() override;

  // The chain, in its order.
  void StateFuncInitialCommunication();
  void StateFuncIntro();
  void StateFuncBoosterBonus();
  void StateFuncSkillAnalyzerResult();
  void StateFuncSkillNameDialog();
  void StateFuncEventBonus();
  void StateFuncTrackLiberation();
  void StateFuncWeeklyStampBonus();
  void StateFuncIkiikiStampBonus();
  void StateFuncStampBonus();
  void StateFuncAchievement();
  void StateFuncRankingWindow();
  void StateFuncVpGetWindow();
  void StateFuncTicketGetWindow();
  void StateFuncPBInfection();
  void StateFuncFloorInfection();
  void StateFuncAfterFloorInfection();
  void StateFuncCampaignLottery();
  void StateFuncSpecialBonus();
  void StateFuncMemorialSetup();
  void StateFuncMemorialSelect();
  void StateFuncMemorialPrint();
  void StateFuncGeneratorPrint();
  void StateFuncEnd();

  void StartSaveEvent();
  bool IsSaveEventDone() const;
  // What the stamp windows released, added to the player and counted up;
  // false when there was nothing.
  bool HandOutStampRewards(bool final);
  const CTotalResultComponent *GetMainPanel() const { return mainPanel_; }
  const CTotalResultSkillNameDialog *GetSkillNameDialog() const { return skillNameDialog_; }
  const CAchievementComponent *GetAchievementWindow() const { return achievementWindow_; }
  CGeneratorError_OLD *GetGeneratorError() const { return generatorError_; }
  MemorialPrintController *GetTotalMemorial() const { return memorialTotal_; }
  MemorialPrintGuide *GetMemorialGuide() const { return memorialGuide_; }
  const CBonusPointPanel *GetSpecialBonus() const { return specialBonus_; }
  const CVeskCDCampaignComponent *GetCampaign() const { return campaign_; }

 private:
  struct Binding {
    CMenuComponentBase *object;
    bool owned;
  };
  void RegisterComponent(CMenuComponentBase *component, bool owned);
  void SetSkillBadges();
  void SetUpMenuTimer();
  void StartMusic();
  void AddFestivalBonuses();
  void FollowSaveFailure();
  void DrawSaveFailure();
  void Trace(const char *state);
  // The event windows: the bonus window, the festival bonus cut-in, the
  // infection panel, the ranking, point and ticket windows and the floor
  // infection.
  void CreateEventWindows();
  bool ShowEventBonus(int32_t index);
  void StepEventBonusWindow();
  // The stamp windows and the track liberation, made when the scene loads.
  void CreateStampWindows();
  // The festival bonus cut-in and its binding.
  CMenuComponentBase *CreateSpecialBonus();
  template <class Window, class SetUp>
  void RunStampCards(const char *name, Window *window, int32_t kind, bool weekly, SetUp setUp,
                     void (CTotalResultScene::*next)());
  // The skill course's windows and the achievement window.
  void CreateCourseWindows();
  void FollowCourseResult();
  bool TakeCourseSkill();
  // The memorial offer: the guide made with the scene's windows, the
  // controllers once the offer comes.
  void CreateMemorialGuide();
  void CreateMemorials();
  bool IsMemorialOk(MemorialPrintController *memorial, bool offered, bool requireIdle, bool refresh) const;
  void ShowMemorialInfo(bool show, int32_t param, bool total, bool totalOk, bool skillOk);
  bool StartMemorialPurchase();
  // The print error window while generated cards are pending.
  void FollowGeneratorPrints();
  void FollowCardRemind();
  void UpdateGeneratorError();
  // No campaign window, or one that has ended.
  bool IsCampaignDone() const;
  // The one-window states pass on until their windows exist.
  void PassOn(const char *name, void (CTotalResultScene::*next)());

  CStateFuncHolder<CTotalResultScene> states_;
  std::vector<Binding> bindings_;
  TL2D::CLayer *titleLayer_ = nullptr;
  CTotalResultComponent *mainPanel_ = nullptr;
  CTotalResultExtendEventComponent *extendEvent_ = nullptr;
  PleaseWaitFrame::CPleaseWaitFrame *pleaseWait_ = nullptr;
  CTotalResultSkillAnalyzerComponent *skillAnalyzer_ = nullptr;
  CTotalResultSkillNameDialog *skillNameDialog_ = nullptr;
  CAchievementComponent *achievementWindow_ = nullptr;
  CGeneratorError_OLD *generatorError_ = nullptr;
  MemorialPrintController *memorialTotal_ = nullptr;
  MemorialPrintController *memorialSkill_ = nullptr;
  MemorialPrintGuide *memorialGuide_ = nullptr;
  bool totalMemorialOffered_ = true, skillMemorialOffered_ = true;
  MenuFrame *menuFrame_ = nullptr;
  int32_t eventBonusIndex_ = -1;
  CTotalResultFloorInfectionComponent *floorInfection_ = nullptr;
  CTotalResultPacketBlockBonusComponent *packetBlockBonus_ = nullptr;
  CBonusPointPanel *specialBonus_ = nullptr;
  CPBInfectionPanel *pbInfection_ = nullptr;
  CTotalResultSomethingRanking *ranking_ = nullptr;
  CVeskCDCampaignComponent *campaign_ = nullptr;
  CTotalResultVpGetWindow *vpGetWindow_ = nullptr;
  CTotalResultTicketGetWindow *ticketGetWindow_ = nullptr;
  CMusicUnlockWindow *unlockWindow_ = nullptr;
  CTotalResultStampBonusComponent *stampBonus_ = nullptr;
  CTotalResultIkiikiStampBonusComponent *ikiikiStamp_ = nullptr;
  CTotalResultWeeklyStampBonusComponent *weeklyStamp_ = nullptr;
  TrackLiberationComponent::CTrackLiberationComponent *trackLiberation_ = nullptr;
  int32_t stampSheet_ = 0;
  bool saveEventQueued_ = false;
  bool saveEventRefused_ = false;
  bool saveFailureReported_ = false;
  int32_t saveFailureFrames_ = 0;
  bool finished_ = false;
};

CProcess *CreateTotalResultScene();

#endif
