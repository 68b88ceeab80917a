// Fonts: every face name draws with the device's configured font file,
// rendered by FreeType. Text arrives in code page 932. Glyphs are drawn as
// textured quads from a glyph page; the font restores the state it changes.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/device.h"
#include "core/object.h"
#include "d3dx/draw2d.h"

namespace d3d9lite {

namespace {

constexpr unsigned kPageSide = 1024;

// Whole pixels: `left` runs from the pen to the bitmap, `top` from the baseline up to its first
// row. A width of 0 means there is nothing to draw, only an advance.
struct Glyph {
  int advance = 0, left = 0, top = 0;
  unsigned width = 0, height = 0;
  unsigned page_x = 0, page_y = 0;  // where its coverage sits on the page
};

// Code page 932 bytes to code points; a broken sequence becomes U+FFFD.
std::u32string DecodeCp932(const char *text, size_t length) {
  std::u32string out;
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == (iconv_t)-1) {
    // Without a converter each byte stands for its own code point, which is right for ASCII only.
    for (size_t i = 0; i < length; i++) out += (char32_t)(unsigned char)text[i];
    return out;
  }
  size_t i = 0;
  while (i < length) {
    unsigned char lead = (unsigned char)text[i];
    // A lead byte takes the next byte with it. A lead byte that ends the text goes alone, fails to
    // convert and becomes U+FFFD.
    size_t n = ((lead >= 0x81 && lead <= 0x9f) || (lead >= 0xe0 && lead <= 0xfc)) && i + 1 < length ? 2 : 1;
    char in[2] = {text[i], n == 2 ? text[i + 1] : '\0'};
    char32_t code = 0;
    char *inp = in, *outp = reinterpret_cast<char *>(&code);
    size_t in_left = n, out_left = sizeof code;
    // Resets the converter, so a broken character does not affect the next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out += iconv(cd, &inp, &in_left, &outp, &out_left) == (size_t)-1 ? U'\uFFFD' : code;
    i += n;
  }
  iconv_close(cd);
  return out;
}

// DrawTextA decodes the text, Layout splits it into lines and renders each new glyph into
// `coverage_`, and Draw uploads that page if it changed and emits quads. `mutex_` is taken in
// DrawTextA alone; the private methods expect it held, as they share the glyph map, the pen and
// the page.
class Font final : public ID3DXFont, public Counted {
 public:
  Font(Device *device, FT_Library library, FT_Face face) : Counted(1), device_(device), library_(library), face_(face) {
    // A public reference, unlike the hold a Shader takes, so a living font shows in the device's
    // count.
    device_->AddRef();
    // FreeType metrics are in 1/64 pixel and the descender is negative; adding 63 rounds up.
    // Ascender 832 and descender -200 give 1032, which is 16.125 pixels, hence 17.
    line_height_ = (int)((face_->size->metrics.ascender - face_->size->metrics.descender + 63) >> 6);
    ascent_ = (int)((face_->size->metrics.ascender + 63) >> 6);
  }
  ~Font() override {
    // The page goes before the device that made it, and the face before its library, which would
    // otherwise free the face itself.
    if (page_) page_->Release();
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
    device_->Release();
  }
  ULONG AddRef() override { return AddPublic(); }
  ULONG Release() override { return ReleasePublic(); }
  HRESULT GetDevice(IDirect3DDevice9 **ppDevice) override {
    if (!ppDevice) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *ppDevice = device_;
    return D3D_OK;
  }
  INT DrawTextA(ID3DXSprite *sprite, LPCSTR text, INT count, RECT *rect, DWORD format, D3DCOLOR color) override;

 protected:
  void OnUnused() override { delete this; }

 private:
  struct Line {
    std::u32string text;
    int width;
  };
  const Glyph &GlyphOf(char32_t code);
  std::vector<Line> Layout(const std::u32string &text, DWORD format, int limit);
  bool Draw(const std::vector<Line> &lines, const RECT &rect, DWORD format, D3DCOLOR color, int height);
  bool EnsurePage();

