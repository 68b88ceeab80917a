// Glyph chips: every glyph a text needs is rendered once per key and
// placed on the chip texture while it is locked; laying a text out makes
// the chips its commands lack. Image glyphs are registered under the plain
// key and every supersampled thickness, so bold and outline passes draw
// the image itself.
#include "fontset/fontset.h"
#include "kzm-log.h"

namespace {

uint32_t CommandKey(const GlyphCommand &command) {
  return MakeGlyphKey(command.face, command.supersampled, command.size, command.thickness,
                      command.code);
}

}  // namespace

bool FontSet::HasMissingChips(const GlyphCommand *commands, int32_t count) const {
  for (int32_t i = 0; i < count; i++)
    if (chipTable_.Find(CommandKey(commands[i])) == nullptr) return true;
  return false;
}

void FontSet::LoadFontChipTexture(const GlyphCommand *commands, int32_t count) {
  bool locked = false;
  for (int32_t i = 0; i < count; i++) {
    const GlyphCommand &command = commands[i];
    uint32_t key = CommandKey(command);
    if (chipTable_.Find(key) != nullptr) continue;
    locked |= LockChipTexture(&chips_);
    GlyphChip chip = {key, {}, {0, 0, 0, 0}};
    GetCharMetrics(this, command.face, command.size, command.thickness, command.supersampled,
                   command.code, &chip.metrics);
    std::fill(renderer_.coverage.begin(), renderer_.coverage.end(), 0);
    const FontObject &object = *GetFontObject(command.face, command.size, command.supersampled);
    RenderGlyph(&renderer_, object, command.code, command.thickness);
    // The metrics are the font object's whatever the thickness.
    int32_t grow = 2 * command.thickness;
    if (!AllocateChip(&chips_, renderer_.coverage.data(), chip.metrics.blackBoxX + grow,
                      chip.metrics.blackBoxY + grow, kCoverageSide, &chip.rect)) {
      log_warning("FontSet::LoadFontChipTexture", "テクスチャ容量不足");
      chip.rect = {0, 0, 0, 0};
    }
    chipTable_.Insert(key, chip);
  }
  if (locked) UnlockChipTexture(&chips_);
}

void FontSet::RegisterExChip(int32_t face, int32_t size, uint32_t code, int32_t width,
                             int32_t height, int32_t pitch, const uint8_t *image) {
  if (!valid_ || image == nullptr || width <= 0 || height <= 0 || pitch < width) return;
  uint32_t plainKey = MakeGlyphKey(face, false, size, 0, code);
  if (chipTable_.Find(plainKey) != nullptr) return;
  // Left locked: a table of images is registered under one lock, which
  // the next draw takes off.
  LockChipTexture(&chips_);
  GlyphChip chip = {plainKey, {}, {}};
  if (!AllocateChip(&chips_, image, width, height, pitch, &chip.rect)) {
    log_warning("FontSet::RegisterExChip", "フォントチップバッファがいっぱい");
    return;
  }
  chip.metrics = {width, height, 0, height - 1, static_cast<int16_t>(width), 0, size, size};
  chipTable_.Insert(plainKey, chip);
  metricsTable_.Insert(plainKey, chip.metrics);
  for (int32_t thickness = 0; thickness <= kMaxThickness; thickness++) {
    chip.key = MakeGlyphKey(face, true, size, thickness, code);
    chipTable_.Insert(chip.key, chip);
    metricsTable_.Insert(chip.key, chip.metrics);
  }
}

int32_t FontSet::Parse(const char *text, RECT *box, bool *missing) {
  if (missing != nullptr) *missing = false;
  if (!valid_ || text == nullptr) return 0;
  GlyphCommand *first = commands_.data() + commandsUsed_;
  int32_t count = FontRenderScriptParser::Parse(text, &FontSet::GetCharMetrics, this, first,
                                                commandCapacity_ - commandsUsed_, box,
                                                faceCharsets_);
  if (HasMissingChips(first, count)) {
    LoadFontChipTexture(first, count);
    if (missing != nullptr) *missing = true;
  }
  return count;
}

int32_t FontSet::Measure(const char *text, RECT *box) {
  if (!valid_ || text == nullptr) return 0;
  return FontRenderScriptParser::Parse(text, &FontSet::GetCharMetrics, this, nullptr, 0, box,
                                       faceCharsets_);
}
