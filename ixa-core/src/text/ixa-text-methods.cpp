// The text methods of TextField: setTextFormat, getTextFormat, appendText,
// getLineText and replaceText.
#include <string.h>

#include <string>

#include "ixa-heap.h"
#include "ixa-mbstr.h"
#include "ixa-str32.h"
#include "ixa-text-field.h"

// Runs the text methods that scripts call on a text field. ixa_text_call_method picks the method
// by name id, checks the argument count and turns variants into numbers and strings; the ixa_text_
// functions then work on plain values. A change is written to the stored text or format list
// first, and the layout is rebuilt or refreshed last, since it is made from them. Script indices
// count characters while layout runs count glyphs, so getLineText converts between the two.
static const char kClass[] = "TextField";
enum {
  kSetTextFormat = 1233, kGetTextFormat = 1234, kAppendText = 2344, kGetLineText = 2345, kReplaceText = 2346
};

// The character at which glyph `glyph` of a text starts (CR LF is one
// glyph of two characters).
static int32_t glyph_to_char(const char *text, int32_t glyph) {
  int32_t chars = 0;
  // Stops at the end of the text, so a glyph index past it gives the character count. For
  // "a\r\nb", glyph 2 is character 3.
  for (const char *p = text; p && *p && glyph > 0; glyph--) {
    bool crlf = p[0] == '\r' && p[1] == '\n';
    p += crlf ? 2 : ixa_str_char_size(p);
    chars += crlf ? 2 : 1;
  }
  return chars;
}

// The first glyph of a line: the line offset of the layout plus the
// newlines before the line (they belong to no run); -1 when there is none.
static int32_t line_first_glyph(const ixa_text_layout *layout, int32_t line) {
  if (!layout || !layout->run_count || line < 0) return -1;
  if (line == 0) return 0;
  for (int32_t i = 1, places = 0; i < layout->run_count; i++)
    if (layout->runs[i].y != layout->runs[i - 1].y && ++places == line) return layout->runs[i].first;
  return -1;
}

void ixa_text_get_line_text(ixa_play_work *w, const ixa_variant *line, ixa_variant *result) {
  ixa_text_layout *layout = ixa_text_layout_of(w);
  if (!layout) return;
  int32_t n = ixa_variant_to_int32(line);
  const char *text = ixa_text_item_text(w, IXA_ITEM_SET_TEXT);
  int32_t first = line_first_glyph(layout, n);
  // A line that doesn't exist is reported and answered with an empty string. A field without a
  // layout has already returned with the result untouched.
  if (first < 0 || ixa_text_line_offset(layout, n) < 0) {
    ixa_report_arg_error(kClass, "getLineText", "lineIndex", line);
    ixa_variant_set_text(result, "");
    return;
  }
  int32_t next = line_first_glyph(layout, n + 1);
  // The line runs up to the start of the next one, so a newline between them is part of it. For
  // the last line there is no next start, and end is -1.
  int32_t begin = glyph_to_char(text, first), end = next < 0 ? -1 : glyph_to_char(text, next);
  // The whole text's byte length, padded, is enough for any part of it.
  int32_t size = ixa_str32_padded(text ? (int32_t)strlen(text) : 0);
  char *out = static_cast<char *>(ixa_alloc(size));
  if (!out) return;
  ixa_str_substring_into(text ? text : "", begin, end, out, 0, size);
  ixa_variant_set_string(result, out);
}

void ixa_text_append_text(ixa_play_work *w, const char *text) {
  if (!text || !*text) return;
  const char *old = ixa_text_item_text(w, IXA_ITEM_SET_TEXT);
  // The joined text is complete before either item is set, so old is not read after the stored
  // text has been replaced.
  std::string joined = std::string(old ? old : "") + text;
  if (old && *old) {
    // Run ranges count characters, the last run's end too.
    int32_t old_length = ixa_str_char_count(old), new_length = ixa_str_char_count(joined.c_str());
    ixa_text_format *last = ixa_text_formats_of(w);
    while (last && last->next) last = last->next;
    // A last format run that reached the end of the old text is stretched over the new characters:
    // with 5 old and 3 added, an end of 5 becomes 8. An end already at or past the new length
    // stays, and a run that stopped earlier is not extended.
    if (last && last->end >= old_length && last->end < new_length) last->end = (uint16_t)new_length;
  }
  ixa_text_item_set_text(w, IXA_ITEM_SET_TEXT, joined.c_str());
  // Both items get the same string, and both must be set before the layout is built.
  ixa_text_item_set_text(w, IXA_ITEM_DISPLAYED_TEXT, joined.c_str());
  ixa_text_layout_build(w, true, -1);
}

