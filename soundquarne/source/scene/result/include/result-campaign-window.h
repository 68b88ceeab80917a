// The total result's window of the collaboration campaign's lottery: the
// board (package 182) shows the draws of the campaign table, the player
// starts the draw with a knob (or it starts by itself), the four results
// are revealed, a jackpot shows the notice with the player's code for the
// shop staff, and the won appeal cards follow one by one. The packets and
// blocks of the revealed draws are kept for the scene, which grants them
// once the window is inactive. Releasing the window clears the table, so
// each answer's draws are shown once. Main thread only.
#ifndef RESULT_CAMPAIGN_WINDOW_H
#define RESULT_CAMPAIGN_WINDOW_H

#include <cstdint>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "result-campaign-lottery.h"
#include "tl2d-layer-set.h"
#include "tl2d-texture-loader.h"
#include "ui-fontset.h"

class CULKazariFont;
class MenuFrame;

constexpr char kCampaignModule[] = "CVeskCDCampaignComponent";
constexpr int32_t kCampaignBoardPackage = 182, kCampaignCardPackage = 89;
constexpr int32_t kCampaignPriority = 60;
// The frames of the board's wait for a knob turn before the draw starts
// by itself.
constexpr int32_t kCampaignAutoStartFrames = 300;

enum CampaignLayer { kCampaignBoard, kCampaignJackpot, kCampaignNotice, kCampaignCard, kCampaignLayers };

class CVeskCDCampaignComponent : public CMenuComponentBase {
 public:
  ~CVeskCDCampaignComponent() override;

  // Inactive and idle, keeping the scene's menu frame.
  void Setup(MenuFrame *menuFrame);
  void Start();
  void Release() override;
  bool Update() override;
  void Draw() override;

  int32_t GetWonPackets() const { return wonPackets_; }
  int32_t GetWonBlocks() const { return wonBlocks_; }

  // What the window shows, for its owner's checks.
  int32_t GetDrawCount() const { return drawCount_; }
  int32_t GetRevealIndex() const { return revealIndex_; }
  // The movie the draw's clip got when it was revealed; "" before.
  const char *GetRevealedMovie(int32_t draw) const;
  bool IsNoticeShown() const { return noticeShown_; }
  // The appeal card on the pop-up; 0 while none is shown.
  int32_t GetShownCard() const { return shownCard_; }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }
  const CULKazariFont *GetText(int32_t index) const;

  void StateFuncTop();
  void StateFuncJackpot();
  void StateFuncCards();
  void StateFuncIdle();

 private:
  bool BuildBoard();
  void WarmUpBoard();
  bool WaitOrStart(int32_t seconds) const;
  bool HasJackpot() const;
  void GoIdle();
  void RevealNextDraw();
  void ShowDrawEffects();
  void ShowNotice();
  void ShowCard(int32_t card);
  void StepCard();
  void ReleaseTexts();

  CStateFuncHolder<CVeskCDCampaignComponent> runner_;
  GraphicUtility::CLayerSet layers_;
  FontSetHandle fontSet_;
  CULKazariFont *texts_[kCampaignDraws] = {};
  MenuFrame *menuFrame_ = nullptr;
  int32_t revealIndex_ = -1;
  int32_t drawCount_ = 0;
  const char *revealedMovies_[kCampaignDraws] = {};
  bool noticeShown_ = false;
  int32_t wonPackets_ = 0, wonBlocks_ = 0;
  int32_t lampPattern_ = 14;
  int32_t appealQueue_[kCampaignDraws] = {};
  int32_t appealIndex_ = 0;
  int32_t shownCard_ = 0;
  ThreadedTextureLoader::TextureAndInfo cardTexture_;
};

#endif
