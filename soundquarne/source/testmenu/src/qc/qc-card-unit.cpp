// QCTestSpace::CCardUnit: the IC card reader's block of the QC board.
#include <cstring>

#include "device-card-unit.h"
#include "device-table.h"
#include "pwio.h"
#include "qc/qc-components.h"
#include "testmenu-base.h"

namespace QCTestSpace {

namespace {

const char kNoCard[] = "****************";
constexpr int32_t kReadFrames = 60;
constexpr int32_t kShowFrames = 180;
constexpr int32_t kDoubleZeroKey = 10;
constexpr int32_t kBoardFont = 5;
constexpr int kReaderUnit = 1;

void Print(int32_t x, int32_t y, PrintColor colour, const char *text) {
  PrintTextEx(x, y, colour, kBoardFont, kTestMenuAlignLeft, "%s", text);
}

}  // namespace

bool CCardUnit::Initialize(int32_t priority) {
  Create(priority);
  mode_ = kModeRead;
  state_ = 0;
  frames_ = 0;
  card_found_ = false;
  std::strcpy(card_id_, kNoCard);
  std::memset(history_, ' ', kHistorySize);
  history_[kHistorySize] = '\0';
  return true;
}

const char *CCardUnit::ModeName(int32_t mode) {
  static const char *const kNames[kModeCount] = {"READ", "STOP", "OFF"};
  return mode >= 0 && mode < kModeCount ? kNames[mode] : "";
}

void CCardUnit::StepMode(int32_t delta) { mode_ = ((mode_ + delta) % kModeCount + kModeCount) % kModeCount; }

// Digits push the history right and go in front; "00" goes in front whole.
void CCardUnit::TakeKeys() {
  CCardUnitDevice *reader = GetCardUnitDevice();
  if (!reader) return;
  for (int32_t key = 0; key <= kDoubleZeroKey; ++key) {
    if (!reader->IsKeyPressed(key)) continue;
    int32_t width = key == kDoubleZeroKey ? 2 : 1;
    std::memmove(history_ + width, history_, kHistorySize - width);
    if (key == kDoubleZeroKey)
      history_[0] = history_[1] = '0';
    else
      history_[0] = (char)('0' + key);
  }
}

bool CCardUnit::Update() {
  CCardUnitDevice *reader = GetCardUnitDevice();
  if (reader && state_ == 0) {
    if (mode_ == kModeRead) {
      reader->StartRead(false);
      state_ = 2;
      frames_ = 0;
    } else if (mode_ == kModeStop) {
      reader->ResetCardRead();
    } else {
      pw_io_vrdq_control_power_supply(kReaderUnit, 0);
    }
  } else if (reader && state_ == 2) {
    if (!reader->IsBusy()) {
      card_found_ = reader->IsCardRead();
      char uid[kIdSize + 1] = {};
      if (reader->CopyCardUid(uid, sizeof uid)) std::strcpy(card_id_, uid);
      state_ = 3;
    } else if (frames_ > kReadFrames || mode_ != kModeRead) {
      card_found_ = false;
      reader->ResetCardRead();
      state_ = 0;
    }
  } else if (state_ == 3 && frames_ > kShowFrames) {
    std::strcpy(card_id_, kNoCard);
    state_ = 0;
  }
  TakeKeys();
  ++frames_;
  return true;
}

void CCardUnit::DrawBlock(int32_t sent, int32_t ok, int32_t consecutive_errors) const {
  int32_t x = (int32_t)GetX(), y = (int32_t)GetY();
  CCardUnitDevice *reader = GetCardUnitDevice();
  bool busy = reader && reader->IsBusy();
  Print(x, y, kTestMenuWhite, "IC CARD UNIT");
  Print(x + 32, y + 24, kTestMenuGreen, "COM PACKET");
  PrintTextEx(x + 256, y + 24, consecutive_errors > 2 ? kTestMenuRed : kTestMenuGreen, kBoardFont,
              kTestMenuAlignLeft, "%d/%d(%d%%)", ok, sent, sent ? ok * 100 / sent : 0);
  Print(x + 32, y + 48, kTestMenuGreen, "IC STATE");
  const char *state = mode_ == kModeOff ? "OFF" : state_ == 3 ? "WAIT" : busy ? "READ" : "STOP";
  Print(x + 256, y + 48, kTestMenuGreen, state);
  Print(x + 32, y + 72, kTestMenuGreen, "IC NODE");
  Print(x + 256, y + 72, kTestMenuGreen, card_id_);
  Print(x + 32, y + 96, busy ? kTestMenuRed : kTestMenuGreen, "10Key");
  Print(x + 256, y + 96, kTestMenuGreen, history_);
  for (int32_t key = 0; reader && key <= kDoubleZeroKey; ++key) {
    if (!reader->IsKeyHeld(key)) continue;
    char digit[3] = {(char)('0' + key), '\0', '\0'};
    Print(x + 128 + 16 * key, y + 120, kTestMenuGreen, key == kDoubleZeroKey ? "00" : digit);
  }
}

}  // namespace QCTestSpace
