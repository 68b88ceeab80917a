// The generated-music test of the developer test table: pick source parts
// from a table of the source musics (or at random), plan a generated track
// from them, render it, listen to it, round-trip its parameters through
// their text, play it through the play and result scenes, and list every
// three-music combination the planner rejects into "automationNG.csv".
// Main thread, but for the combination check's one worker.
#ifndef DEVTEST_GENMUSIC_H
#define DEVTEST_GENMUSIC_H

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "app-state-func.h"
#include "devtest-registry.h"
#include "genmusic-system.h"
#include "ui-ul-texture.h"

namespace TL2D {
class CLayer;
}
namespace TLSoundLib2017 {
class CVoice;
}

namespace TeldaneTest {

using AutomaSystem = VavodovevoZizeruzu::CVavodovevoZizeruzuSystem;

constexpr float kAutomaPlanTempo = 165.0f;
constexpr int32_t kAutomaGrade = 8;
// The fallback parts stop planning after this many refusals, so a planner
// that never accepts them cannot hang the test.
constexpr int32_t kAutomaFallbackTries = 100;

// A parameter record of this test: the parts, default option blocks, the
// grade.
AutomationParams MakeAutomaParams(const std::vector<SourcePart> &parts, int32_t grade);
// Plans the fixed fallback parts until one plan holds, at most
// kAutomaFallbackTries times; false (one log line) when none did.
bool PlanAutomaFallback(AutomaSystem &system, int32_t grade);
// Up to ten tries of at most pick_count random parts of one level band
// from the sources, each try planned with the track's parts so far; the
// selection ends as the track's parts, or empty when nothing planned.
void PickRandomAutomaParts(AutomaSystem &system, const std::vector<int32_t> &sources, int32_t grade,
                           int32_t pick_count, std::mt19937 &random, std::vector<SourcePart> *selection);
// Adds (music, difficulty) unless exactly it was selected; either way no
// other difficulty of that music stays selected.
void ToggleAutomaPart(std::vector<SourcePart> *selection, int32_t music, int32_t difficulty);

// Every three of the musics (in order, i < j < k) that contains a selected
// music, or all of them with none selected; stops early on abort.
void WalkAutomaCombinations(const std::vector<int32_t> &musics, const std::vector<int32_t> &selected,
                            const std::atomic<bool> &abort, void (*visit)(void *user, const int32_t combo[3]),
                            void *user);

// The combination check: counts the combinations on the caller's thread,
// then plans each on its own worker and writes every refused one to the
// file between "check start." and "check end." lines.
class AutomaNgCheck {
 public:
  AutomaNgCheck();
  ~AutomaNgCheck();
  AutomaNgCheck(const AutomaNgCheck &) = delete;
  AutomaNgCheck &operator=(const AutomaNgCheck &) = delete;

  // musics: the candidates whose novice chart exists. False, with one log
  // line and nothing checked, when the file cannot be opened for writing.
  bool Start(const char *path, const std::vector<int32_t> &musics, const std::vector<int32_t> &selected,
             AutomaSystem &system, int32_t grade);
  bool IsRunning() const;
  void Abort() { abort_ = true; }
  // Ends the file once the worker has no job left; true when it did.
  bool FinishWhenIdle();
  int32_t GetTotal() const { return total_; }
  int32_t GetProgress() const { return progress_; }
  // The combination being planned now (a copy).
  std::vector<int32_t> GetCombination();

 private:
  static void Count(void *user, const int32_t combo[3]);
  static void Check(void *user, const int32_t combo[3]);

  std::FILE *file_ = nullptr;
  AutomaSystem *system_ = nullptr;
  int32_t grade_ = kAutomaGrade;
  std::vector<int32_t> musics_, selected_;
  std::atomic<int32_t> total_{0}, progress_{0};
  std::atomic<bool> abort_{false};
  std::mutex lock_;
  std::vector<int32_t> combination_;
  std::unique_ptr<KzmX::KzmBackgroundWorkerThreadPool> pool_;
};

class AutomaParadiseTest : public ITest {
 public:
  AutomaParadiseTest();
  ~AutomaParadiseTest() override;
  void Init(bool returned, intptr_t data) override;
  bool Update(bool returned, intptr_t data) override;
  void Draw() override;
  void Term() override;


 private:
  using States = CStateFuncHolder<AutomaParadiseTest>;

  void StateLoading();
  void StateMainMenu();
  void StateMusicSelect();
  void StateGenerate();
  void StateRandomPick();
  void StateRegenerate();
  void StateSerialize();
  void StateDeserialize();
  void StatePreview();
  void StateStartGame();
  void StateNgCheck();

  // Draws the progress text on the state's first frame; true on the next,
  // when the state does its work.
  bool ShowProgress(const char *what);
  void MoveCursors();
  void ToggleUnderCursor();
  std::string MainMenuText(bool generated) const;
  std::string NgCheckText();
  void DrawMusicTable();
  void StartNgCheck();

  States states_;
  // The scene's move flag of this frame: a called process has returned.
  bool returned_ = false;
  std::string text_;
  std::shared_ptr<TLSoundLib2017::CVoice> preview_;
  std::vector<SourcePart> selection_;
  std::vector<int32_t> candidates_;
  std::string serial_;
  int32_t grade_ = 0;
  std::vector<int32_t> sources_;
  int32_t pick_count_ = 3;
  TL2D::CLayer *screen_ = nullptr;
  CULMusicJacketTexture jacket_;
  int32_t difficulty_cursor_ = -1, music_cursor_ = 0, first_row_ = 0;
  std::unique_ptr<AutomaNgCheck> check_;
};

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateAutomaParadiseTest();

#endif
