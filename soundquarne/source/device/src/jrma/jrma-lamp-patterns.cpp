// The lamp patterns: what the LED groups show, one step a call, and the
// side group's slow triangle beside them.
//
// lamp_frame_ counts the calls since the pattern was chosen; the chasing
// and wave entries move it further themselves before use. The entries that
// fade out start from full again when asked to restart.
#include "device-jrma.h"
#include "device-printed-cards.h"

namespace {

struct Rgb {
  int32_t r, g, b;
};

struct FlashColor {
  int32_t r_mul, r_add, g_mul, g_add, b_mul, b_add;
};
FlashColor g_flash = {50, 200, 20, 40, 30, 60};

const Rgb kPalette[] = {{70, 250, 255}, {70, 250, 255},  {70, 250, 255},
                        {70, 250, 255}, {190, 255, 255}, {0, 100, 100}};
enum {
  kPaletteStep = 128,
  kPaletteLength = 640,
  kFadeFrames = 26,
  kSideTypeNone = 0,
  kSideTypeDark = 1,
  kSideTypeCards = 2,
  // Printed cards of this value light the side group's yellow triangle.
  kSideCardValue = 5
};

// The flash colour at intensity e (0..255).
Rgb Flash(int32_t e) {
  e &= 0xff;
  return {(e * g_flash.r_mul / 256 + g_flash.r_add) & 0xff,
          (e * g_flash.g_mul / 256 + g_flash.g_add) & 0xff,
          (e * g_flash.b_mul / 256 + g_flash.b_add) & 0xff};
}

Rgb Scaled(Rgb c, float scale) {
  return {(int32_t)(c.r * scale), (int32_t)(c.g * scale), (int32_t)(c.b * scale)};
}

int32_t Blend(int32_t from, int32_t to, int32_t weight) {
  return ((from * (kPaletteStep - weight) + to * weight) / kPaletteStep) & 0xff;
}

Rgb PaletteAt(int32_t position) {
  const Rgb &from = kPalette[position / kPaletteStep];
  const Rgb &to = kPalette[(position + kPaletteStep - 1) / kPaletteStep];
  int32_t w = position % kPaletteStep;
  return {Blend(from.r, to.r, w), Blend(from.g, to.g, w), Blend(from.b, to.b, w)};
}

int32_t Fade(int32_t frame) { return frame < kFadeFrames ? 255 - 10 * frame : 0; }

// All groups white, up over 30 frames, held to frame 209, down by 239.
int32_t WhiteSwell(int32_t frame) {
  if (frame < 30) return (int32_t)(frame / 30.0f * 255);
  if (frame < 210) return 255;
  if (frame < 240) return (int32_t)(255 - (frame - 210) / 30.0f * 255);
  return 0;
}

void Set(CJRMADevice *board, int32_t group, Rgb c) {
  board->SetLedColor(group, (uint8_t)c.r, (uint8_t)c.g, (uint8_t)c.b);
}

void SetGroups(CJRMADevice *board, int32_t first, int32_t last, Rgb c) {
  for (int32_t group = first; group <= last; ++group) Set(board, group, c);
}

// Groups 0, 1, 3, 2 in the order the chase runs round the cabinet.
void Chase(CJRMADevice *board, int32_t t, float scale) {
  const int32_t groups[4] = {0, 1, 3, 2};
  for (int32_t i = 0; i < 4; ++i) Set(board, groups[i], Scaled(Flash(t + 64 * i), scale));
}

void PaletteWave(CJRMADevice *board, int32_t t) {
  Rgb front = PaletteAt(t % kPaletteLength);
  Rgb back = PaletteAt((t + 128) % kPaletteLength);
  SetGroups(board, 0, 1, front);
  Set(board, 3, back);
  Set(board, 2, back);
}

bool Fades(int32_t entry) { return entry == 5 || entry == 7 || entry == 8; }

}  // namespace

void SetLampFlashColor(int32_t r_mul, int32_t r_add, int32_t g_mul, int32_t g_add, int32_t b_mul,
                       int32_t b_add) {
  g_flash = {r_mul, r_add, g_mul, g_add, b_mul, b_add};
}

void CJRMADevice::PlayLampPattern(int32_t pattern, bool restart, float speed) {
  bool changed = pattern != lamp_pattern_;
  if (changed) {
    lamp_pattern_ = pattern;
    lamp_frame_ = 0;
  }
  int32_t entry = eco_mode_ ? pattern + 1 : pattern;
  if (restart && Fades(entry)) lamp_frame_ = 0;
  RunLampEntry(entry, changed, speed);
  lamp_frame_++;
}

