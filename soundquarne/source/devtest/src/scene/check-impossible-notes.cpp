// The unplayable-notes check as a scene: one music of the music database
// a frame, so the game loop keeps running, then the end screen with the
// run's first finding until TEST leaves for the test mode.
#include "app-scene.h"
#include "devtest-notes-check.h"
#include "devtest-scenes.h"
#include "ui-print.h"

namespace {

constexpr int32_t kEndScreenFont = 4;
constexpr int32_t kEndScreenX = 30;
const PrintColor kWhite = {1, 1, 1, 1};

class CCheckImpossibleNotes : public CBaseScene {
 public:
  using CBaseScene::OnAttach;

  bool OnAttach(intptr_t data) override {
    CBaseScene::OnAttach(data);
    const int32_t *mode = reinterpret_cast<const int32_t *>(data);
    strict_ = mode && *mode == kNotesCheckHard;
    run_.Start(strict_);
    return true;
  }

  void MoveIn() override { StartMain(); }

  void MoveMain() override {
    if (!run_.IsDone()) run_.Step();
  }

  void OnRender() override {
    CBaseScene::OnRender();
    if (!run_.IsDone()) {
      PrintTextEx(kEndScreenX, 50, kWhite, kEndScreenFont, 0, "%s", strict_ ? "NOTES CHECK HARD" : "NOTES CHECK NORMAL");
      return;
    }
    PrintTextEx(kEndScreenX, 50, kWhite, kEndScreenFont, 0, "Check the end.");
    PrintTextEx(kEndScreenX, 100, kWhite, kEndScreenFont, 0, "The results are output to the");
    PrintTextEx(kEndScreenX, 125, kWhite, kEndScreenFont, 0, "contents\\ImpossibleNotes.csv.");
    PrintTextEx(kEndScreenX, 150, kWhite, kEndScreenFont, 0, "%s", FirstFindingText().c_str());
    PrintTextEx(kEndScreenX, 175, kWhite, kEndScreenFont, 0, "check version 20190415");
  }

 private:
  std::string FirstFindingText() const {
    const std::string &line = run_.GetFirstLine();
    return line.empty() ? "No finding." : "First: " + line.substr(0, line.size() - 1);
  }

  bool strict_ = false;
  NotesCheckRun run_;
};

}  // namespace

CProcess *CreateCheckImpossibleNotes() { return new CCheckImpossibleNotes; }
