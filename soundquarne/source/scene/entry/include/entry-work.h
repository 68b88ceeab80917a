// The one object a log-in keeps from the card prompt to the hand-over into
// the play: the PIN entry, every entry component (built once, reused by
// every sub-scene), the screen fade, the card inquiry's answer and the
// flags the sub-scenes leave for the master's choice of the next one. The
// master holds it and passes its address to every child; whichever scene
// runs calls Update and Draw once a frame. Main thread only.
#ifndef ENTRY_WORK_H
#define ENTRY_WORK_H

#include <cstdint>
#include <memory>
#include <vector>

#include "app-screen-fade.h"
#include "entry-coin-consume.h"
#include "entry-components.h"
#include "entry-pin-buffer.h"
#include "media-crew.h"
#include "play-pads.h"

constexpr int32_t kEntryFramePriority = 30;
constexpr int32_t kEntryComponentPriority = 45;
constexpr int32_t kEntryFadePriority = 24;

// The graphics packages a log-in loads, in load order; the last two, the
// appeal card's floor and the skill frame, are the player data screen's.
constexpr int32_t kCardEntryPackageCount = 47;
extern const int32_t kCardEntryPackages[kCardEntryPackageCount];

struct CardEntryCardInfo {
  int32_t registered, cardType, ovcoinState;
};

class CCardEntryWork {
 public:
  CCardEntryWork();
  ~CCardEntryWork();
  CCardEntryWork(const CCardEntryWork &) = delete;
  CCardEntryWork &operator=(const CCardEntryWork &) = delete;

  // The packages of the entry; false after the fatal data error.
  bool LoadResources();
  // Setup a step a call, for a scene that spreads it over its frames: the
  // packages again, the music font, each component in registration order,
  // the blank skill badge, then the readers and the payment flow. True
  // once no step is left.
  bool SetupStep();
  bool IsSetupOver() const { return setupStep_ == kSetupOver; }
  // The steps left, all at once; false when a package is missing.
  bool Setup();
  void Update();
  void Draw();
  // Only the frame stays; true when the entry's packages are still loaded.
  bool TrimComponents();
  void Term();
  // The player's crew beside the menus, drawn as its model or its 2D
  // movie; false when the work already holds one. Runs on the scene's
  // load thread.
  bool CreateCrew();
  // The crew the player turned to replaces the one shown, already started.
  void ChangeCrew(int32_t crew);
  // Once per work: the crew comes on the screen.
  void StartCrew();
  CCrewComponentBase *GetCrew() const { return crew_.get(); }
  // The knobs' direction and the buttons of this frame; nothing before Setup.
  EntryFrameInput ReadInput() const;

  const std::vector<CMenuComponentBase *> &GetComponents() const { return components_; }

  PinInputBuffer pin;
  CardEntryComponent::CCardEntryBG frame;
  CardEntryComponent::CCardEntryWaitCard waitCard;
  CardEntryComponent::CCardEntryCardInquire cardInquire;
  CardEntryComponent::CCardEntryAuthPassword authPassword;
  CardEntryComponent::CCardEntryRegistPassword registPassword;
  CardEntryComponent::CCardEntryAgreement agreement;
  CardEntryComponent::CCardEntryNewRegistGuide newRegistGuide;
  CardEntryComponent::CCardEntryPlayerData playerData;
  CardEntryComponent::CCardEntryWarning warning;
  CardEntryComponent::CCardEntryError error;
  CardEntryComponent::CCardEntryNotTiedOVPassGuide notTiedGuide;
  CardEntryComponent::CCardEntryDataInheritance dataInheritance;
  CoinConsumeFlow coinConsume;

  bool playerIdentified = false;
  bool newPlayer = false;
  bool inheritOffered = false;
  bool newCard = false;
  bool registChosen = false;
  bool termsAgreed = false;
  bool nameEntered = false;
  bool commonLoaded = false;
  bool entryResult = false;
  bool crewStarted = false;
  bool crewChanged = false;
  int32_t changedCrew = -1;
  // The two knobs (0..127) and the buttons, from Setup to Term.
  std::unique_ptr<cPadVol> knobLeft, knobRight;
  std::unique_ptr<cPadButton> button;
  ScreenFade fade = {};
  CardEntryCardInfo cardInfo = {};
  int32_t chosenMode = 7;
  int32_t chosenKind = 0;

 private:
  static constexpr int32_t kSetupOver = -1;

  void RegisterComponent(size_t index);
  void AddComponent(CMenuComponentBase *component, int32_t priority);
  void FinishSetup();

  std::vector<CMenuComponentBase *> components_;
  // The next step of Setup (SetupStep names them); kSetupOver when done or
  // the packages were missing.
  int32_t setupStep_ = 0;
  bool setupFailed_ = false;
  std::shared_ptr<CCrewComponentBase> crew_;
};

#endif
