// The demo music selector: at locations whose special kind is 2 or 4 an
// operator chooses, from the cabinet's buttons while a demo runs, the music
// and difficulty the next demo plays; the choice then walks through the
// music list by itself from one demo to the next. One selector at a time,
// kept across demo scenes while a mode is on.
#ifndef PLAY_DEMO_SELECTOR_H
#define PLAY_DEMO_SELECTOR_H

#include <cstdint>

enum { kDemoModeOff = 0, kDemoModes = 4, kDemoDifficulties = 5 };

// The music list the selector walks; by default the music database.
class DemoMusicList {
 public:
  virtual ~DemoMusicList() = default;
  virtual int32_t Count() const = 0;
  virtual int32_t IdAt(int32_t index) const = 0;
  // The record has the difficulty and it is unlocked.
  virtual bool IsPlayable(int32_t index, int32_t difficulty) const = 0;
  virtual const char *TitleAt(int32_t index, int32_t difficulty) const = 0;
};
const DemoMusicList &GameDataDemoMusicList();

// One frame's controls.
struct DemoSelectorInput {
  bool fxLeftPressed, serviceHeld, fxRightPressed;
  int32_t leftKnobDelta, rightKnobDelta;
};

class DemoMusicSelector {
 public:
  DemoMusicSelector(int32_t specialLocationKind, const DemoMusicList &list);

  // The frame's input from the cabinet's buttons and knobs.
  void Update();
  void Step(const DemoSelectorInput &in);
  void Draw() const;
  // The two-line status ("%s %s[br:0]%d%c %s"); empty with the mode off.
  void FormatStatus(char *buffer, int32_t size) const;
  void NextByMusic();
  void NextByDifficulty();

  bool enabled;
  int32_t requestedMusicId = 0, requestedDifficulty = 0;
  int32_t selectedMusicId = 1, selectedDifficulty = 0;

 private:
  int32_t SelectedIndex() const;
  void TurnMusic(int32_t delta);
  void TurnDifficulty(int32_t delta);
  void Select(int32_t index, int32_t difficulty);

  const DemoMusicList &list_;
};

// Made on first use from the location's special kind and the database.
DemoMusicSelector *GetDemoMusicSelector();
// The slot holds a selector: between demo scenes, a mode is on.
bool HasDemoMusicSelector();
// Empties the slot; the caller deletes the selector.
void ClearDemoMusicSelector();
// The demo scene's end: with the mode off the selector is deleted, else it
// stays for the next demo scene.
void ReleaseDemoMusicSelectorUnlessKept();
// Keeps the demo's request; with a mode on the request takes the selection,
// which then advances, and the answer is true.
bool ApplyDemoMusicSelection(DemoMusicSelector *selector, int32_t *musicId, int32_t *difficulty);

// The module-wide mode (0 off, 1 "LOAD", 2 "20SEC", 3 "FULL") and order
// (0 music first "M>G", 1 difficulty first "G>M").
int32_t GetDemoSelectorMode();
void SetDemoSelectorMode(int32_t mode);
int32_t GetDemoSelectorOrder();

#endif
