// The exporter's test and its walk over the cards. A file that cannot be
// written is named in the log, so a missing or read-only folder does not
// pass for an export.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "devtest-acm-export.h"
#include "gamehelper-appeal.h"
#include "kzm-log.h"
#include "ui-font.h"
#include "ui-print.h"

namespace TeldaneTest {
namespace {

constexpr int32_t kAcmFontHeight = 14;
constexpr const char *kAcmFaceName = "DFPMaruGothic-Bd";
constexpr size_t kAcmPathSize = 260;
constexpr PrintColor kAcmExportingColour = {0.50196f, 0.75294f, 1.0f, 1.0f};
constexpr DWORD kAcmOutlinePrecision = 3, kAcmAntialiased = 4, kAcmSwissVariable = 0x22;
constexpr UINT kAcmGrayGlyph = 6;

// The folder's "acm", made when missing; false (logged) when it cannot be.
bool MakeAcmFolder(const std::string &folder) {
  const std::string path = folder + "acm";
  if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
  log_warning("TeldaneTest", "the folder \"%s\" cannot be made", path.c_str());
  return false;
}

bool ExportAcmSlot(const char *path, const char *text, AcmGlyphSource *glyphs, uint32_t *pixels) {
  uint32_t codes[kAcmMaxCodes];
  RenderAcmMessage(glyphs, codes, SplitAcmCodes(text, codes, kAcmMaxCodes), pixels);
  if (WriteAcmBitmap(path, pixels, kAcmWidth, kAcmHeight)) return true;
  log_warning("TeldaneTest", "\"%s\" cannot be written, skipped", path);
  return false;
}

}  // namespace

AcmFontGlyphs::AcmFontGlyphs() {
  font_ = CreateFontA(kAcmFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, kAcmOutlinePrecision,
                      CLIP_DEFAULT_PRECIS, kAcmAntialiased, kAcmSwissVariable, kAcmFaceName);
  TEXTMETRICA metrics = {};
  if (font_ && GetTextMetricsA(font_, &metrics)) {
    lineHeight_ = metrics.tmHeight;
    ascent_ = metrics.tmAscent;
  }
}

AcmFontGlyphs::~AcmFontGlyphs() {
  if (font_) DeleteObject(font_);
}

bool AcmFontGlyphs::GetGlyph(uint32_t code, AcmGlyph *glyph) {
  GLYPHMETRICS metrics = {};
  const DWORD size = GetGlyphOutlineA(font_, code, kAcmGrayGlyph, &metrics, 0, nullptr, nullptr);
  if (size == GDI_ERROR) return false;
  *glyph = AcmGlyph{metrics.gmCellIncX, metrics.gmptGlyphOrigin.x, metrics.gmptGlyphOrigin.y,
                    (int32_t)metrics.gmBlackBoxX, (int32_t)metrics.gmBlackBoxY, nullptr};
  const bool fits = size > 0 && size <= sizeof coverage_;
  if (fits && GetGlyphOutlineA(font_, code, kAcmGrayGlyph, &metrics, size, coverage_, nullptr) != GDI_ERROR)
    glyph->coverage = coverage_;
  return true;
}

int32_t ExportAppealCardMessages(const std::string &folder, AcmGlyphSource *glyphs) {
  const int32_t cards = GetAppealCardCount();
  if (cards <= 0) return 0;
  MakeAcmFolder(folder);
  std::unique_ptr<uint32_t[]> pixels(new uint32_t[kAcmPixels]);
  int32_t written = 0;
  for (int32_t index = 0; index < cards; ++index) {
    const AppealCardInfo *card = GetAppealCardInfoByIndex(index);
    for (int32_t slot = 0; slot < kAcmSlotsPerCard; ++slot) {
      char path[kAcmPathSize];
      std::snprintf(path, sizeof path, "%sacm/%03d%c_acm.bmp", folder.c_str(), (int)index, 'a' + slot);
      if (ExportAcmSlot(path, GetAppealCardMessageText(card, slot / 4, slot % 4), glyphs, pixels.get()))
        ++written;
    }
  }
  log_info("TeldaneTest", "%d appeal-card message pictures written", (int)written);
  return written;
}

void ApealCardMessageExporter::Init(bool, intptr_t) { firstFrame_ = true; }

bool ApealCardMessageExporter::Update(bool, intptr_t) {
  if (firstFrame_) {
    firstFrame_ = false;
    return false;
  }
  AcmFontGlyphs glyphs;
  if (glyphs.Valid()) ExportAppealCardMessages(folder_, &glyphs);
  else log_warning("TeldaneTest", "no face for the appeal-card messages, nothing exported");
  return true;
}

void ApealCardMessageExporter::Draw() { PrintTextEx(50, 50, kAcmExportingColour, 0, 0, "Exporting..."); }

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateApealCardMessageExporter() { return new TeldaneTest::ApealCardMessageExporter; }
