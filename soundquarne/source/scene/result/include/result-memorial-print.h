// The memorial cards the total result offers at the end of a play: the
// controller of one offer (is a purchase possible, the question, the
// charge, the card queued for printing, the closing message), its question
// window, the guide that tells which keypad key prints what, and the
// printed card's record.
//
// Nothing is charged twice and nothing is lost: a controller charges at
// most once and is finished after it; it charges only when a print slot
// is free, so a paid card always finds its place; a refused charge queues
// no card and the window tells the player. Main thread only.
#ifndef RESULT_MEMORIAL_PRINT_H
#define RESULT_MEMORIAL_PRINT_H

#include <cstdint>
#include <memory>
#include <string>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "ui-fontset.h"
#include "ui-kazari-font.h"

namespace TL2D {
class CLayer;
}

enum { kMemorialTrack = 1, kMemorialTotal = 2, kMemorialSkill = 3 };
// The printed-card kind every memorial is queued as.
constexpr int32_t kMemorialCardKind = 5;
enum { kMemorialQuestionPackage = 176, kMemorialRemindPackage = 165, kMemorialGuidePackage = 169,
       kMemorialInfoPackage = 175 };

// "" for an unknown kind.
const char *MemorialKindName(int32_t kind);

// ---- the printed card's record (592 bytes, the course-result face's) ----
struct MemorialCardStage {
  int32_t musicId, difficulty, clearMark, grade, gaugeOption, saved;
  char title[150];
};
struct MemorialCardLayout {
  int32_t templateId, pictureIndex, backgroundId;
  char playerName[10];
  int16_t appealCardId;
  int32_t creatorBits;
  int32_t titleParts[3];
  int32_t skill[5];
  MemorialCardStage stages[3];
  int32_t date;  // YYYYMMDD
};
static_assert(sizeof(MemorialCardLayout) == 592, "the course-result face reads 592 bytes");

// The record of a total memorial (2) or a certificate (3).
MemorialCardLayout BuildMemorialCardLayout(int32_t kind, int32_t pictureIndex);
// The printed card a memorial of the kind is queued as.
int32_t MemorialCardId(int32_t kind);
// The tracks of the card's stages: 1 when there are none or none can be
// printed, 2 when some cannot, 0 otherwise (and always for a certificate).
int32_t MemorialTrackCaution(int32_t kind);
// 1 when the last stage's appeal card is unknown or flagged.
int32_t MemorialAppealCaution();

// ---- the question window ----
class MemorialPrintWindow {
 public:
  explicit MemorialPrintWindow(int32_t priority);
  ~MemorialPrintWindow();
  MemorialPrintWindow(const MemorialPrintWindow &) = delete;
  MemorialPrintWindow &operator=(const MemorialPrintWindow &) = delete;

  void Step();
  void UpdateText();
  void Draw();

  // A window that cannot show its question decides no at once.
  void StartQuestion(int32_t kind, bool emoney, int32_t appealCaution, int32_t trackCaution);
  void ShowMessage(const std::string &text, int32_t duration);
  // False when package 165 is not loaded: nothing is shown.
  bool StartRemind(int32_t duration);
  void ForceNo() { forceNo_ = true; }
  bool IsIdle() const { return !states_.IsStatePending() && states_.IsState(&MemorialPrintWindow::StateIdle); }
  bool IsDecided() const { return decided_ && IsIdle(); }
  bool IsYes() const { return selection_ == 1; }
  bool IsPaymentPossible() const { return payable_; }
  int32_t GetSelection() const { return selection_; }
  const char *GetText() const { return text_.GetText(); }
  TL2D::CLayer *GetQuestionLayer() const { return question_; }
  TL2D::CLayer *GetRemindLayer() const { return remind_; }
  void SetFontSet(FontSetHandle *fontSet) { text_.SetFontSet(fontSet); }

 private:
  void StateIdle() {}
  void StateOpen();
  void StateChoose();
  void StateDecided();
  void StateClose();
  void StateMessage();
  void StateRemind();
  bool ShowLayer(const char *movie, const char *textClip);
  void ShowBackground();
  void ShowPrice();
  void ShowCautions();
  void SetYesNo(int32_t wanted);
  void Decide(bool yes);
  void PlayOut();

