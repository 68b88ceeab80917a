// The appeal-card message exporter: every card's eight message slots as
// small pictures whose alpha carries the text (colour always black), one
// 32-bit bitmap file per slot in "acm/" of a folder, for printing or
// review; nothing in the game reads them back. The whole export runs
// inside one frame, the one after the frame showing "Exporting...".
#ifndef DEVTEST_ACM_EXPORT_H
#define DEVTEST_ACM_EXPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "devtest-registry.h"

struct UiFontObject;

namespace TeldaneTest {

constexpr int32_t kAcmWidth = 156, kAcmHeight = 54;
constexpr size_t kAcmPixels = (size_t)kAcmWidth * kAcmHeight;
constexpr size_t kAcmMaxCodes = 1024;
constexpr int32_t kAcmSlotsPerCard = 8;

// One glyph: its pen advance, the left and top of its coverage box from
// the pen on the baseline (top counted upwards), and its coverage of 65
// levels (0..64) in rows padded to 4 bytes; null coverage for none.
struct AcmGlyph {
  int32_t advance;
  int32_t left, top;
  int32_t width, height;
  const uint8_t *coverage;
};

class AcmGlyphSource {
 public:
  virtual ~AcmGlyphSource() = default;
  virtual int32_t LineHeight() const = 0;
  virtual int32_t Ascent() const = 0;
  // A code the face does not have gives false and takes no room.
  virtual bool GetGlyph(uint32_t code, AcmGlyph *glyph) = 0;
};

// The characters of a code page 932 text (a two-byte character as lead
// byte x 256 + trail byte), at most capacity of them; the count.
size_t SplitAcmCodes(const char *text, uint32_t *codes, size_t capacity);

// The text centred in a 156 x 54 picture of ARGB pixels, black with the
// glyphs' coverage as alpha (64 gives 255): a line feed starts a line,
// other codes below 32 take no room, a character that would cross the
// right edge starts the next line; what reaches past the edges is cut.
void RenderAcmMessage(AcmGlyphSource *glyphs, const uint32_t *codes, size_t count, uint32_t *pixels);

// A 32-bit bottom-up bitmap file of ARGB pixels, row by row from the top;
// false when the file cannot be written in full.
bool WriteAcmBitmap(const char *path, const uint32_t *pixels, int32_t width, int32_t height);

// Every card's slots into folder + "acm/%03d%c_acm.bmp", the folder being
// "" for the working one or ending in "/" (its "acm" made when missing):
// slot 'a' + 4 x row + column holds the message of row 0..1, column 0..3.
// A file that cannot be written is logged by name and skipped. The files
// written.
int32_t ExportAppealCardMessages(const std::string &folder, AcmGlyphSource *glyphs);

// The glyphs of the exporter's font, 14 pixels high, over the installed
// faces; Valid is false when no face could be made.
class AcmFontGlyphs : public AcmGlyphSource {
 public:
  AcmFontGlyphs();
  ~AcmFontGlyphs() override;
  AcmFontGlyphs(const AcmFontGlyphs &) = delete;
  AcmFontGlyphs &operator=(const AcmFontGlyphs &) = delete;
  bool Valid() const { return font_ != nullptr; }
  int32_t LineHeight() const override { return lineHeight_; }
  int32_t Ascent() const override { return ascent_; }
  bool GetGlyph(uint32_t code, AcmGlyph *glyph) override;

 private:
  ::UiFontObject *font_ = nullptr;
  int32_t lineHeight_ = 0, ascent_ = 0;
  uint8_t coverage_[64 * 64];
};

class ApealCardMessageExporter : public ITest {
 public:
  explicit ApealCardMessageExporter(std::string folder = "") : folder_(std::move(folder)) {}
  void Init(bool returned, intptr_t data) override;
  // False on the first frame, which shows "Exporting..."; the second
  // exports every card and ends the test.
  bool Update(bool returned, intptr_t data) override;
  void Draw() override;

 private:
  std::string folder_;
  bool firstFrame_ = false;
};

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateApealCardMessageExporter();

#endif
