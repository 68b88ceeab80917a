// A line of markup text with the inline images its "[img:" tags place,
// drawn at a screen position or at a placeholder clip of a layer; it can
// alternate between two versions of the line. Texts given to it are shown
// as they stand, never used as formats. Main thread only.
#ifndef UI_TEXT_LINE_H
#define UI_TEXT_LINE_H

#include <cstdint>
#include <memory>

#include "ui-image-tags.h"
#include "ui-kazari-font.h"

struct FontSetHandle;
namespace TL2D {
class CLayerBase;
}

constexpr int32_t kTextLineBytes = 1024;
constexpr int32_t kTextLineNameBytes = 128;
constexpr int32_t kTextLineDefaultPeriod = 30;
// Where the image tags' vertical positions are measured from.
constexpr int32_t kTextLineItemBase = 30;

class InlineTextLine {
 public:
  InlineTextLine();
  ~InlineTextLine();
  InlineTextLine(const InlineTextLine &) = delete;
  InlineTextLine &operator=(const InlineTextLine &) = delete;

  // Without a font set the line makes one of its own and owns it.
  void Create(const char *placeholderName, FontSetHandle *fontSet);
  void Release();
  // The layer whose placeholder the line is drawn at; null for the screen.
  void SetLayer(TL2D::CLayerBase *layer);
  void SetPriority(int32_t priority, int32_t lineOffset);
  void SetVisible(bool visible) { visible_ = visible; }
  void SetPosition(int32_t x, int32_t y) {
    x_ = x;
    y_ = y;
  }
  // Frames each version shows; at least 1.
  void SetPeriod(int32_t frames) { period_ = frames > 0 ? frames : 1; }

  void SetFontText(const char *text);
  // The text and the images of its tags.
  void SetText(const char *text);
  // The program's own formats only. Images come from the format's tags.
  int32_t Printf(const char *format, ...) __attribute__((format(printf, 2, 3)));
  // Null B: no alternation.
  void SetTexts(const char *textA, const char *textB);

  void Refresh();
  // The alternation step, then Draw.
  void Update();
  void Draw();

  CULKazariFontMcOff *GetTextObject() { return text_.get(); }
  const InlineImageList &GetItems() const { return items_; }
  int32_t GetLineOffset() const { return lineOffset_; }

 private:
  void ParseItems(const char *text);
  void MoveItems(int32_t dy);

  int32_t x_, y_;
  bool visible_;
  std::unique_ptr<CULKazariFontMcOff> text_;
  InlineImageList items_;
  FontSetHandle *fontSet_;
  std::unique_ptr<FontSetHandle> ownFontSet_;
  TL2D::CLayerBase *layer_;
  char placeholderName_[kTextLineNameBytes];
  int32_t lineOffset_;
  char textA_[kTextLineBytes];
  char textB_[kTextLineBytes];
  int32_t period_;
  int32_t counter_;
};

constexpr const char *kTextLineLogTag = "InlineTextLine";

// The line the network information ticker shares, made at first use; its
// user creates and shows it.
InlineTextLine *GetSharedInlineText();
void ReleaseSharedInlineText();
// Text A from the service's format with argument A, text B with argument
// B. The format may hold "%%" and at most one "%s"; any other conversion
// makes it the text as it stands (logged).
void SetSharedInlineText(const char *format, const char *argumentA, const char *argumentB);

// A prize of the achievement window: kind 0 a number of points, kind 1 a
// title part id.
struct PrizeRecord {
  int32_t kind;
  int32_t value;
};

// The prize's markup line in a static buffer that the next call
// overwrites. With a running total, points are added to it and a title
// part is unlocked.
const char *FormatPrizeText(const PrizeRecord *prize, int32_t *runningTotal);

#endif