  CStateFuncHolder<MemorialPrintWindow> states_;
  TL2D::CLayer *question_ = nullptr;
  TL2D::CLayer *background_ = nullptr;
  TL2D::CLayer *remind_ = nullptr;
  CULKazariFont text_;
  std::string message_;
  int32_t priority_;
  int32_t selection_ = -1;
  int32_t kind_ = 0;
  int32_t duration_ = 0;
  int32_t blink_ = 0;
  int32_t appealCaution_ = 0, trackCaution_ = 0;
  bool decided_ = false, forceNo_ = false, emoney_ = false, payable_ = false;
};

// ---- one offer ----
class MemorialPrintController : public CMenuComponentBase {
 public:
  MemorialPrintController();
  ~MemorialPrintController() override { Release(); }

  // Init: the priority, the font set and the credits as they stand.
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  bool IsAvailable(bool requireIdle, bool refresh);
  bool IsIdle() const { return !states_.IsStatePending() && states_.IsState(&MemorialPrintController::StateIdle); }
  void StartTotalMemorial(int32_t pictureIndex) { Start(kMemorialTotal, 0, pictureIndex); }
  void StartSkillCertificate(int32_t pictureIndex) { Start(kMemorialSkill, 0, pictureIndex); }
  void StartTrackMemorial(int32_t trackValue, int32_t pictureIndex) { Start(kMemorialTrack, trackValue, pictureIndex); }
  void RequestCancel() { cancel_ = true; }
  bool ShowCardRemind();
  void ShowMessage(const char *text, int32_t duration);

  bool IsChanged() const { return changed_; }
  bool IsFinished() const { return finished_; }
  bool IsBusy() const { return busy_; }
  int32_t GetKind() const { return kind_; }
  MemorialPrintWindow *GetWindow() const { return window_.get(); }

 private:
  void Start(int32_t kind, int32_t trackValue, int32_t pictureIndex);
  bool RefreshAvailability();
  void FollowCredits();
  void EnsureWindow();
  void StateIdle() {}
  void StateSetup();
  void StateConfirm();
  void StateConsume();
  void StatePrint();
  void StateMessage();
  void StateFinish();
  void ChargeByCoin(int32_t type);
  void ChargeByEmoney(int32_t type);
  void StateEmoney();
  void EndEmoneyCharge();
  void Refuse(const char *trace);
  bool QueueCard();
  void WaitForMessage();

  CStateFuncHolder<MemorialPrintController> states_;
  std::unique_ptr<MemorialPrintWindow> window_;
  FontSetHandle fontSet_;
  bool fontSetMade_ = false;
  int32_t priority_ = 0;
  int32_t countdown_ = 180;
  int32_t paymentResult_ = 0;
  int32_t trackValue_ = 0, pictureIndex_ = 0;
  int32_t credits_ = 0;
  int32_t failures_ = 0;
  int32_t kind_ = 0;
  int32_t messageDuration_ = 0;
  std::string message_;
  bool busy_ = false, available_ = false, cancel_ = false, emoney_ = false, changed_ = false, finished_ = false;
  bool emoneyRunning_ = false;
};

// ---- the guide ----
class MemorialPrintGuide : public CMenuComponentBase {
 public:
  ~MemorialPrintGuide() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;

  void SetPictures(bool total, bool skill, int32_t priority);
  void ShowTotalInfo() { ShowInfo("gene_info_total"); }
  void ShowSkillInfo() { ShowInfo("gene_info_skill"); }
  bool IsIdle() const { return !states_.IsStatePending() && states_.IsState(&MemorialPrintGuide::StateGuideIdle); }
  TL2D::CLayer *GetPictureLayer() const { return picture_; }
  TL2D::CLayer *GetInfoLayer() const { return info_; }

 private:
  void ShowInfo(const char *movie);
  void StateGuideIdle() {}
  void StateGuideInfo();

  CStateFuncHolder<MemorialPrintGuide> states_;
  TL2D::CLayer *info_ = nullptr;
  TL2D::CLayer *picture_ = nullptr;
  bool showsTotal_ = false, showsSkill_ = false;
};

#endif
