// The play scene (process 18): plays the chart of one play request. It
// loads the chart, the music and the play's graphics packages on its load
// thread, runs the play screen once per frame until the play is over,
// hands the play's stage to the stage results and returns to its caller:
// 0 after a play (or a play that could not start), 17 after an
// interrupted one. Without a request it returns 0 at once and records no
// stage.
#ifndef PLAY_SCENE_H
#define PLAY_SCENE_H

#include <cstdint>
#include <vector>

#include "app-pjo-scene.h"
#include "chart-play-record.h"
#include "match-records.h"

class cGameScreen;
class cNoteData;
class cGameSceneWork;
struct SourcePart;
struct StageResultData;

// The current stage state of a credit's last stage.
constexpr int32_t kGameOverStageState = 3;

class CGameScene : public CPJOBaseScene {
 public:
  CGameScene();
  ~CGameScene() override;

  bool OnAttachScene(intptr_t data) override;
  void LoadInThread() override;
  void OnLoaded() override;
  void MoveMain(bool first) override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;
  void OnDetachScene() override;
  // The play gives back its own packages: the whole stage 5 would take
  // the shell's with it (the error screen's), which stay in use.
  void OnDetach() override { Dispose(false); }
  virtual void RequestMain() { SetNextPhase(kPjoPhaseMain); }
  virtual void RequestEnd(intptr_t data) { FinishScene(data); }

  // True when the chart, the music and the graphics packages all loaded.
  bool DataLoad();
  // The request's chart (the developer's test chart under its debug bit)
  // into the note data, and bank 2 from the request's sound, each timed.
  bool LoadChart(cNoteData *noteData) const;
  bool LoadMusic() const;
  // Stores the play's stage; its clear mark.
  int32_t SetStageResultGameData();
  // What a finished play leaves: the player's hi-speed and last music,
  // the stage, a failed stage's count.
  void HandOverPlay();
  // Bank 2 at the music record's level; a music outside the records' range
  // keeps the level it was loaded at.
  void SetMusicVolume(const cGameSceneWork &work) const;

 protected:
  bool IsMatchingPlay() const;

  PlayMusicRecord record_ = {};
  cGameScreen *screen_ = nullptr;
  // The primitives' default texel bias when the scene was made.
  float savedTexelBias_[4] = {};
  cGameSceneWork *m_pGameSceneWork = nullptr;
  bool resultHanded_ = false;
  bool chartLoaded_ = false, soundLoaded_ = false;
  bool playing_ = false;
};

CProcess *CreateGameScene();

// Bank 2 from the sound file, effected as the chart asks; a chart that
// cannot be opened gives the sound as it is.
bool LoadPlaySound(const char *soundPath, const char *chartPath);

// The music starts with the play clock: once the clock runs, the first
// call plays bank 2's voices with the plain one heard and sets *started.
void StartPlayMusicWithClock(bool *started);

// The play's graphics packages, loaded and released together.
bool LoadPlayPackages();
bool ReleasePlayPackages();
bool ArePlayPackagesKnown();

// The stage-music guard: the music each stage of the credit started with.
// LogMax300 answers the music recorded for the current stage, logging the
// mismatch, when id differs from it while the guard is armed.
void RecordStageMusic(const PlayMusicRecord &record, bool counts);
// "naeim" by difficulty 0..4, '?' outside.
char DifficultyLetter(int32_t difficulty);
int32_t LogMax300(int32_t id, const char *label);
void ResetStageMusicGuard();
void SetStageMatchedCount(int32_t count);
// A generated music's stage: its source parts (music ids, and music ids
// with difficulties for the report) and its chart's lowest and highest
// tempo in hundredths, both 0 when the chart does not read.
void FillGeneratedStage(const std::vector<SourcePart> &parts, const char *chartPath, StageResultData *stage);

// The player's own entry, from the profile and the play work; published,
// it starts the play's matching with the play's music.
void BuildPlayerEntry(PlayerEntryRecord *entry);
void PublishPlayerEntry();
// The network settings' shop name into the play work, for the entry.
void SetWorkShopName(cGameSceneWork *work);

#endif