void CJRMADevice::RunLampEntry(int32_t entry, bool changed, float speed) {
  int32_t f = Fade(lamp_frame_);
  switch (entry) {
    case 0: {
      int32_t v = lamp_frame_ % 256;
      SetAllLedColor((uint8_t)v, (uint8_t)v, (uint8_t)v);
      return;
    }
    case 1: {
      int32_t v = WhiteSwell(lamp_frame_);
      SetAllLedColor((uint8_t)v, (uint8_t)v, (uint8_t)v);
      break;
    }
    case 2:
      SetAllLedColor(0, 0, 0);
      return;
    case 5:
      SetGroups(this, 0, 3, Flash(f));
      Set(this, 5, Flash(f));
      Set(this, 4, Scaled(Flash(f), 0.8f));
      RefreshSideLamp(kSideTypeCards, changed);
      return;
    case 6:
      if (lamp_frame_ < 255) SetGroups(this, 0, kLedGroupCount - 1, {255, 255, lamp_frame_});
      if (lamp_frame_ == 255) SetGroups(this, 0, kLedGroupCount - 1, {33, 133, 255});
      if (lamp_frame_ >= 256 && lamp_frame_ < 315)
        SetGroups(this, 0, kLedGroupCount - 1, {255, 33, 133});
      if (lamp_frame_ == 315) SetGroups(this, 0, kLedGroupCount - 1, {255, 165, 255});
      RefreshSideLamp(kSideTypeCards, changed);
      return;
    case 7:
      SetGroups(this, 0, 3, Flash(f));
      Set(this, 4, Scaled(Flash(f), 0.8f));
      Set(this, 5, Scaled(Flash(f), 0.5f));
      RefreshSideLamp(kSideTypeCards, changed);
      return;
    case 8:
      SetGroups(this, 4, 5, {0, 0, 0});
      SetGroups(this, 0, 3, Scaled(Flash(f), 0.2f));
      RefreshSideLamp(kSideTypeCards, changed);
      return;
    case 9:
    case 10:
      lamp_frame_ += entry == 9 ? 10 : 40;
      Chase(this, lamp_frame_, 1.0f);
      SetGroups(this, 4, 5, Flash(lamp_frame_ + 160));
      break;
    case 11:
      lamp_frame_ += 10;
      Chase(this, lamp_frame_, 0.2f);
      SetGroups(this, 4, 5, {0, 0, 0});
      break;
    case 12:
      SetGroups(this, 0, kLedGroupCount - 1, {255, 200, 100});
      break;
    case 13:
      Set(this, 3, {255, 255, 255});
      Set(this, 2, {255, 255, 255});
      Set(this, 4, {255, 255, 255});
      lamp_frame_ += 10;
      Set(this, 0, Flash(lamp_frame_));
      Set(this, 1, Flash(lamp_frame_ + 64));
      Set(this, 5, Flash(lamp_frame_ + 96));
      break;
    case 14: {
      lamp_frame_ += (int32_t)(speed * 4);
      PaletteWave(this, lamp_frame_);
      Rgb side = PaletteAt((lamp_frame_ + 192) % kPaletteLength);
      Rgb green = PaletteAt((lamp_frame_ + 256) % kPaletteLength);
      Set(this, 4, side);
      Set(this, 5, {side.r, green.g, side.b});
      break;
    }
    case 15:
      lamp_frame_ += (int32_t)(speed * 4);
      PaletteWave(this, lamp_frame_);
      SetGroups(this, 4, 5, {0, 0, 0});
      break;
    case 16:
      SetGroups(this, 0, 5, {0, 0, 0});
      break;
    default:
      return;
  }
  RefreshSideLamp(kSideTypeDark, changed);
}

// The side group's modes: 0 left alone, 2 a green triangle with button
// lamp 7, 3 yellow, 4 red, 5 dark. The triangle runs over 128 calls.
void CJRMADevice::RefreshSideLamp(int32_t type, bool force) {
  if (type != side_lamp_type_ || force) {
    side_lamp_type_ = type;
    if (type == kSideTypeNone) side_lamp_mode_ = 0;
    if (type == kSideTypeDark) side_lamp_mode_ = 5;
    if (type == kSideTypeCards)
      side_lamp_mode_ = PrintedCards()->count_any_kind(kSideCardValue) > 0 ? 3 : 2;
  }
  side_lamp_phase_ = (side_lamp_phase_ + 4) & 511;
  uint8_t v = (uint8_t)(side_lamp_phase_ < 256 ? side_lamp_phase_ : 256 - (side_lamp_phase_ - 256));
  switch (side_lamp_mode_) {
    case 2:
      SetLedColor(kLedSideGroup, 0, v, v > 15 ? 0xff : 0);
      break;
    case 3:
      SetLedColor(kLedSideGroup, v, v, 0);
      break;
    case 4:
      SetLedColor(kLedSideGroup, v, 0, 0);
      break;
    case 5:
      SetLedColor(kLedSideGroup, 0, 0, 0);
      break;
    default:
      break;
  }
}
