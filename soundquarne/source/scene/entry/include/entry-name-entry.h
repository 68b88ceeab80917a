// The name entry (process 31) of a new player: a wheel of 47 positions
// (45 letters, then confirm at 45 and delete at 46) turned with the knobs
// builds a name of up to eight letters, shown in eight slots. A blank or
// refused name is never sent: it becomes the default name. The confirmed
// name goes into the profile and to the game server's New request; a
// request that fails or stays silent is told on the error window and the
// scene returns 1, the name staying in the profile. Main thread only.
#ifndef ENTRY_NAME_ENTRY_H
#define ENTRY_NAME_ENTRY_H

#include <cstdint>

#include "app-scene.h"
#include "app-state-func.h"
#include "tl2d-layer-set.h"
#include "ui-ul-composition.h"

class CCardEntryWork;

enum {
  kNameWheelPositions = 47,
  kNameLetterCount = 45,
  kNameConfirmPosition = 45,
  kNameDeletePosition = 46,
  kNameMaxLetters = 8
};
constexpr char kDefaultPlayerName[] = "QUARNE";

// The name being edited. The length counts the letters until the name is
// full: with eight letters it stays 7 and the full flag is set, so that a
// further letter replaces the eighth.
class NameEntryBuffer {
 public:
  void Clear();
  void ResetLength();
  void SetDefault();
  // 1 for confirm with a name; 0 otherwise (a confirm on an empty name
  // sets the default name).
  int32_t Append(int32_t position);
  int32_t DeleteLast();
  int32_t GetLength() const { return length_; }
  bool IsFull() const { return full_; }
  const char *GetText() const { return text_; }
  int32_t GetPosition(int32_t index) const;

 private:
  char text_[kNameMaxLetters + 1] = {};
  int32_t positions_[kNameMaxLetters] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int32_t length_ = 0;
  bool full_ = false;
};

// The table character of a wheel position; a space outside the wheel.
char GetNameLetter(int32_t position);
int32_t GetNameLetterPosition(const NameEntryBuffer &buffer, int32_t index);
// "name_moji_ok" for 45, "name_moji_back" for 46, else the letter's sprite.
const char *GetNamePositionPicture(int32_t position);
const char *GetNameCharPicture(char character);
const char *GetNameTextPicture(const char *text, int32_t index);
// The first up to eight characters all spaces (an empty text too).
bool IsBlankName(const char *text);
// The landed taboo list's check.
bool IsTabooName(const char *name);

// The wheel, the marker that follows the knob turns, the name's slots.
class CNameEntryWindow {
 public:
  static constexpr int32_t kMarkerMoveFrames = 15;
  static constexpr int32_t kMarkerMoves = 20;
  CNameEntryWindow() = default;
  ~CNameEntryWindow() { Release(); }
  CNameEntryWindow(const CNameEntryWindow &) = delete;
  CNameEntryWindow &operator=(const CNameEntryWindow &) = delete;

  bool Attach();
  void Release();
  // A text over 8 bytes, or none, gives the default name.
  void SetName(const char *text);
  // At most size - 1 bytes (size at most 12) and a terminator.
  void CopyName(char *destination, int32_t size) const;
  void StartIntro() { state_.SetNextState(&CNameEntryWindow::StateIntro); }
  void Feed(bool confirm, bool remove, int32_t knob);
  bool IsDone() const { return state_.IsState(&CNameEntryWindow::StateDone); }
  bool IsInInput() const { return state_.IsState(&CNameEntryWindow::StateInput); }
  void Confirm();

  int32_t GetPosition() const { return position_; }
  const NameEntryBuffer &GetBuffer() const { return buffer_; }
  // The marker's drawn position.
  int32_t GetMarkerX() const { return markerX_; }
  int32_t GetMarkerY() const { return markerY_; }
  int32_t GetTargetX() const { return targetX_; }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }
  // The wheel position a slot shows (offset -5..5 of the current one).
  int32_t SlotPosition(int32_t offset) const {
    return (position_ + offset + kNameWheelPositions) % kNameWheelPositions;
  }

 private:
  struct Move {
    int32_t dx = 0, dy = 0, frame = 0;
    bool running = false;
  };
  void StateDone() {}
  void StateIntro();
  void StateInput();
  void StateOutro();
  void Turn(int32_t knob);
  int32_t PositionX(int32_t position) const;
  void Draw();
  void DrawWheel();
  void DrawMarker();
  void DrawName();
  void DrawEffect();

  CStateFuncHolder<CNameEntryWindow> state_;
  GraphicUtility::CLayerSet layers_;
  CULComposition arrowLeft_, arrowRight_;
  NameEntryBuffer buffer_;
  char initialName_[kNameMaxLetters + 1] = {};
  int32_t position_ = 0;
  bool confirmInput_ = false, deleteInput_ = false;
  int32_t knobInput_ = 0;
  int32_t baseX_ = 0, baseY_ = 0;
  int32_t restX_ = 0, restY_ = 0, targetX_ = 0, targetY_ = 0, markerX_ = 0, markerY_ = 0;
  Move moves_[kMarkerMoves];
  bool attached_ = false;
};

class CNameEntryScene : public CBaseScene {
 public:
  ~CNameEntryScene() override;
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;
  bool OnAttach(intptr_t data) override;
  void OnDetach(bool release_all) override;
  void MoveAlways() override;
  void OnRender() override;

  const CNameEntryWindow *GetWindow() const { return window_; }

 private:
  void StateEntry();
  void StateSave();
  void StateSuccess();
  void StateError();
  void Release();

  CStateFuncHolder<CNameEntryScene> state_;
  CCardEntryWork *work_ = nullptr;
  CNameEntryWindow *window_ = nullptr;
  bool returned_ = false;
};

CProcess *CreateNameEntryScene();

#endif
