// Widgets several operator menus share: a PIN entry from the card unit's
// ten-key pad (with a second buffer to ask for the same PIN twice), a
// gauge that shows which parts of a knob's range were reached, and the
// busy line with moving dots. The owner creates a widget, calls its
// update once a frame in its move and its draw in its render.
#ifndef TESTMENU_WIDGETS_H
#define TESTMENU_WIDGETS_H

#include <cstdint>
#include <memory>

#include "app-menu-component.h"
#include "tl2d-primitive.h"

class CInputPassword : public CMenuComponentBase {
 public:
  ~CInputPassword() override { Release(); }
  void Release() override;
  // Reads one key of this frame: 11 clears, 10 enters "00" when two
  // places are free, a digit is appended while the entry is not full.
  bool Update() override;
  // Both buffers of max + 1 bytes, zeroed; hidden. False for max 0.
  bool Setup(int32_t max_length);
  // The entry becomes the confirmation, and starts again empty.
  void StoreAndClear();
  bool Matches() const;
  bool IsFull() const { return length_ >= max_length_; }
  int32_t GetLength() const { return length_; }
  int32_t GetMaxLength() const { return max_length_; }
  const char *GetText() const { return entry_ ? entry_.get() : ""; }

 private:
  std::unique_ptr<char[]> entry_;
  std::unique_ptr<char[]> confirmation_;
  int32_t length_ = 0;
  int32_t max_length_ = 0;
};

class CAnalogVolumeGauge : public CMenuComponentBase {
 public:
  ~CAnalogVolumeGauge() override { Release(); }
  void Release() override;
  // Follows the knob, marking the segment its position falls in.
  bool Update() override;
  void Draw() override;
  void SetVisible(bool visible) override;
  // Knob 0..3 (another reads knob 0), the box at (x, y) of width x height
  // cut into segments.
  bool Setup(int32_t knob, int32_t x, int32_t y, int32_t width, int32_t height, int32_t segments,
             int32_t priority);
  bool IsComplete() const { return complete_; }
  int32_t GetValue() const { return last_position_; }
  void ResetSegments();
  void SetSize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
  }

 private:
  std::unique_ptr<TL2D::CBoxPrim> outline_;
  std::unique_ptr<TL2D::CBoxFillPrim> fill_;
  std::unique_ptr<uint8_t[]> reached_;
  int32_t knob_ = -1;
  int32_t width_ = 0, height_ = 0;
  int32_t segments_ = 0;
  bool complete_ = false;
  uint16_t last_position_ = 0;
};

// "%s%s" of text and dots that advance every 20 frames, centred at
// (540, 100) in font 6.
void DrawBusyLine(int32_t frames, const char *text);

#endif
