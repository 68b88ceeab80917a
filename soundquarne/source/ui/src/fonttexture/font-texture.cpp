// cQNFontTex: the walk of a text with its "@" commands, measuring each
// character with the font's rectangle mode and drawing it into the target.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kzm-printf.h"
#include "tl2d-texture.h"
#include "ui-font-texture.h"

namespace {

constexpr int32_t kFontTexTextBytes = 1024;
constexpr int32_t kDefaultTargetWidth = 1080, kDefaultTargetHeight = 1920;

// Null without a device or when creation fails; the walk then still runs, but its characters take
// no room.
ID3DXFont *CreateFontTexFont() {
  IDirect3DDevice9 *device = TL2D::GetTextureDevice();
  ID3DXFont *font = nullptr;
  if (device == nullptr) return nullptr;
  if (FAILED(D3DXCreateFontA(device, 16, 0, 400, 1, FALSE, 1, 0, 6, 34, "DFMaruGothic-Bd", &font)))
    return nullptr;
  return font;
}

// The parameter of a command: up to the next blank within `limit`
// characters, else the next `limit`; where the walk goes on.
const char *ReadParameter(const char *from, int32_t limit, char *out) {
  // `out` must hold limit + 1 bytes.
  int32_t length = 0;
  while (length < limit && from[length] != '\0' && from[length] != ' ') length++;
  std::memcpy(out, from, static_cast<size_t>(length));
  out[length] = '\0';
  // The terminator is not stepped over, because the loop in Layout stops only on seeing it.
  if (from[length] == '\0') return from + length;
  return from + length + 1;  // the blank, or the one character past the cut
}

int16_t ToInt16(int32_t value) { return static_cast<int16_t>(value); }

}  // namespace

// The font is only forgotten here, not released: Draw releases just the font it made itself.
void cQNFontTex::Reset() {
  font_ = nullptr;
  textColour_ = 0xFFFFFFFFu;
  lineHeight_ = 16;
  backgroundFill_ = true;
}

void cQNFontTex::GetTargetSize(int32_t *width, int32_t *height) const {
  D3DSURFACE_DESC desc = {};
  if (target_ == nullptr || target_->texture == nullptr ||
      FAILED(target_->texture->GetLevelDesc(0, &desc))) {
    *width = kDefaultTargetWidth, *height = kDefaultTargetHeight;
    return;
  }
  *width = static_cast<int32_t>(desc.Width), *height = static_cast<int32_t>(desc.Height);
}

bool cQNFontTex::Draw(FontTexRect *rect, const char *text) {
  // Layout may come back here through Measure; a font made by the outer call is then already set,
  // so the inner call uses it and leaves its release to the outer one.
  bool ownFont = font_ == nullptr;
  if (ownFont) font_ = CreateFontTexFont();
  Layout(rect, text);
  if (ownFont && font_ != nullptr) {
    font_->Release();
    font_ = nullptr;
  }
  return true;
}

void cQNFontTex::Measure(FontTexRect *rect, const char *text) {
  // The flag is saved rather than cleared afterwards so that nested measuring restores whatever
  // mode the caller was in.
  bool wasMeasuring = measureOnly_;
  measureOnly_ = true;
  Draw(rect, text);
  measureOnly_ = wasMeasuring;
}

bool cQNFontTex::Drawf(FontTexRect *rect, const char *format, ...) {
  char text[kFontTexTextBytes];
  va_list args;
  va_start(args, format);
  std_vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  return Draw(rect, text);
}

void cQNFontTex::Measuref(FontTexRect *rect, const char *format, ...) {
  char text[kFontTexTextBytes];
  va_list args;
  va_start(args, format);
  std_vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  Measure(rect, text);
}

// Takes the position of an "@" and returns where the walk goes on. A lone "@" at the end returns
// the terminator; an unknown letter, or a second "@", is skipped together with the first and draws
// nothing.
const char *cQNFontTex::RunCommand(const char *at) {
  char letter = at[1];
  if (letter == '\0') return at + 1;
  char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  if (upper == 'N') {
    cursorY_ = ToInt16(cursorY_ + lineHeight_), cursorX_ = 0;
    return at + 2;
  }
  if (upper != 'A' && upper != 'B' && upper != 'C' && upper != 'P') return at + 2;
  char parameter[16];
  // Eight characters hold a full ARGB value in hex, nine a pair such as "-100,-200". A parameter
  // that does not scan changes nothing but is still consumed.
  const char *next = ReadParameter(at + 2, upper == 'B' || upper == 'C' ? 8 : 9, parameter);
  int x = 0, y = 0;
  unsigned colour = 0;
  if ((upper == 'A' || upper == 'P') && std::sscanf(parameter, "%d,%d", &x, &y) == 2) {
    // A moves from the cursor, P sets it, both relative to the text's start: from (30, 16), "5,-4"
    // leads to (35, 12) with A and to (5, -4) with P.
    cursorX_ = ToInt16(upper == 'A' ? cursorX_ + x : x);
    cursorY_ = ToInt16(upper == 'A' ? cursorY_ + y : y);
  } else if (upper == 'B' && std::sscanf(parameter, "%x", &colour) == 1) {
    backgroundColour_ = colour, backgroundFill_ = true;
  } else if (upper == 'C' && std::sscanf(parameter, "%x", &colour) == 1) {
    // Colours live in the object and Layout does not restore them, so a command also holds for
    // later texts, even when it was met while measuring.
    textColour_ = colour;
  }
  return next;
}