void ixa_text_replace_text(ixa_play_work *w, int32_t begin, int32_t end, const char *text) {
  if (!text) text = "";
  // An empty range with text is an insertion and goes on; an empty range without text changes
  // nothing.
  if (begin == end && !*text) return;
  if (ixa_text_formats_of(w)) ixa_object_delete_key(&w->header, IXA_ITEM_DISPLAYED_TEXT);
  const char *old = ixa_text_item_text(w, IXA_ITEM_SET_TEXT);
  std::string replaced = text;
  if (old) {
    int32_t length = ixa_str_char_count(old);
    // Indices past the end are cut to the length, so a far begin appends. Replacing 1 to 3 of
    // "hello" with "X" gives "hXlo". The caller must ensure 0 <= begin <= end, as
    // ixa_text_call_method does.
    const char *cut = ixa_str_char_pointer(old, begin < length ? begin : length);
    const char *rest = ixa_str_char_pointer(old, end < length ? end : length);
    replaced = std::string(old, (size_t)(cut - old)) + text + rest;
  }
  ixa_text_item_set_text(w, IXA_ITEM_SET_TEXT, replaced.c_str());
  ixa_text_refresh(w);
}

void ixa_text_set_text_format(ixa_play_work *w, const ixa_text_format *format, int32_t begin, int32_t end) {
  if (format->mask & IXA_FORMAT_FONT) {
    ixa_font *font = ixa_font_find_by_name(w->data, format->font);
    // The writable record is requested just for a vertical font. The flags are set here and not
    // cleared, so applying a horizontal font later through this function leaves the field
    // vertical.
    ixa_edit_text *record = font && (font->flags & IXA_FONT_VERTICAL) ? ixa_edit_text_get_writable(w) : nullptr;
    if (record) {
      record->flags |= IXA_EDIT_VERTICAL;
      if (font->flags & IXA_FONT_LATIN_SIDEWAYS) record->flags |= IXA_EDIT_SIDEWAYS_LATIN;
    }
  }
  // An empty or negative range leaves the formats alone, but the layout below is still rebuilt.
  if (begin >= 0 && begin < end) {
    ixa_text_format *list = ixa_text_formats_of(w);
    // The head of the list is passed by address because applying a format may change it, so the
    // list is stored back afterwards.
    ixa_text_format_apply(&list, format, begin, end);
    ixa_text_set_formats(w, list);
  }
  ixa_text_layout_build(w, false, -1);
}

// An index argument: its integer, or `fallback` when absent; a value that
// is no number is reported and counts as 0.
static int32_t index_arg(const ixa_native_call *call, int32_t i, const char *method, const char *name,
                         int32_t fallback) {
  ixa_variant *v = i < call->argc ? ixa_native_call_arg(call, i) : nullptr;
  if (!v) return fallback;
  if (ixa_variant_is_number(v)) return ixa_variant_to_int32(v);
  ixa_report_member_arg_class(kClass, method, name, "Number", v);
  return 0;
}

static void set_text_format(ixa_play_work *w, ixa_native_call *call) {
  // Too many arguments are reported and the call goes on; with none there is no format to apply
  // and it stops.
  if (call->argc < 1 || call->argc > 3) {
    ixa_report_method_argc("textField", ixa_native_call_member(call), call->name_id, call->argc);
    if (call->argc < 1) return;
  }
  ixa_variant *format = ixa_native_call_arg(call, 0);
  if (!format || (format->tag != IXA_TAG_OBJECT && format->tag != IXA_TAG_POINTER) ||
      format->sub != IXA_TYPE_TEXT_FORMAT || !format->v.p) {
    ixa_report_member_arg_class(kClass, "setTextFormat", "format", "TextFormat", format);
    return;
  }
  int32_t begin = index_arg(call, 1, "setTextFormat", "beginIndex", -1);
  int32_t end = index_arg(call, 2, "setTextFormat", "endIndex", -1);
  // Here -1 means absent. No begin covers the text from 0 up to the given end or 0xFFFF; a begin
  // alone covers one character, so 4 becomes 4 to 5.
  if (begin == -1) begin = 0, end = end == -1 ? 0xFFFF : end;
  else if (end == -1) end = begin + 1;
  // A bad range is reported but not always dropped: 5 to 2 still reaches ixa_text_set_text_format,
  // which skips the format and rebuilds the layout.
  if (begin < 0 || begin >= end) {
    if (call->argc > 1) ixa_report_arg_error(kClass, "setTextFormat", "beginIndex", ixa_native_call_arg(call, 1));
    if (call->argc > 2) ixa_report_arg_error(kClass, "setTextFormat", "endIndex", ixa_native_call_arg(call, 2));
  }
  if (begin >= 0) ixa_text_set_text_format(w, static_cast<const ixa_text_format *>(format->v.p), begin, end);
}

