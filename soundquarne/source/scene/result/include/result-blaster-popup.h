// The blaster gate pop-up of the track result: the gate's track (jacket,
// title, artist, difficulty and level), the gate's total energy, and the
// energy still needed counted down by what this play earned. A play that
// reaches the gate plays the "get" animation, any other the "up" one.
// A raised energy rate floats a message made from the event data's blaster
// texts over the count. Driven by the result scene: Start, then Update and
// Draw each frame; a START press once closable becomes RequestSkip; the
// scene goes on when the pop-up is idle again. Its packages are loaded for
// the scene, which releases them when it goes. Main thread only.
#ifndef RESULT_BLASTER_POPUP_H
#define RESULT_BLASTER_POPUP_H

#include <cstdint>
#include <memory>
#include <string>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "gamehelper-jacket.h"
#include "tl2d-layer-set.h"
#include "result-popup-parts.h"

class CULKazariFont;
class InlineTextLine;
struct MusicInfoData;

constexpr int32_t kBlasterPackage = 90, kBlasterSidePackage = 91;
constexpr int32_t kBlasterDigits = 4;
constexpr int32_t kBlasterRedLimit = 1000;
constexpr int32_t kBlasterGetFrames = 660;
constexpr int32_t kBlasterPlainRate = 10;

// ---- The rules ----
// What one frame of the count takes off: 1 below a gain of 100, else a
// fiftieth of the gain, moved off a multiple of 10.
int32_t BlasterCountStep(int32_t gain);
// The digit of a value at 1000, 100, 10 or 1 (index 0..3).
int32_t BlasterDigitOf(int32_t value, int32_t index);
// A blaster text with its "%d" (the first only) replaced by the value and
// "%%" by "%"; any other conversion stays as it stands. The texts come
// from the event data and are never used as formats.
std::string FormatBlasterText(const char *text, int32_t value);
// The two lines of the message for a rate in tenths; both empty when the
// rate is not raised or text 2 is empty.
void BuildBlasterMessage(int32_t rate, std::string *first, std::string *second);
// A leading "x,y" and one more character are cut off; the position is
// (0, 0) without them.
struct BlasterMessageText {
  int32_t x = 0, y = 0;
  std::string text;
};
BlasterMessageText SplitBlasterMessagePosition(const std::string &text);

// One digit of the count over the "count" movie: the current digit on
// "num_usr", the next on "num2_usr". The change shows at once.
class BlasterDigitCounter {
 public:
  BlasterDigitCounter() = default;
  ~BlasterDigitCounter() { Release(); }
  BlasterDigitCounter(const BlasterDigitCounter &) = delete;
  BlasterDigitCounter &operator=(const BlasterDigitCounter &) = delete;

  // Without package 90 the counter has no layer and does nothing.
  void Init(TL2D::CLayer *parent, int32_t priority, const char *placeholder, int32_t digit, bool red);
  void SetDigit(int32_t digit, bool red);
  void Update();
  void Draw();
  void SetVisible(bool visible);
  void Release();

  int32_t GetDigit() const { return current_; }
  int32_t GetNextDigit() const { return next_; }
  bool IsRed() const { return currentRed_; }
  bool IsShown() const { return visible_; }
  TL2D::CLayer *GetLayer() const { return layer_; }

 private:
  TL2D::CLayer *layer_ = nullptr;
  TL2D::CLayer *parent_ = nullptr;
  std::string placeholder_;
  int32_t current_ = 0, next_ = 0;
  bool currentRed_ = false, nextRed_ = false;
  bool visible_ = true;
};

// Two texts that take turns every 10 frames over the count.
class BlasterMessageLine {
 public:
  BlasterMessageLine();
  ~BlasterMessageLine();
  BlasterMessageLine(const BlasterMessageLine &) = delete;
  BlasterMessageLine &operator=(const BlasterMessageLine &) = delete;

  void Init(int32_t priority, const std::string &first, const std::string &second);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  void Update();
  void Draw();

  bool IsShown() const { return visible_; }
  int32_t GetX() const { return x_; }
  int32_t GetY() const { return y_; }
  const std::string &GetText(int32_t n) const { return texts_[n & 1]; }
  // The text drawn this frame.
  const std::string &GetShownText() const { return texts_[texts_[1].empty() ? 0 : frames_ / 10 % 2]; }

 private:
  void SetVisible(bool visible);

  std::unique_ptr<InlineTextLine> line_;
  std::string texts_[2];
  int32_t x_ = 0, y_ = 0;
  int32_t frames_ = 0;
  bool visible_ = false;
};

class CBlasterPopUp : public CResultPopUpBase {
 public:
  CBlasterPopUp(int32_t musicId, int32_t difficulty, int32_t remaining, int32_t gain, int32_t rate, int32_t total);
  ~CBlasterPopUp() override;

  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  void Start();
  bool IsIdle() const;

  // What the screen shows.
  int32_t GetRemaining() const { return remaining_; }
  int32_t GetGain() const { return gain_; }
  int32_t GetDisplayed() const { return displayed_; }
  bool IsReached() const { return reached_; }
  bool IsRed() const { return red_; }
  bool IsCounting() const { return states_.IsState(&CBlasterPopUp::StateFuncCount); }
  bool IsGetting() const { return states_.IsState(&CBlasterPopUp::StateFuncGet); }
  bool IsOut() const { return states_.IsState(&CBlasterPopUp::StateFuncOut); }
  int32_t GetFramesInState() const { return states_.GetFramesInState(); }
  const BlasterDigitCounter &GetCounter(int32_t i) const { return counters_[i]; }
  const BlasterMessageLine *GetMessage() const { return message_.get(); }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }

 private:
  void StateFuncIdle() {}
  void StateFuncIn();
  void StateFuncCount();
  void StateFuncUp();
  void StateFuncGet();
  void StateFuncOut();
  void PlaySoundCues();
  void ShowRedTotal();
  void DrawTrack();
  void SetCounters(bool visible);

  CStateFuncHolder<CBlasterPopUp> states_;
  GraphicUtility::CLayerSet layers_;
  BlasterDigitCounter counters_[kBlasterDigits];
  CULKazariFont *texts_[2] = {};
  std::unique_ptr<BlasterMessageLine> message_;
  const MusicInfoData *music_ = nullptr;
  JacketHandle jacket_;
  int32_t difficulty_;
  int32_t remaining_, gain_, rate_, total_;
  int32_t displayed_;
  bool red_, reached_ = false;
  bool countLooping_ = false;
  PopupCuePlayer cues_;
};

#endif
