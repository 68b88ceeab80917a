// What the attract scenes ask of the cabinet alike: a card handed over for
// card entry, the credit's shortfall, the credit status, the data error.
#ifndef SCENE_ATTRACT_INPUT_H
#define SCENE_ATTRACT_INPUT_H

#include <cstdint>

// A card on the reader, the partner's server connected and the shop open.
bool IsAttractCardTouched();
// A card unit left idle without a card after a read that ended is started
// on a new read every 60th frame of a scene (frame 0 never).
bool IsCardUnitRearmFrame(int32_t frame, int32_t state, bool holds_card);
// The same over the cabinet's card unit, when it has one.
void RearmIdleCardUnit(int32_t frame);
// A scene's start: the card read so far forgotten and, when the unit is
// idle, a new read started, so that a card touched on this screen counts.
void RestartCardReading();
// Credits still missing for one play (0: a play can start).
int32_t CreditShortfall();
// Reads the credit status; false (values kept) when the read fails.
bool ReadCreditStatus(int32_t values[2]);
// Watches the credit status for a change. The demo plays compare each read
// with the one before, from the read at their start, and a read that fails
// ends the watch for the scene; the information board compares each with
// the first good read, so that its close still sees the coin that ended
// the pages.
enum class CreditWatchRule { kAgainstLastUntilAFailedRead, kAgainstFirst };
class CreditWatch {
 public:
  using Reader = bool (*)(int32_t values[2]);
  explicit CreditWatch(CreditWatchRule rule, Reader read = ReadCreditStatus) : rule_(rule), read_status_(read) {}
  void Start();
  // A later good read whose values differ from the kept ones.
  bool HasChanged();

 private:
  CreditWatchRule rule_;
  Reader read_status_;
  bool read_ = false;
  bool readable_ = true;
  int32_t values_[2] = {};
};
// The operator's cabinet volumes, and the amplifier's third channel at 1.
void ApplyAttractSoundSettings();
// The fatal "HDD DATA ERROR (GRAPHIC)" screen.
void ShowAttractDataError();

#endif
