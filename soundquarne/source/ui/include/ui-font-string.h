// CFontString: one persistent system-print line of at most 255 bytes with
// its font, alignment, colour, position, priority, optional clip, optional
// full-width conversion and a maximum width to which it is squeezed.
#ifndef UI_FONT_STRING_H
#define UI_FONT_STRING_H

#include <cstdint>

#include "ui-print.h"

constexpr int32_t kFontStringBytes = 256;

struct PrintRect {
  int32_t x, y, width, height;
};

class CFontString {
 public:
  CFontString() { Init(); }
  virtual ~CFontString() = default;

  void Init();
  // Font, alignment, priority, colour and full width stored, the position
  // (0, 0), then the text formatted from the format and its two arguments.
  void Setup(int32_t font, int32_t alignment, int32_t priority, const char *format,
             int32_t first, int32_t second, PrintColor color, bool fullWidth);
  void FormatFontText(const char *format, ...) __attribute__((format(printf, 2, 3)));

  void SetPosition(int32_t x, int32_t y) { x_ = x, y_ = y; }
  void SetVisible(bool visible) { visible_ = visible; }
  void SetClip(PrintRect clip, bool enabled) { clip_ = clip, clipOn_ = enabled; }
  void SetClipEnabled(bool enabled) { clipOn_ = enabled; }
  void SetMaximumWidth(float width) { maximumWidth_ = width; }
  void SetColor(float red, float green, float blue, float alpha) { color_ = {red, green, blue, alpha}; }
  void SetAlpha(float alpha) { color_.a = alpha; }
  void SetFullWidth(bool fullWidth) { fullWidth_ = fullWidth; }
  void SetPriority(int32_t priority) { priority_ = priority; }
  void SetAlignment(int32_t alignment) { alignment_ = alignment; }

  float GetTextWidth() const { return textWidth_; }
  int32_t GetAlignment() const { return alignment_; }
  bool IsVisible() const { return visible_; }
  int32_t GetX() const { return x_; }
  int32_t GetY() const { return y_; }
  const char *GetText() const { return text_; }

  // The print font's size for fonts 0..6, else 0.
  int32_t GetCharWidth() const;
  // Bytes of the text times the cell width, and the cell width.
  void GetTextSize(int32_t *width, int32_t *height) const;

  // When visible: the clip, the squeeze to the maximum width, the line
  // printed as it stands, then the squeeze and the clip reset.
  void Draw() const;

 protected:
  // The text replaced (cut to fit) and measured again.
  void StoreText(const char *text);

  int32_t font_;
  int32_t alignment_;
  char text_[kFontStringBytes];
  int32_t x_, y_;
  PrintColor color_;
  int32_t priority_;
  float textWidth_;
  float maximumWidth_;
  PrintRect clip_;
  bool clipOn_;
  bool visible_;
  bool fullWidth_;
};

// Each single-byte character of the text replaced by its full-width form of
// code page 932, double-byte ones kept, cut to `size` bytes with the
// terminator and never inside a character.
void ConvertToFullWidth(const char *text, char *out, int32_t size);

#endif
