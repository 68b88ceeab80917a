// The attract loop's information ticker. Its texts, speed and box come
// from the online service, so the format passes the checked formatter and
// the box is drawn only with a positive size.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app-frame-timing.h"
#include "gamedata-fixed-tables.h"
#include "netinfo/netinfo-internal.h"
#include "ui-default-font-set.h"
#include "ui-fontset.h"
#include "ui-image-tags.h"
#include "ui-text-line.h"

namespace ui_overlay {

namespace {

// Hundredths of a percent of the default set's texture or chips.
constexpr int64_t kTickerGlyphCacheLimit = 7500;
// The service's positions and widths are kept to this, so that the line
// and its images can add their offsets without overflow.
constexpr int32_t kTickerCoordinateLimit = 1 << 20;
enum { kTickerY = 1, kTickerWidth = 2, kTickerSpeed = 3 };
enum { kTickerFormat = 1, kTickerBoxText = 2, kTickerArgumentA = 3, kTickerArgumentB = 4 };

NetworkTicker g_ticker;
TL2D::CBoxFillPrim *g_tickerBox = nullptr;

void DeleteTickerBox() {
  delete g_tickerBox;
  g_tickerBox = nullptr;
  g_ticker.hasBox = false;
}

void StopTicker() {
  GetSharedInlineText()->SetTexts("", "");
  GetSharedInlineText()->SetVisible(false);
  g_ticker.width = 0;
  DeleteTickerBox();
}

void TrimDefaultGlyphCache() {
  FontSetHandle *set = GetDefaultFontSet();
  if (GetFontSetTextureUsage(set) > kTickerGlyphCacheLimit ||
      GetFontSetChipUsage(set) > kTickerGlyphCacheLimit)
    ClearFontSetChips(set);
}

int32_t MeasuredTickerWidth(InlineTextLine *line, const char *format) {
  CULKazariFontMcOff *text = line->GetTextObject();
  if (text == nullptr || text->GetFontSet() == nullptr) return 0;
  RECT box = {};
  MeasureFontSetText(text->GetFontSet(), format, &box);
  return box.right > 0 ? (int32_t)box.right : 0;
}

// Inactive (width 0) when neither the record nor the text gives a width.
void StartTicker(const ExtendData *record, InlineTextLine *line) {
  const char *format = record->GetString(kTickerFormat);
  TrimDefaultGlyphCache();
  SetSharedInlineText(format, record->GetString(kTickerArgumentA),
                      record->GetString(kTickerArgumentB));
  if (line->GetTextObject() != nullptr) line->GetTextObject()->SetAlignment(0);
  g_ticker.y =
      std::clamp(record->GetParam(kTickerY), -kTickerCoordinateLimit, kTickerCoordinateLimit);
  g_ticker.speed = (float)record->GetParam(kTickerSpeed) / 100.0f;
  int32_t width = record->GetParam(kTickerWidth);
  g_ticker.width =
      std::min(width > 0 ? width : MeasuredTickerWidth(line, format), kTickerCoordinateLimit);
  g_ticker.distance = g_ticker.width <= kTickerScreenWidth
                          ? ((float)g_ticker.width + kTickerScreenWidth) / 2.0f
                          : 0.0f;
  line->SetVisible(true);
  int32_t box[4];
  TL2D::PrimitiveColor color;
  // A record without a box leaves none of an earlier record's behind.
  if (!ParseTickerBox(record->GetString(kTickerBoxText), box, &color)) {
    DeleteTickerBox();
    return;
  }
  if (g_tickerBox == nullptr) {
    g_tickerBox = new TL2D::CBoxFillPrim;
    g_tickerBox->Create(kTickerBoxPriority, 1);
  }
  g_tickerBox->SetVisible(true);
  std::memcpy(g_ticker.box, box, sizeof box);
  g_ticker.boxColor = color;
  g_ticker.hasBox = true;
}

bool BoxFitsCoordinates(const int32_t box[4]) {
  for (int32_t i = 0; i < 4; ++i)
    if (box[i] < -kTickerCoordinateLimit || box[i] > kTickerCoordinateLimit) return false;
  return true;
}

}  // namespace

bool ParseTickerBox(const char *text, int32_t box[4], TL2D::PrimitiveColor *color) {
  int x, y, width, height;
  unsigned argb;
  if (text == nullptr || std::sscanf(text, "%d,%d,%d,%d,%x", &x, &y, &width, &height, &argb) != 5)
    return false;
  box[0] = x;
  box[1] = y;
  box[2] = width;
  box[3] = height;
  *color = {(float)((argb >> 16) & 0xff) / 255.0f, (float)((argb >> 8) & 0xff) / 255.0f,
            (float)(argb & 0xff) / 255.0f, (float)(argb >> 24) / 255.0f};
  return true;
}

void ResetNetworkTicker() {
  DeleteTickerBox();
  g_ticker = NetworkTicker{};
  InlineTextLine *line = GetSharedInlineText();
  line->Create(nullptr, nullptr);
  line->SetPriority(kTickerPriority, kTickerPriority);
}

void ReloadNetworkTicker(const ExtendData *record, bool running) {
  InlineTextLine *line = GetSharedInlineText();
  if (!running || record == nullptr) {
    StopTicker();
    return;
  }
  const char *current = line->GetTextObject() ? line->GetTextObject()->GetText() : nullptr;
  if (current != nullptr && std::strcmp(record->GetString(kTickerFormat), current) == 0) {
    PreloadImageTags(current);
    return;
  }
  StartTicker(record, line);
}

// A negative speed scrolls the other way and wraps the same.
void AdvanceNetworkTicker() {
  if (g_ticker.width == 0) return;
  double rate = GetFrameTiming()->rate;
  if (rate > 0) g_ticker.distance += (float)(g_ticker.speed * 60.0 / rate);
  float period = (float)g_ticker.width + kTickerScreenWidth;
  if (g_ticker.distance > period || g_ticker.distance < 0) {
    g_ticker.distance = std::fmod(g_ticker.distance, period);
    if (g_ticker.distance < 0) g_ticker.distance += period;
  }
  g_ticker.x = (int32_t)((double)kTickerScreenWidth - (double)(int64_t)g_ticker.distance);
  InlineTextLine *line = GetSharedInlineText();
  line->SetPosition(g_ticker.x, g_ticker.y);
  line->Refresh();
}

void RenderNetworkTicker() {
  if (g_ticker.width != 0) GetSharedInlineText()->Update();
  if (!g_ticker.hasBox || g_tickerBox == nullptr) return;
  // Emptied first: a box that may not be drawn leaves no earlier quad.
  g_tickerBox->Clear();
  const int32_t *box = g_ticker.box;
  if (box[2] > 0 && box[3] > 0 && BoxFitsCoordinates(box))
    g_tickerBox->AddBox(box[0], box[1], box[2], box[3], g_ticker.boxColor);
  g_tickerBox->Update();
}

const NetworkTicker &GetNetworkTicker() { return g_ticker; }

}  // namespace ui_overlay