  Device *device_;
  FT_Library library_;
  FT_Face face_;
  int line_height_ = 0, ascent_ = 0;
  std::mutex mutex_;
  std::map<char32_t, Glyph> glyphs_;
  std::vector<uint8_t> coverage_ = std::vector<uint8_t>(kPageSide * kPageSide);
  // The pen fills the page in rows from the top; `row_height_` is the tallest glyph of the current
  // row.
  unsigned pen_x_ = 0, pen_y_ = 0, row_height_ = 0;
  IDirect3DTexture9 *page_ = nullptr;
  bool page_dirty_ = false;
};

// Renders a character on first use and serves it from the map afterwards. The reference stays good
// while others are added, since map nodes do not move.
const Glyph &Font::GlyphOf(char32_t code) {
  auto found = glyphs_.find(code);
  if (found != glyphs_.end()) return found->second;
  Glyph glyph;
  if (FT_Load_Char(face_, code, FT_LOAD_RENDER) == 0) {
    FT_GlyphSlot slot = face_->glyph;
    // Rounds to the nearest pixel: 544/64 is 8.5 and becomes 9.
    glyph.advance = (int)((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = slot->bitmap.width;
    glyph.height = slot->bitmap.rows;
    // One empty column and row separate neighbours. With the pen at 1010, a glyph 20 wide needs
    // 1031, past 1024, so a new row starts.
    if (pen_x_ + glyph.width + 1 > kPageSide) {
      pen_x_ = 0;
      pen_y_ += row_height_ + 1;
      row_height_ = 0;
    }
    if (pen_y_ + glyph.height + 1 > kPageSide) glyph.width = glyph.height = 0;  // the page is full: advance only
    glyph.page_x = pen_x_;
    glyph.page_y = pen_y_;
    for (unsigned y = 0; y < glyph.height; y++)
      memcpy(&coverage_[(size_t)(pen_y_ + y) * kPageSide + pen_x_], slot->bitmap.buffer + y * slot->bitmap.pitch,
             glyph.width);
    pen_x_ += glyph.width + 1;
    row_height_ = std::max(row_height_, glyph.height);
    page_dirty_ = page_dirty_ || glyph.width > 0;
  }
  // A character that failed to load is stored too, blank and with no advance, so it is not tried
  // again.
  return glyphs_.emplace(code, glyph).first->second;
}

// The result has at least one line, even for empty text. `limit` is in pixels and matters only
// with DT_WORDBREAK.
std::vector<Font::Line> Font::Layout(const std::u32string &text, DWORD format, int limit) {
  std::vector<Line> lines(1, Line{U"", 0});
  for (size_t i = 0; i < text.size(); i++) {
    char32_t c = text[i];
    // Skips the first half of a CR LF pair, so the pair breaks the line once.
    if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') continue;
    if ((c == U'\n' || c == U'\r') && !(format & DT_SINGLELINE)) {
      lines.push_back(Line{U"", 0});
      continue;
    }
    int advance = GlyphOf(c).advance;
    Line &line = lines.back();
    // With 10 pixels per character and a limit of 60, the last letter of "one two" does not fit:
    // "one" stays, and "tw" moves down to take the "o". A line without a space breaks before the
    // character. An empty line accepts any character, so text advances even when the limit is too
    // small.
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && !line.text.empty() && line.width + advance > limit) {
      // Break after the last space of the line when there is one.
      size_t space = line.text.find_last_of(U' ');
      Line next{U"", 0};
      if (space != std::u32string::npos) {
        next.text = line.text.substr(space + 1);
        line.text.resize(space);
        line.width = 0;
        for (char32_t k : line.text) line.width += GlyphOf(k).advance;
        for (char32_t k : next.text) next.width += GlyphOf(k).advance;
      }
      // May move the lines in memory and so invalidate `line`; the code below asks for
      // lines.back() again.
      lines.push_back(next);
    }
    lines.back().text += c;
    lines.back().width += advance;
  }
  return lines;
}

// Creates the texture on first use and copies the whole page only when a glyph was added since the
// last upload.
bool Font::EnsurePage() {
  if (!page_ && FAILED(device_->CreateTexture(kPageSide, kPageSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &page_,
                                              nullptr)))
    return false;
  if (!page_dirty_) return true;
  D3DLOCKED_RECT locked;
  if (FAILED(page_->LockRect(0, &locked, nullptr, 0))) return false;
  for (unsigned y = 0; y < kPageSide; y++) {
    auto *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(locked.pBits) + (size_t)y * locked.Pitch);
    // White with the coverage as alpha, 0x80 giving 0x80ffffff, so that modulating by the vertex
    // colour yields text in that colour.
    for (unsigned x = 0; x < kPageSide; x++) row[x] = (uint32_t)coverage_[(size_t)y * kPageSide + x] << 24 | 0xffffff;
  }
  page_->UnlockRect(0);
  // Cleared only after the copy, so a failed lock is tried again at the next draw.
  page_dirty_ = false;
  return true;
}

bool Font::Draw(const std::vector<Line> &lines, const RECT &rect, DWORD format, D3DCOLOR color, int height) {
  if (!EnsurePage()) return false;
  std::vector<Quad> quads;
  int y = rect.top;
  if (format & DT_BOTTOM) y = rect.bottom - height;
  // Later tests win: DT_VCENTER overrides DT_BOTTOM, as DT_CENTER overrides DT_RIGHT below.
  if (format & DT_VCENTER) y = (rect.top + rect.bottom - height) / 2;
  for (const Line &line : lines) {
    int x = rect.left;
    if (format & DT_RIGHT) x = rect.right - line.width;
    if (format & DT_CENTER) x = (rect.left + rect.right - line.width) / 2;
    for (char32_t c : line.text) {
      const Glyph &g = GlyphOf(c);
      if (g.width > 0) {
        // `y` is the top of the line, so the baseline lies at y + ascent_. With ascent 13 and top
        // 10, the bitmap starts 3 pixels down.
        Quad q{(float)(x + g.left), (float)(y + ascent_ - g.top), (float)g.width, (float)g.height,
               (float)g.page_x / kPageSide, (float)g.page_y / kPageSide, (float)(g.page_x + g.width) / kPageSide,
               (float)(g.page_y + g.height) / kPageSide, color};
        if ((format & DT_NOCLIP) || ClipQuad(q, rect)) quads.push_back(q);
      }
      x += g.advance;
    }
    y += line_height_;
  }
  // Layout has cached these glyphs already; this covers any the loop had to render after the first
  // upload.
  if (page_dirty_ && !EnsurePage()) return false;
  return SUCCEEDED(DrawQuads(device_, page_, quads, true));
}

INT Font::DrawTextA(ID3DXSprite *, LPCSTR text, INT count, RECT *rect, DWORD format, D3DCOLOR color) {
  if (!text || !rect) return 0;
  // A negative count means zero-terminated text; otherwise exactly `count` bytes are read.
  size_t length = count < 0 ? strlen(text) : (size_t)count;
  std::lock_guard<std::mutex> guard(mutex_);
  std::vector<Line> lines = Layout(DecodeCp932(text, length), format, rect->right - rect->left);
  int width = 0;
  for (const Line &line : lines) width = std::max(width, line.width);
  int height = (int)lines.size() * line_height_;
  if (length == 0) return 0;
  // Only measures: the left and top edges stay, the other two are moved to fit, and the old width
  // has served as the wrapping limit.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
    return height;
  }
  return Draw(lines, *rect, format, color, height) ? height : 0;
}

}  // namespace

}  // namespace d3d9lite