static void get_text_format(ixa_play_work *w, ixa_native_call *call) {
  if (call->argc > 2) ixa_report_method_argc("textField", ixa_native_call_member(call), call->name_id, call->argc);
  int32_t length = ixa_str_char_count(ixa_text_item_text(w, IXA_ITEM_SET_TEXT));
  int32_t begin = index_arg(call, 0, "getTextFormat", "beginIndex", -1);
  int32_t end = index_arg(call, 1, "getTextFormat", "endIndex", -1);
  if (call->argc > 1 && begin < 0 && begin != -1) {
    ixa_report_arg_error(kClass, "getTextFormat", "beginIndex", ixa_native_call_arg(call, 0));
    begin = 0;
  }
  // A begin of -1 selects the whole text, whatever end was given. One argument selects a single
  // character.
  if (begin == -1) begin = 0, end = length;
  else if (call->argc < 2) end = begin + 1;
  if (end == 0xFFFF || end == -1) end = length;
  ixa_text_format *defaults = ixa_text_default_format(w);
  ixa_text_format *common = ixa_text_format_new();
  if (defaults && common) {
    // Underline and letter spacing are cleared in the defaults before these serve as the base for
    // the common format. They are released below, after their last use.
    defaults->underline = 0, defaults->letter_spacing = 0;
    ixa_text_format_common(ixa_text_formats_of(w), defaults, begin, end, common);
  }
  ixa_text_format_free(defaults);
  ixa_text_format_value(call->result, common);
}

int32_t ixa_text_call_method(ixa_play_work *w, ixa_native_call *call) {
  switch (call->name_id) {
    case kSetTextFormat: set_text_format(w, call); return IXA_OK;
    case kGetTextFormat: get_text_format(w, call); return IXA_OK;
    default: break;
  }
  // replaceText takes begin, end and text; the other two take one argument. Foreign names return
  // IXA_E_ID before the count is checked, so no argument error is reported for them.
  int32_t need = call->name_id == kReplaceText ? 3 : 1;
  if (call->name_id != kAppendText && call->name_id != kGetLineText && call->name_id != kReplaceText)
    return IXA_E_ID;
  if (call->argc != need) {
    ixa_report_method_argc("textField", ixa_native_call_member(call), call->name_id, call->argc);
    if (call->argc < need) return IXA_OK;
  }
  if (call->name_id == kGetLineText) {
    ixa_text_get_line_text(w, ixa_native_call_arg(call, 0), call->result);
    return IXA_OK;
  }
  // The text is the last argument: index 2 for replaceText, 0 for appendText.
  ixa_variant *text_value = ixa_native_call_arg(call, need - 1);
  // The string belongs to this function and is freed at the end on every path from here. It may be
  // null, which both text functions accept.
  char *text = text_value ? ixa_variant_get_string_core(text_value, nullptr, 0, 0) : nullptr;
  if (call->name_id == kAppendText) {
    ixa_text_append_text(w, text);
  } else {
    ixa_variant *b = ixa_native_call_arg(call, 0), *e = ixa_native_call_arg(call, 1);
    int32_t begin = b ? ixa_variant_to_int32(b) : 0, end = e ? ixa_variant_to_int32(e) : 0;
    // Equal indices pass, since they mean an insertion. On a bad range both arguments are reported
    // and the text stays as it is.
    if (begin < 0 || end < begin) {
      ixa_report_arg_error(kClass, "replaceText", "beginIndex", b);
      ixa_report_arg_error(kClass, "replaceText", "endIndex", e);
    } else {
      ixa_text_replace_text(w, begin, end, text);
    }
  }
  ixa_free(text);
  return IXA_OK;
}
