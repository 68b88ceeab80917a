// A text line's life, texts and images.
#include <cstdarg>
#include <cstdio>

#include "tl2d-movie-clip.h"
#include "ui-fontset.h"
#include "ui-text-line.h"

// The line's own font set when its owner gives none.
static constexpr int32_t kTextLineGlyphs = 65536;
static constexpr int32_t kTextLineChipSide = 1024;
static constexpr const char *kTextLineFace = "DFPMaruGothic-SB";
static constexpr uint32_t kTextLineCharset = 128;

// Makes no text object; until Create does, the calls that need one return early.
InlineTextLine::InlineTextLine()
    : x_(0),
      y_(0),
      visible_(false),
      fontSet_(nullptr),
      layer_(nullptr),
      placeholderName_(),
      lineOffset_(0),
      textA_(),
      textB_(),
      period_(kTextLineDefaultPeriod),
      counter_(0) {}

InlineTextLine::~InlineTextLine() { Release(); }

void InlineTextLine::Create(const char *placeholderName, FontSetHandle *fontSet) {
  text_.reset();
  ownFontSet_.reset();  // the handle releases its set
  layer_ = nullptr;
  std::snprintf(placeholderName_, sizeof(placeholderName_), "%s", placeholderName != nullptr ? placeholderName : "");
  // A given set is only borrowed: ownFontSet_ stays empty, Release does not free it, and the owner
  // must keep it alive while the line uses it.
  if (fontSet != nullptr) {
    fontSet_ = fontSet;
  } else {
    ownFontSet_ = std::make_unique<FontSetHandle>();
    CreateFontSet(ownFontSet_.get(), kTextLineGlyphs, kTextLineChipSide, kTextLineChipSide);
    SetFontFace(ownFontSet_.get(), 0, kTextLineFace, kTextLineCharset);
    RegisterExChipTable(ownFontSet_.get(), 0);
    fontSet_ = ownFontSet_.get();
  }
  text_ = std::make_unique<CULKazariFontMcOff>();
  const float white[4] = {1, 1, 1, 1};
  text_->SetupWithFontSet(fontSet_, 0, nullptr, 0, 0, white, false, 0, 0, 0, 0);
  // The layer was cleared above, so SetLayer has to be called after Create, not before.
  text_->SetLayer(layer_);
  text_->SetPlaceholderPath(placeholderName_);
  text_->SetFitToWidth(false);
  items_.items.clear();
  text_->SetPriority(0);
  lineOffset_ = 0;
  x_ = y_ = 0;
  visible_ = false;
}

void InlineTextLine::Release() {
  ownFontSet_.reset();
  fontSet_ = nullptr;
  text_.reset();
  visible_ = false;
  items_.items.clear();
  layer_ = nullptr;
  placeholderName_[0] = '\0';
}

void InlineTextLine::SetLayer(TL2D::CLayerBase *layer) {
  layer_ = layer;
  if (text_ != nullptr) text_->SetLayer(layer);
}

void InlineTextLine::MoveItems(int32_t dy) {
  for (InlineImageItem &item : items_.items) item.y += dy;
}

void InlineTextLine::SetPriority(int32_t priority, int32_t lineOffset) {
  if (text_ != nullptr) text_->SetPriority(priority);
  // Moves by the difference, as the items already carry the old offset: from 10 to 25 shifts them
  // by 15, and repeating 25 shifts nothing.
  MoveItems(lineOffset - lineOffset_);
  lineOffset_ = lineOffset;
}

void InlineTextLine::ParseItems(const char *text) {
  ParseMarkupParams(&items_, text);
  // Swaps the base offset for the current one, so that SetPriority can later move the items by
  // difference.
  MoveItems(lineOffset_ - kTextLineItemBase);
}

void InlineTextLine::SetFontText(const char *text) {
  if (text_ == nullptr) return;
  // Passed through "%s" so that a percent sign in the text is not read as a format.
  text_->SetText("%s", text != nullptr ? text : "");
  text_->GetTextWidth();
}

// Replaces the images as well as the text, whereas SetFontText leaves the images alone.
void InlineTextLine::SetText(const char *text) {
  if (text_ == nullptr) return;
  SetFontText(text);
  ParseItems(text);
}

int32_t InlineTextLine::Printf(const char *format, ...) {
  if (text_ == nullptr) return 0;
  va_list args;
  va_start(args, format);
  text_->SetTextV(format, args);
  va_end(args);
  // Reads the markup from the format itself, so markup inside an argument yields no image items.
  // The return value counts the items, not characters.
  ParseItems(format);
  return static_cast<int32_t>(items_.items.size());
}

void InlineTextLine::SetTexts(const char *textA, const char *textB) {
  std::snprintf(textA_, sizeof(textA_), "%s", textA != nullptr ? textA : "");
  std::snprintf(textB_, sizeof(textB_), "%s", textB != nullptr ? textB : "");
  SetFontText(textB_);
  // Set after textB, so textA is the text left showing and its images are the ones kept.
  SetText(textA_);
}

void InlineTextLine::Refresh() {
  if (visible_ && text_ != nullptr) text_->Refresh();
}

void InlineTextLine::Update() {
  if (text_ == nullptr) return;
  if (textB_[0] != '\0') {
    // With a period of 60 the counter runs from 0 to 119: textA shows for 0 to 59, textB for 60 to
    // 119. The period must not be 0. It counts even while the line is hidden.
    counter_ = (counter_ + 1) % (2 * period_);
    text_->SetText("%s", (counter_ / period_) % 2 == 0 ? textA_ : textB_);
  }
  Draw();
}

void InlineTextLine::Draw() {
  if (!visible_ || text_ == nullptr) return;
  // Without a layer x_ and y_ are screen positions; with one they are offsets from the placeholder
  // in the layer.
  if (layer_ == nullptr) {
    text_->SetPosition(x_, y_);
    text_->Draw();
    items_.DrawAt(x_, y_);
    return;
  }
  text_->offsetX = static_cast<float>(x_);
  text_->offsetY = static_cast<float>(y_);
  text_->Draw();
  const TL2D::CMovieClip *clip = TL2D::CreateMovieClip(layer_, placeholderName_);
  for (const InlineImageItem &item : items_.items) DrawImageItemAtClip(item, clip, x_, y_);
}