using namespace d3d9lite;

// Unnamed parameters, the face name among them, have no effect.
HRESULT D3DXCreateFontA(IDirect3DDevice9 *pDevice, INT height, UINT width, UINT, UINT, BOOL, DWORD, DWORD, DWORD,
                        DWORD, LPCSTR, ID3DXFont **ppFont) {
  Device *device = AsDevice(pDevice);
  if (!device || !ppFont || height == 0) return D3DERR_INVALIDCALL;
  *ppFont = nullptr;
  FT_Library library;
  if (FT_Init_FreeType(&library)) return E_FAIL;
  FT_Face face;
  // The face belongs to the library, so each failure below undoes the steps in reverse; on success
  // Font takes over both.
  if (FT_New_Face(library, device->config().font_file.c_str(), 0, &face)) {
    FT_Done_FreeType(library);
    return D3DERR_NOTAVAILABLE;
  }
  // A positive height is the cell (ascent plus descent), a negative one
  // the character height, as for the platform's logical fonts.
  FT_Size_RequestRec request{height > 0 ? FT_SIZE_REQUEST_TYPE_CELL : FT_SIZE_REQUEST_TYPE_NOMINAL,
                             (FT_Long)width << 6, (FT_Long)(height > 0 ? height : -height) << 6, 0, 0};
  // Sizes are in 1/64 pixel, so a height of 16 is asked for as 1024. A width of 0 makes FreeType
  // scale it with the height.
  if (FT_Request_Size(face, &request)) {
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return E_FAIL;
  }
  *ppFont = new Font(device, library, face);
  return D3D_OK;
}
