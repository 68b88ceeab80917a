// The HTML subset of text fields: what htmlText accepts (line breaks and
// two entities; every other tag removed) and the TEXTFORMAT text it reads.
#include <string.h>

#include <string>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-str32.h"
#include "ixa-text-field.h"
#include "kzm-printf.h"
#include "kzm-std.h"

// Turns HTML given to a text field into plain text, and a field's state back into HTML. Reducing
// copies the text between tags, asks breaks_line whether a tag leaves a line feed, and decodes the
// entities last. Reading fills one fixed TEXTFORMAT pattern from the field's edit-text record and
// its text as set. Both return a new string that the caller owns.
static const char kModule[] = "ixa-text";

static bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A br tag (at least 2 body bytes) or sbr tag (at least 3), in any case,
// with no letter after the name.
static bool breaks_line(const char *body, size_t length) {
  for (const char *name : {"br", "sbr"}) {
    size_t n = strlen(name);
    if (length < n || std_strncasecmp(body, name, (int32_t)n) != 0) continue;
    // "br/" and "BR clear" break a line, "broken" does not. The byte after the name is read only
    // when the tag is longer than the name.
    if (length == n || !is_letter(body[n])) return true;
  }
  return false;
}

static void replace_all(std::string &text, const char *from, const char *to) {
  size_t length = strlen(from);
  // Searching on from at + 1 steps over the single character just put in, so a replacement is not
  // scanned again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) text.replace(at, length, to);
}

char *ixa_text_html_reduce(const char *html, bool placed) {
  if (placed) ixa_log_warning(kModule, "HTML type string is unsupported[%s]", html ? html : "");
  else ixa_log_warning(kModule, "HTML type string is unsupported");
  std::string out;
  const char *p = html ? html : "";
  while (*p) {
    const char *open = strchr(p, '<');
    const char *close = open ? strchr(open + 1, '>') : nullptr;
    // Without a complete tag ahead the rest is kept as it stands, including a "<" that is never
    // closed. "a<br>b<i>c" gives a, a line feed, then "bc".
    if (!close) break;
    out.append(p, (size_t)(open - p));
    if (breaks_line(open + 1, (size_t)(close - open - 1))) out += '\n';
    p = close + 1;
  }
  out += p;
  // Entities are decoded after the tags are gone; earlier, "&lt;b&gt;" would become a tag and be
  // removed.
  replace_all(out, "&lt;", "<");
  replace_all(out, "&gt;", ">");
  return ixa_str32_dup(out.c_str());
}

char *ixa_text_html_get(ixa_play_work *w) {
  static const char *const kAlign[] = {"LEFT", "RIGHT", "CENTER", "JUSTIFY"};
  ixa_edit_text scratch;
  const ixa_edit_text *record = ixa_edit_text_get(w, &scratch);
  const char *text = ixa_text_item_text(w, IXA_ITEM_SET_TEXT);
  if (!text) text = "";
  ixa_font *font = ixa_text_get_src_font(w->data, record->font_id);
  int32_t align = (int32_t)((record->flags & IXA_EDIT_ALIGN_MASK) >> IXA_EDIT_ALIGN_SHIFT);
  // The 200 extra bytes hold the tags, the font name, the numbers and the terminator.
  int32_t size = (int32_t)strlen(text) + 200;
  char *out = static_cast<char *>(ixa_alloc(ixa_str32_padded(size)));
  if (!out) return nullptr;
  memset(out, 0, (size_t)ixa_str32_padded(size));
  std_snprintf(out, size,
               "<TEXTFORMAT LEADING=\"%d\"><P ALIGN=\"%s\"><FONT FACE=\"%s\" SIZE=\"%d\" COLOR=\"#%06x\" "
               "LETTERSPACING=\"%d\" KERNING=\"%d\">%s</FONT></P></TEXTFORMAT>",
               (int)((uint16_t)record->leading / 20), align < 4 ? kAlign[align] : "LEFT",
               font && font->name ? font->name : "", (int)(record->font_height / 20),
               (unsigned)(record->colour[0] << 16 | record->colour[1] << 8 | record->colour[2]), 0, 0, text);
  return out;
}
