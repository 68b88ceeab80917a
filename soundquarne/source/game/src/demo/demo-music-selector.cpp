// The demo music selector. Every search for a playable pair is bounded by
// one full pass over what it can visit: with nothing playable the
// selection stays as it was.
#include <cstdio>

#include "device-input.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-music-font.h"
#include "play-demo-selector.h"

namespace {

// The 2D engine draws its highest level first: the status takes the
// front-most, over the play screen.
enum { kButtonService = 1, kButtonFxLeft = 8, kButtonFxRight = 9, kStatusSize = 512, kSelectorPriority = 0 };
// The highest difficulty the automatic walks step up to. Index 4 can still be picked by
// TurnDifficulty, which wraps over all the difficulties; from there both walks go back to 0.
enum { kLastWalkDifficulty = 3 };

const char *const kModeNames[kDemoModes] = {"", "LOAD", "20SEC", "FULL"};
const char kDifficultyLetters[kDemoDifficulties + 1] = "naeim";
constexpr float kWhite[4] = {1, 1, 1, 1}, kBlack[4] = {0, 0, 0, 1}, kNoAdd[4] = {0, 0, 0, 0};

// The mode and order live outside the selector object, so they outlast its deletion and the next
// one picks them up.
int32_t g_mode = kDemoModeOff;
int32_t g_order = 0;
DemoMusicSelector *g_selector = nullptr;

// C++ gives the remainder the sign of the dividend, so the count is added before a second
// remainder: Wrap(-1, 5) is (-1 + 5) % 5 = 4. The count must not be zero.
int32_t Wrap(int32_t value, int32_t count) { return ((value % count) + count) % count; }

// Looks the database up again on each call and holds no pointer to it. Without a database the list
// counts as empty.
class GameDataList : public DemoMusicList {
 public:
  int32_t Count() const override {
    CMusicInfoGameData *db = GetMusicInfoGameData();
    return db ? db->GetMusicCount() : 0;
  }
  int32_t IdAt(int32_t index) const override {
    const MusicInfoData *m = At(index);
    return m ? m->GetMusicId() : 0;
  }
  // A chart must exist and also have a nonzero limited value; a bad index gives a null row and so
  // false.
  bool IsPlayable(int32_t index, int32_t difficulty) const override {
    const MusicInfoData *m = At(index);
    return m && m->HasDifficulty(difficulty) && m->GetLimited(difficulty) != 0;
  }
  const char *TitleAt(int32_t index, int32_t difficulty) const override {
    const MusicInfoData *m = At(index);
    return m ? m->GetTitleName(difficulty) : "";
  }

 private:
  static const MusicInfoData *At(int32_t index) {
    CMusicInfoGameData *db = GetMusicInfoGameData();
    return db ? db->GetMusicByIndex(index) : nullptr;
  }
};

}  // namespace

const DemoMusicList &GameDataDemoMusicList() {
  static const GameDataList list;
  return list;
}

// Location kinds other than 2 and 4 disable the selector and also force the shared mode off, which
// makes ApplyDemoMusicSelection leave the caller's values alone.
DemoMusicSelector::DemoMusicSelector(int32_t specialLocationKind, const DemoMusicList &list)
    : enabled(specialLocationKind == 2 || specialLocationKind == 4), list_(list) {
  if (!enabled) g_mode = kDemoModeOff;
}

// Searches by id, since the selection is kept as an id and not as a position. An id that is not in
// the list counts as the first music.
int32_t DemoMusicSelector::SelectedIndex() const {
  for (int32_t i = 0, n = list_.Count(); i < n; ++i)
    if (list_.IdAt(i) == selectedMusicId) return i;
  return 0;
}

void DemoMusicSelector::Select(int32_t index, int32_t difficulty) {
  selectedMusicId = list_.IdAt(index);
  selectedDifficulty = difficulty;
}

// Jumps by the whole delta, then goes on one music at a time in the same direction until one is
// playable at the current difficulty. With 10 musics, index 8 and delta 3, it tries 1, then 2,
// then 3.
void DemoMusicSelector::TurnMusic(int32_t delta) {
  int32_t n = list_.Count(), step = delta > 0 ? 1 : -1;
  int32_t index = Wrap(SelectedIndex() + delta, n);
  for (int32_t tries = 0; tries < n; ++tries, index = Wrap(index + step, n)) {
    if (!list_.IsPlayable(index, selectedDifficulty)) continue;
    Select(index, selectedDifficulty);
    return;
  }
}

// Takes just the sign of the delta, so a fast turn still moves to the next playable difficulty.
// The last try is the starting difficulty itself.
void DemoMusicSelector::TurnDifficulty(int32_t delta) {
  int32_t index = SelectedIndex(), d = selectedDifficulty;
  for (int32_t tries = 0; tries < kDemoDifficulties; ++tries) {
    d = Wrap(d + (delta > 0 ? 1 : -1), kDemoDifficulties);
    if (!list_.IsPlayable(index, d)) continue;
    selectedDifficulty = d;
    return;
  }
}

void DemoMusicSelector::Step(const DemoSelectorInput &in) {
  if (!enabled) return;
  // Past the last mode the remainder brings the mode back to 0. It is changed before the off test
  // below, or the mode could not be switched on from here.
  if (in.fxLeftPressed && in.serviceHeld) g_mode = (g_mode + 1) % kDemoModes;
  if (in.fxRightPressed) g_order ^= 1;
  // The empty list must stop here, because TurnMusic divides by the count in Wrap.
  if (g_mode == kDemoModeOff || list_.Count() == 0) return;
  if (in.leftKnobDelta != 0) TurnMusic(in.leftKnobDelta);
  if (in.rightKnobDelta != 0) TurnDifficulty(in.rightKnobDelta);
}

