// The rows of the settings menus, the cursor walk over them, the footer
// guide lists, and the steps all settings menus share for FACTORY
// SETTINGS, SAVE AND EXIT and EXIT. A table is a static array of rows;
// only kind bit 0 (disabled) changes while its menu runs.
#ifndef TESTMENU_TABLES_H
#define TESTMENU_TABLES_H

#include <cstdint>

#include "testmenu-base.h"

enum {
  kTestRowItem = 0,
  kTestRowDisabled = 1,  // not drawn (its line stays), not selectable
  kTestRowInfo = 2,      // drawn, not selectable
  kTestRowBlank = 4      // not drawn, takes its line, not selectable
};

inline bool IsTestRowSelectable(int32_t kind) {
  return (kind & (kTestRowDisabled | kTestRowInfo | kTestRowBlank)) == 0;
}
inline bool IsTestRowDrawn(int32_t kind) {
  return (kind & (kTestRowDisabled | kTestRowBlank)) == 0;
}

template <class Scene>
struct TestMenuItemRow {
  const char *label;
  void (Scene::*handler)();
  int32_t kind;
};

// The clock table's shape: becomes_state set makes the handler the state.
template <class Scene>
struct TestMenuClockRow {
  const char *label;
  void (Scene::*handler)();
  uint8_t becomes_state;
  int32_t kind;
};

// From cursor one row at a time in direction (+1 down, -1 up), wrapping,
// over the rows that cannot be selected; cursor itself when no other row
// can be.
template <class Row>
int32_t WalkTestMenuRows(const Row *rows, int32_t count, int32_t cursor, int32_t direction) {
  int32_t index = cursor;
  for (int32_t tries = 0; tries < count; ++tries) {
    index = (index + direction + count) % count;
    if (IsTestRowSelectable(rows[index].kind)) return index;
  }
  return cursor;
}

// The walk's direction this frame from the repeat set: +1 for B or TEST,
// -1 for A, 0 for neither.
int32_t TestMenuWalkDirection();

// The footer guide lists.
extern const char *const kFooterChangeValue[];
extern const char *const kFooterExecute[];
extern const char *const kFooterColourValue[];
extern const char *const kFooterExitOnly[];
extern const char *const kFooterYesNo[];
extern const char *const kFooterEcoEdit[];
extern const char *const kFooterBookkeepingItems[];
extern const char *const kFooterBookkeepingPages[];
extern const char *const kFooterListValue[];
extern const char *const kFooterListValueScroll[];

extern const char kSaveQuestion[];  // "YOU HAVE NOT SAVED YET. SAVE CHANGES NOW?"

// The status line of a settings menu at (540, 1660).
enum TestMenuStatus {
  kStatusNone,
  kStatusSaving,          // "NOW SAVING", red
  kStatusNoModification,  // "NO MODIFICATION", white
  kStatusSaveFailed       // "SAVE FAILED", red
};
void DrawTestMenuStatus(TestMenuStatus status);

constexpr int32_t kStatusFrames = 120;

// A settings menu: the attach-time and the working copy of its record are
// the derived scene's; this base runs the steps after the walk. Each step
// function takes the holder's step and frames in the step and answers the
// step to go on with (the same step to stay).
class CSettingsTestMenuScene : public CBaseTestMenuScene {
 public:
  void OnRender() override;

 protected:
  enum { kStepWalk = 0, kStepDone = 99 };
  // The working copy differs from the attach-time copy.
  virtual bool WorkingDiffers() const = 0;
  // Stores and writes the working copy; on_exit: the YES of EXIT's
  // question. True when the record was written.
  virtual bool StoreWorking(bool on_exit) = 0;
  // The record's name for the log line of a failed write.
  virtual const char *RecordName() const = 0;

  // SAVE AND EXIT from step 1: store, 120 frames of the status, return.
  int32_t SaveAndExitStep(int32_t step, int32_t frames);
  // Once the status has shown its frames (frames: the frames in the step
  // that shows it), returns to the caller; true then.
  bool ReturnAfterStatus(int32_t frames);
  // EXIT from step 1: the question when something changed, then the
  // saving or no-modification status, then return.
  int32_t ExitStep(int32_t step, int32_t frames);
  // A SAVE AND EXIT or EXIT row's frame: the cursor walks on (walk answers
  // true when it moved) until the row's press, whose status shows in the
  // frame of the press; then the steps run to the return.
  template <class Holder, class Walk>
  void RunRowSteps(Holder &holder, bool save, Walk walk) {
    int32_t step = holder.GetStep();
    if (step == kStepWalk) {
      if (walk()) return;
      if (IsTestMenuKeyPressed(kTestKeysExecute)) {
        if (save) status_ = kStatusSaving;
        holder.SetStep(1);
      }
      return;
    }
    int32_t next = save ? SaveAndExitStep(step, holder.GetFramesInStep()) : ExitStep(step, holder.GetFramesInStep());
    if (next != step) holder.SetStep(next);
  }

  TestMenuStatus status_ = kStatusNone;

 private:
  void Store(bool on_exit);
};

#endif