void cQNFontTex::PutCharacter(const char *at, int32_t length, const FontTexRect &rect,
                              bool *begun) {
  // The target is opened at the first character, not before the walk, so a text of blanks and
  // commands alone neither opens nor clears it. The clear happens once, with the background colour
  // set by then.
  if (!measureOnly_ && !*begun && target_ != nullptr) {
    *begun = true;
    TL2D::RenderTargetBegin(target_);
    IDirect3DDevice9 *device = TL2D::GetTextureDevice();
    if (backgroundFill_ && device != nullptr) {
      RECT area = {startX_, startY_, startX_ + rect.width, startY_ + rect.height};
      device->Clear(1, &area, D3DCLEAR_TARGET, backgroundColour_, 1.0f, 0);
    }
  }
  if (font_ == nullptr) return;
  RECT box = {0, 0, 0, 0};
  // DT_CALCRECT draws nothing and only widens the empty box to the character's size.
  font_->DrawTextA(nullptr, at, length, &box, DT_CALCRECT | DT_NOCLIP, textColour_);
  LONG width = box.right - box.left, height = box.bottom - box.top;
  RECT place = {startX_ + cursorX_, startY_ + cursorY_, startX_ + cursorX_ + width,
                startY_ + cursorY_ + height};
  // While measuring, or without a target, `begun` stays false, but the extents and the cursor
  // below still advance, so both passes lay the text out alike.
  if (*begun) font_->DrawTextA(nullptr, at, length, &place, DT_NOCLIP, textColour_);
  if (place.right > right_) right_ = ToInt16(place.right);
  if (place.bottom > bottom_) bottom_ = ToInt16(place.bottom);
  cursorX_ = ToInt16(cursorX_ + width);
}

void cQNFontTex::Layout(FontTexRect *rect, const char *text) {
  FontTexRect area = *rect;
  // A width of 0 asks for the text's own size, so the text is walked twice: measured first, then
  // drawn.
  if (area.width == 0 && !measureOnly_) {
    FontTexRect measured = area;
    // With the position filled in, the inner pass takes the explicit branch below and leaves the
    // running position alone.
    if (measured.x <= -16384) measured.x = ToInt16(nextX_), measured.y = ToInt16(nextY_);
    Measure(&measured, text);
    area.width = measured.width, area.height = measured.height;
  }
  if (area.x < -16384) {
    int32_t targetWidth, targetHeight;
    GetTargetSize(&targetWidth, &targetHeight);
    // An x below -16384 asks for the next free place, to the right of the last drawn text. On a
    // target 1080 wide with nextX_ at 1000, a width of 80 still fits, while 100 starts a new row
    // at x 0 under the last drawn text.
    if (targetWidth < nextX_ + area.width) nextY_ = previousBottom_, nextX_ = 0;
    startX_ = ToInt16(nextX_), startY_ = ToInt16(nextY_);
  } else {
    startX_ = area.x, startY_ = area.y;
  }
  // The extents start at the origin, so a text without characters measures 0 x 0.
  right_ = startX_, bottom_ = startY_;
  cursorX_ = cursorY_ = 0;
  bool begun = false;
  for (const char *p = text; *p != '\0';) {
    // Unsigned, since bytes from 0x80 up could otherwise be negative and be skipped as blanks by
    // the test below.
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\n') {
      cursorY_ = ToInt16(cursorY_ + lineHeight_), cursorX_ = 0;
      p++;
    } else if (c < '!') {
      // Blanks and control bytes do not move the cursor; a gap has to come from a command.
      p++;
    } else if (c == '@') {
      p = RunCommand(p);
    } else {
      // A byte from 0x80 up takes the next one with it as one character, unless that is the
      // terminator, which would carry the walk past the end.
      int32_t length = c >= 0x80 && p[1] != '\0' ? 2 : 1;
      PutCharacter(p, length, area, &begun);
      p += length;
    }
  }
  // Pairs with RenderTargetBegin in PutCharacter. Only a pass that drew advances the running
  // position.
  if (begun) {
    TL2D::RenderTargetEnd(target_);
    previousRight_ = right_, previousBottom_ = bottom_, nextX_ = right_;
  }
  if (rect->x < 0) rect->x = startX_, rect->y = startY_;
  // Tests the caller's rect, not `area`, whose width may have been filled in above; a width the
  // caller gave is kept when drawing.
  if (rect->width == 0 || measureOnly_) {
    rect->width = ToInt16(right_ - startX_);
    rect->height = ToInt16(bottom_ - startY_);
  }
}