void DemoMusicSelector::Update() {
  Step(DemoSelectorInput{IsButtonPressed(kButtonFxLeft), IsButtonHeld(kButtonService),
                         IsButtonPressed(kButtonFxRight), GetKnobDelta(0, 0, false), GetKnobDelta(1, 0, false)});
}

// Music first: the next music, and past the end the first music with the
// next difficulty (0..3, 4 going to 0).
void DemoMusicSelector::NextByMusic() {
  int32_t n = list_.Count(), index = SelectedIndex(), d = selectedDifficulty;
  // Music count times difficulty count bounds the walk. With 3 musics, index 2 at difficulty 1 is
  // followed by index 0 at difficulty 2.
  for (int32_t tries = 0; tries < n * kDemoDifficulties; ++tries) {
    if (++index >= n) {
      index = 0;
      d = d >= kLastWalkDifficulty ? 0 : d + 1;
    }
    if (!list_.IsPlayable(index, d)) continue;
    Select(index, d);
    return;
  }
}

// Difficulty first: 0..3 on one music, then the next music from 0; 4 goes
// to 0 on the same music.
void DemoMusicSelector::NextByDifficulty() {
  int32_t n = list_.Count(), index = SelectedIndex(), d = selectedDifficulty;
  for (int32_t tries = 0; tries < n * kDemoDifficulties; ++tries) {
    // Tests the old difficulty, so it has to come before the next line changes it: music 5 at 3
    // becomes music 6 at 0, while music 5 at 4 becomes music 5 at 0.
    if (d == kLastWalkDifficulty) index = Wrap(index + 1, n);
    d = d >= kLastWalkDifficulty ? 0 : d + 1;
    if (!list_.IsPlayable(index, d)) continue;
    Select(index, d);
    return;
  }
}

// Leaves an empty string when the mode is off or out of range. The size must be at least 1; a
// longer status is cut to fit.
void DemoMusicSelector::FormatStatus(char *buffer, int32_t size) const {
  buffer[0] = '\0';
  if (g_mode <= kDemoModeOff || g_mode >= kDemoModes) return;
  int32_t d = selectedDifficulty;
  char letter = d >= 0 && d < kDemoDifficulties ? kDifficultyLetters[d] : '?';
  const char *title = list_.Count() > 0 ? list_.TitleAt(SelectedIndex(), d) : "";
  snprintf(buffer, (size_t)size, "%s %s[br:0]%d%c %s", kModeNames[g_mode], g_order == 1 ? "G>M" : "M>G",
           selectedMusicId, letter, title ? title : "");
}

void DemoMusicSelector::Draw() const {
  FontSetHandle *font = g_mode != kDemoModeOff ? GetMusicFontSet() : nullptr;
  if (!font) return;
  char status[kStatusSize];
  FormatStatus(status, sizeof status);
  DrawFontSetText(font, 10, 1000, kSelectorPriority, "[c:0ff]SERVICE+FX-L/R: MODE/SKIP[br:0]VOL-L/R: M-ID/GRADE",
                  nullptr, 1, 1, kWhite, kNoAdd, 0, kAnchorStart, kAnchorStart);
  // The status is drawn twice, white and black, one pixel apart in both directions, so that it has
  // an edge against the picture behind it.
  DrawFontSetText(font, 301, 1001, kSelectorPriority, status, nullptr, 1, 1, kWhite, kNoAdd, 0, kAnchorStart,
                  kAnchorStart);
  DrawFontSetText(font, 300, 1000, kSelectorPriority, status, nullptr, 1, 1, kBlack, kNoAdd, 0, kAnchorStart,
                  kAnchorStart);
}

// Built on first use; the location kind is read just then and holds for the life of that object.
DemoMusicSelector *GetDemoMusicSelector() {
  if (!g_selector) g_selector = new DemoMusicSelector(GetSpecialLocationKind(), GameDataDemoMusicList());
  return g_selector;
}

bool HasDemoMusicSelector() { return g_selector != nullptr; }

void ClearDemoMusicSelector() { g_selector = nullptr; }

// With a mode on, the selector and its current selection stay for the next demo. Otherwise it is
// deleted, and the pointer cleared so that GetDemoMusicSelector builds a new one.
void ReleaseDemoMusicSelectorUnlessKept() {
  if (g_mode != kDemoModeOff) return;
  delete g_selector;
  g_selector = nullptr;
}

// Notes what the caller asked for, then replaces it with the current selection and moves on to the
// next pair. The step comes after the copy, so the pair shown in the status is the one the next
// call hands out.
bool ApplyDemoMusicSelection(DemoMusicSelector *selector, int32_t *musicId, int32_t *difficulty) {
  selector->requestedMusicId = *musicId;
  selector->requestedDifficulty = *difficulty;
  if (g_mode == kDemoModeOff) return false;
  *musicId = selector->selectedMusicId;
  *difficulty = selector->selectedDifficulty;
  if (g_order == 0)
    selector->NextByMusic();
  else
    selector->NextByDifficulty();
  return true;
}

int32_t GetDemoSelectorMode() { return g_mode; }
void SetDemoSelectorMode(int32_t mode) { g_mode = mode >= 0 && mode < kDemoModes ? mode : kDemoModeOff; }
int32_t GetDemoSelectorOrder() { return g_order; }
