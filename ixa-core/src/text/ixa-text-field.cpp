// TextField members and the text of a field: the text as set (item 41),
// the text displayed (item 33), and what changes lay the field out again.
#include "ixa-text-field.h"

#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-mbstr.h"
#include "ixa-sprite.h"
#include "ixa-str32.h"
#include "kzm-std.h"

// Reads and writes the members of a text field and keeps its set and displayed texts in step. A
// text or HTML change stores the set text, then ixa_text_refresh passes it to
// ixa_text_set_displayed, which lays out again only when something differs. Flags, colour and
// bounds live in the field's edit record, read through ixa_edit_text_get with a scratch record and
// changed through ixa_edit_text_get_writable; other members are stored on the object under their
// name ids. ixa_text_get_member and ixa_text_set_member try the record first and give IXA_E_ID for
// an id they do not handle.
static const char kClass[] = "TextField";

// These values are name ids: they arrive as name_id and are turned into object keys by
// ixa_text_name_key, so they cannot be renumbered here alone.
enum {
  kTextWidth = 352, kTextHeight = 353, kText = 354, kAutoSize = 355, kTextColor = 356, kSelectable = 357,
  kMultiline = 358, kWordWrap = 359, kBorder = 360, kBorderColor = 361, kBackground = 362,
  kBackgroundColor = 363, kEmbedFonts = 364, kDefaultTextFormat = 365, kHtmlText = 366,
  kMouseWheelEnabled = 367, kMaxChars = 368, kSharpness = 369, kThickness = 370, kAntiAliasType = 371,
  kGridFitType = 372, kMaxScrollH = 373, kMaxScrollV = 374, kRestrict = 375, kNumLines = 376,
  kLength = 476, kType = 1827
};

// The string belongs to the caller, who releases it with ixa_free.
static char *value_text(const ixa_variant *v) {
  return ixa_variant_get_string_core(v, nullptr, 0, 0);
}

static void store_value(ixa_play_work *w, int32_t name_id, const ixa_variant *value) {
  ixa_name_key key = ixa_text_name_key(name_id);
  ixa_object_add_member_value(&w->header, &key, const_cast<ixa_variant *>(value), IXA_COPY_SHARE, true);
}

static void store_text(ixa_play_work *w, int32_t name_id, const char *text) {
  ixa_name_key key = ixa_text_name_key(name_id);
  ixa_object_set_string_copy(&w->header, &key, text);
}

// Lays out the text already displayed, without going through the text comparison in
// ixa_text_set_displayed; used when only a flag, colour or stored member has changed.
static void relayout(ixa_play_work *w) { ixa_text_layout_build(w, false, -1); }

// Compares the current autoSize mode with the one kept from the last call, then the new text with
// the one shown. Equal text keeps its formats and is laid out only if the mode or the bounds
// changed; different text replaces the shown one, clears the formats and is always laid out.
void ixa_text_set_displayed(ixa_play_work *w, const char *text) {
  int32_t mode = ixa_text_read_auto_size(w);
  int32_t status = 0;
  int32_t kept = ixa_object_key_get_integer(&w->header, IXA_ITEM_AUTO_SIZE, &status);
  bool missing = !ixa_object_find_key(&w->header, IXA_ITEM_AUTO_SIZE);
  bool due = false;
  // A mode never kept counts as 0: a new field with mode 0 stores nothing and forces no layout,
  // while mode 2 is stored and does.
  if ((missing && mode != 0) || (!missing && kept != mode)) {
    ixa_object_key_set_integer(&w->header, IXA_ITEM_AUTO_SIZE, mode);
    due = true;
  }
  ixa_edit_text scratch;
  if (ixa_edit_text_get(w, &scratch)->flags & IXA_EDIT_BOUNDS_CHANGED) due = true;
  if (!text) text = "";
  const char *shown = ixa_text_item_text(w, IXA_ITEM_DISPLAYED_TEXT);
  if (shown && strcmp(shown, text) == 0) {
    if (due) ixa_text_layout_build(w, true, mode);
    return;
  }
  ixa_text_item_set_text(w, IXA_ITEM_DISPLAYED_TEXT, text);
  ixa_text_set_formats(w, nullptr);
  ixa_text_layout_build(w, true, mode);
}

// Without a set text, only a field whose record has the stored border flag is given an empty
// displayed text; for others nothing happens.
void ixa_text_refresh(ixa_play_work *w) {
  const char *text = ixa_text_item_text(w, IXA_ITEM_SET_TEXT);
  ixa_edit_text scratch;
  if (text) ixa_text_set_displayed(w, text);
  else if (ixa_edit_text_get(w, &scratch)->flags & IXA_EDIT_BORDER_STORED) ixa_text_set_displayed(w, "");
}

// Text changes other than appendText start from plain text: the
// displayed text goes when format runs exist, so the refresh drops them.
static void drop_formatted_text(ixa_play_work *w) {
  // With the displayed text gone, the comparison in ixa_text_set_displayed cannot find equal text.
  // Setting the same string again therefore still reaches the step that clears the formats.
  if (ixa_text_formats_of(w)) ixa_object_delete_key(&w->header, IXA_ITEM_DISPLAYED_TEXT);
}

void ixa_text_set_text(ixa_play_work *w, const ixa_variant *value) {
  char *text = value_text(value);
  ixa_text_field_set_text(w, text ? text : "");
  ixa_free(text);
}

int32_t ixa_text_field_set_text(ixa_play_work *field, const char *text) {
  // Must come before the refresh, which would otherwise see the old displayed text and could keep
  // the format runs.
  drop_formatted_text(field);
  ixa_text_item_set_text(field, IXA_ITEM_SET_TEXT, text);
  ixa_text_refresh(field);
  return IXA_OK;
}

// A field without a set text gives an empty string. The status is IXA_OK whatever the length, so
// it does not tell whether the text fitted the buffer.
int32_t ixa_text_field_get_text(ixa_play_work *field, char *buffer, uint32_t size) {
  const char *text = ixa_text_item_text(field, IXA_ITEM_SET_TEXT);
  std_strlcpy(buffer, text ? text : "", (int32_t)size);
  return IXA_OK;
}

int32_t ixa_text_field_get_format_flags(ixa_play_work *field, uint32_t *flags) {
  ixa_edit_text scratch;
  *flags = ixa_edit_text_get(field, &scratch)->flags;
  return IXA_OK;
}

// Replaces the whole flag word, so a caller changing one bit should start from
// ixa_text_field_get_format_flags. Equal flags return early and cost no layout.
int32_t ixa_text_field_set_format_flags(ixa_play_work *field, uint32_t flags) {
  ixa_edit_text *record = ixa_edit_text_get_writable(field);
  if (!record) return IXA_E_REFUSED;
  if (record->flags == flags) return IXA_OK;
  record->flags = flags;
  relayout(field);
  return IXA_OK;
}

// Any failure of the store, like a null clip, is reported to the caller as -4; the original status
// is not passed on.
int32_t ixa_text_store_member(ixa_play_work *clip, ixa_native_call *call) {
  if (!clip) return -4;
  ixa_name_key key = {call->name, call->name_id, 0};
  return ixa_play_work_store_member(clip, &key, call->result) == IXA_OK ? IXA_OK : -4;
}

int32_t ixa_text_member_fallback(ixa_play_work *clip, ixa_property_request *r) {
  if (!clip) return -4;
  return ixa_play_work_get_display_member(clip, r) == IXA_OK ? IXA_OK : -4;
}

void ixa_text_get_text(ixa_play_work *w, ixa_variant *out) {
  const char *text = ixa_text_item_text(w, IXA_ITEM_SET_TEXT);
  ixa_variant_set_text(out, text ? text : "");
}

// The reduced markup becomes the set text, so reading the text member afterwards gives the reduced
// form and not the string that was assigned.
static void set_html(ixa_play_work *w, const ixa_variant *value) {
  drop_formatted_text(w);
  char *html = value_text(value);
  char *text = ixa_text_html_reduce(html, false);
  ixa_text_item_set_text(w, IXA_ITEM_SET_TEXT, text ? text : "");
  ixa_free(text);
  ixa_free(html);
  ixa_text_refresh(w);
}

void ixa_text_set_size(ixa_play_work *w, const ixa_variant *value, int32_t axis) {
  if (!ixa_variant_is_number(value)) return;
  ixa_edit_text *record = ixa_edit_text_get_writable(w);
  if (!record) return;
  // Bounds hold a low and a high value per axis. The low edge stays and the high one moves: 10 to
  // 110 with a new size of 50 becomes 10 to 60. Axis 0 uses the first pair, any other axis the
  // second.
  float *b = record->bounds + (axis ? 2 : 0);
  b[1] = b[0] + ixa_variant_get_fv(value);
  w->play_flags |= IXA_PLAY_SCRIPT_TRANSFORM;
  ixa_text_refresh(w);
}

void ixa_text_set_shrink(ixa_play_work *w, bool flag) {
  ixa_edit_text *record = ixa_edit_text_get_writable(w);
  if (!record || ((record->flags & IXA_EDIT_SHRINK) != 0) == flag) return;
  // The test above has shown that the bit differs from the wanted state, so flipping it is enough.
  record->flags ^= IXA_EDIT_SHRINK;
  relayout(w);
}

// Sets the mouse flag on every call, but the starting text only when no text has been set yet, so
// text already assigned is not overwritten by the record's.
void ixa_text_init_placed(ixa_play_work *w) {
  ixa_edit_text scratch;
  const ixa_edit_text *record = ixa_edit_text_get(w, &scratch);
  bool mouse = (w->play_flags & IXA_PLAY_NEWER) || !(record->flags & IXA_EDIT_NOT_SELECTABLE);
  if (mouse) w->play_flags |= IXA_PLAY_MOUSE_ENABLED;
  else w->play_flags &= ~(uint32_t)IXA_PLAY_MOUSE_ENABLED;
  if (ixa_object_find_key(&w->header, IXA_ITEM_SET_TEXT)) return;
  const char *text = (record->flags & IXA_EDIT_HAS_TEXT) ? record->text : nullptr;
  // A record with neither text nor stored border leaves the field without a set text, and no
  // layout is made.
  if (!text && !(record->flags & IXA_EDIT_BORDER_STORED)) return;
  if (text && (record->flags & IXA_EDIT_HTML)) {
    char *reduced = ixa_text_html_reduce(text, true);
    ixa_text_item_set_text(w, IXA_ITEM_SET_TEXT, reduced ? reduced : "");
    ixa_free(reduced);
  } else {
    ixa_text_item_set_text(w, IXA_ITEM_SET_TEXT, text ? text : "");
  }
  ixa_text_refresh(w);
}

void ixa_text_field_setup(ixa_play_work *w) {
  w->display_flags |= IXA_DISPLAY_EDIT_TEXT;
  w->play_flags |= IXA_PLAY_NO_ADVANCE;
  ixa_play_work_init_play_state(w);
  ixa_text_init_placed(w);
}

int32_t ixa_text_field_construct(ixa_native_call *call) {
  int32_t status = ixa_display_object_construct(IXA_TYPE_TEXT_FIELD, call);
  // The result holds the new field only when construction succeeded, so setup must not run on any
  // other status.
  if (status == IXA_OK) ixa_text_field_setup(static_cast<ixa_play_work *>(call->result->v.p));
  return status;
}

// Packs red, green and blue and leaves out the fourth byte: 255, 128, 0 gives 0xFF8000.
static int32_t colour_rgb(const uint8_t *c) { return c[0] << 16 | c[1] << 8 | c[2]; }

static void stored_or(ixa_play_work *w, int32_t name_id, ixa_variant *result, const ixa_variant *fallback) {
  ixa_name_key key = ixa_text_name_key(name_id);
  ixa_object_read_value(&w->header, &key, result, fallback);
}

// Builds a new format at each call from the edit record, so changing the result does not alter the
// field until it is assigned back. Null when no format could be made.
ixa_text_format *ixa_text_default_format(ixa_play_work *w) {
  ixa_edit_text scratch;
  const ixa_edit_text *record = ixa_edit_text_get(w, &scratch);
  ixa_text_format *f = ixa_text_format_new();
  if (!f) return nullptr;
  ixa_font *font = ixa_text_get_src_font(w->data, record->font_id);
  // The font named by the record's id comes first; the stored font name serves only when that
  // lookup finds none. Bold and italic are then false, since they are read from the font.
  const char *name = font ? font->name : ixa_text_item_text(w, IXA_ITEM_FONT_NAME);
  f->font = ixa_str32_dup(name ? name : "");
  f->bold = font && (font->flags & IXA_FONT_BOLD);
  f->italic = font && (font->flags & IXA_FONT_ITALIC);
  // Record measures are in twips, 20 to a unit, and the division drops the remainder: 250 becomes
  // 12.
  f->size = (uint16_t)(record->font_height / 20);
  memcpy(f->colour, record->colour, 4);
  f->align = (uint8_t)((record->flags & IXA_EDIT_ALIGN_MASK) >> IXA_EDIT_ALIGN_SHIFT);
  f->left_margin = (int16_t)(record->left_margin / 20);
  f->right_margin = (int16_t)(record->right_margin / 20);
  f->mask = IXA_FORMAT_ALL;
  return f;
}

void ixa_text_format_value(ixa_variant *result, ixa_text_format *f) {
  if (!f) {
    ixa_variant_set_null(result);
    return;
  }
  ixa_variant_set_pointer(result, f, IXA_TYPE_TEXT_FORMAT);
  // Set after the pointer call so that its tag does not remain; set_default_format accepts either
  // tag, together with the text format type.
  result->tag = IXA_TAG_OBJECT;
}

// Returns 0 for a member held in the record's flags or colour, and IXA_E_ID to send the caller on
// to its own cases.
static int32_t get_flag_member(const ixa_edit_text *record, int32_t name_id, ixa_variant *result) {
  bool stored = !(record->flags & IXA_EDIT_RUNTIME);
  switch (name_id) {
    case kSelectable: ixa_variant_set_boolean(result, !(record->flags & IXA_EDIT_NOT_SELECTABLE)); return 0;
    case kMultiline: ixa_variant_set_boolean(result, (record->flags & IXA_EDIT_MULTILINE) != 0); return 0;
    case kWordWrap: ixa_variant_set_boolean(result, (record->flags & IXA_EDIT_WORD_WRAP) != 0); return 0;
    case kEmbedFonts: ixa_variant_set_boolean(result, (record->flags & IXA_EDIT_EMBED_FONTS) != 0); return 0;
    case kBorder:
    case kBackground: {
      // A record without the runtime flag has one bit for both members, so border and background
      // read the same; a runtime record keeps a bit for each.
      uint32_t bit = stored ? IXA_EDIT_BORDER_STORED : name_id == kBorder ? IXA_EDIT_BORDER : IXA_EDIT_BACKGROUND;
      ixa_variant_set_boolean(result, (record->flags & bit) != 0);
      return 0;
    }
    case kTextColor: ixa_variant_set_integer(result, colour_rgb(record->colour)); return 0;
    case kType: ixa_variant_set_text(result, (record->flags & IXA_EDIT_READ_ONLY) ? "dynamic" : "input"); return 0;
    default: return IXA_E_ID;
  }
}

int32_t ixa_text_get_member(ixa_play_work *w, int32_t name_id, ixa_variant *result) {
  ixa_edit_text scratch;
  const ixa_edit_text *record = ixa_edit_text_get(w, &scratch);
  if (get_flag_member(record, name_id, result) == 0) return IXA_OK;
  ixa_variant zero = {}, fallback = {};
  ixa_variant_set_integer(&zero, 0);
  float width = 0, height = 0;
  switch (name_id) {
    case kTextWidth:
    case kTextHeight:
      ixa_text_measure(w, &width, &height);
      ixa_variant_set_float(result, name_id == kTextWidth ? width : height);
      return IXA_OK;
    case kText: ixa_text_get_text(w, result); return IXA_OK;
    case kAutoSize: {
      static const char *const kModes[] = {"none", "left", "right", "center"};
      // The mode is used directly as an index, so ixa_text_read_auto_size must stay within 0 to 3
      // and keep this order.
      ixa_variant_set_text(result, kModes[ixa_text_read_auto_size(w)]);
      return IXA_OK;
    }
    case kBorderColor: stored_or(w, name_id, result, &zero); return IXA_OK;
    case kBackgroundColor:
      ixa_variant_set_integer(&fallback, 0xFFFFFF);
      stored_or(w, name_id, result, &fallback);
      return IXA_OK;
    case kDefaultTextFormat: ixa_text_format_value(result, ixa_text_default_format(w)); return IXA_OK;
    case kHtmlText: ixa_variant_set_string(result, ixa_text_html_get(w)); return IXA_OK;
    case kMouseWheelEnabled:
      ixa_variant_set_boolean(&fallback, 1);
      stored_or(w, name_id, result, &fallback);
      return IXA_OK;
    case kMaxChars: case kSharpness: case kThickness: case kMaxScrollH: case kMaxScrollV:
      stored_or(w, name_id, result, &zero);
      return IXA_OK;
    case kAntiAliasType:
    case kGridFitType:
      // The default is given only when the member was never stored, so a stored choice needs no
      // fallback value.
      if (ixa_text_member(w, name_id)) stored_or(w, name_id, result, nullptr);
      else ixa_variant_set_text(result, name_id == kAntiAliasType ? "normal" : "pixel");
      return IXA_OK;
    case kRestrict: stored_or(w, name_id, result, nullptr); return IXA_OK;
    case kNumLines:
      ixa_variant_set_integer(&fallback, 1);
      stored_or(w, name_id, result, &fallback);
      return IXA_OK;
    case kLength:
      // Counts characters, not bytes, and takes the set text rather than the displayed one.
      ixa_variant_set_integer(result, ixa_str_char_count(ixa_text_item_text(w, IXA_ITEM_SET_TEXT)));
      return IXA_OK;
    default: return IXA_E_ID;
  }
}

static void set_flag(ixa_edit_text *record, uint32_t bit, bool on) {
  if (on) record->flags |= bit;
  else record->flags &= ~bit;
}

// A constant string of `names`, stored; anything else the first name after
// the unknown-type report. `unsupported` is stored after its report.
static void set_choice(ixa_play_work *w, int32_t name_id, const char *member, const ixa_variant *value,
                       const char *const *names, int32_t count, const char *unsupported) {
  // Text is null when the value is not a string; the loop and the unsupported test are then
  // skipped and the value is reported. For gridFitType, "foo" is reported as well and "none" is
  // stored, although an unset member reads as "pixel".
  const char *text = ixa_variant_get_text(value);
  for (int32_t i = 0; text && i < count; i++)
    if (strcmp(text, names[i]) == 0) {
      store_text(w, name_id, names[i]);
      return;
    }
  if (text && unsupported && strcmp(text, unsupported) == 0) {
    ixa_report_value_unsupported(IXA_ACCESS_SET, kClass, member, value);
    store_text(w, name_id, unsupported);
    return;
  }
  ixa_report_value_unknown_type(IXA_ACCESS_SET, kClass, member, value);
  store_text(w, name_id, names[0]);
}

// Copies only the members whose mask bit is set, so a partial format leaves the rest of the record
// alone. A value that is not a text format, or a null one, is reported and changes nothing.
static void set_default_format(ixa_play_work *w, const ixa_variant *value) {
  if ((value->tag != IXA_TAG_OBJECT && value->tag != IXA_TAG_POINTER) || value->sub != IXA_TYPE_TEXT_FORMAT ||
      !value->v.p) {
    ixa_report_data_class(IXA_ACCESS_SET, kClass, "defaultTextFormat", "TextFormat", value);
    return;
  }
  const auto *f = static_cast<const ixa_text_format *>(value->v.p);
  ixa_edit_text *record = ixa_edit_text_get_writable(w);
  if (!record) return;
  if (f->mask & IXA_FORMAT_COLOR) memcpy(record->colour, f->colour, 3), record->colour[3] = 255;
  if (f->mask & IXA_FORMAT_SIZE) record->font_height = (uint16_t)(f->size * 20);
  if (f->mask & IXA_FORMAT_FONT) {
    ixa_text_item_set_text(w, IXA_ITEM_FONT_NAME, f->font);
    ixa_font *font = ixa_font_find_by_name(w->data, f->font);
    if (font && (font->flags & IXA_FONT_VERTICAL)) {
      record->flags |= IXA_EDIT_VERTICAL;
      if (font->flags & IXA_FONT_LATIN_SIDEWAYS) record->flags |= IXA_EDIT_SIDEWAYS_LATIN;
    }
  }
  if (f->mask & IXA_FORMAT_ALIGN)
    record->flags = (record->flags & ~(uint32_t)IXA_EDIT_ALIGN_MASK) | (uint32_t)f->align << IXA_EDIT_ALIGN_SHIFT;
  // What remains after removing the four handled bits is logged; the handled members have been
  // applied by then.
  uint16_t other = f->mask & (uint16_t) ~(IXA_FORMAT_COLOR | IXA_FORMAT_SIZE | IXA_FORMAT_FONT | IXA_FORMAT_ALIGN);
  if (other) ixa_log_error("ixa-action", "%s.%s %s contain unsupported member(%#x)", kClass, "defaultTextFormat",
                           "set data", other);
}

static void set_text_colour(ixa_play_work *w, ixa_edit_text *record, const ixa_variant *value) {
  uint32_t rgb = ixa_variant_to_uint32(value);
  record->colour[0] = (uint8_t)(rgb >> 16), record->colour[1] = (uint8_t)(rgb >> 8), record->colour[2] = (uint8_t)rgb;
  record->colour[3] = 255;
  // Format runs lose their own colour bit, so the new colour is not overridden by colours set
  // earlier on parts of the text.
  for (ixa_text_format *r = ixa_text_formats_of(w); r; r = r->next) r->mask &= (uint16_t)~IXA_FORMAT_COLOR;
}

static int32_t set_record_member(ixa_play_work *w, int32_t name_id, const ixa_variant *value) {
  static const struct {
    int32_t id;
    uint32_t bit;
  } kBits[] = {{kWordWrap, IXA_EDIT_WORD_WRAP}, {kBorder, IXA_EDIT_BORDER}, {kBackground, IXA_EDIT_BACKGROUND},
               {kEmbedFonts, IXA_EDIT_EMBED_FONTS}};
  // Checked before asking for a writable record, so an id that belongs elsewhere does not make the
  // field take one.
  if (name_id != kTextColor && name_id != kSelectable && name_id != kMultiline && name_id != kType &&
      name_id != kWordWrap && name_id != kBorder && name_id != kBackground && name_id != kEmbedFonts)
    return IXA_E_ID;
  ixa_edit_text *record = ixa_edit_text_get_writable(w);
  // IXA_OK although nothing was stored: the id belongs to this function, and IXA_E_ID would make
  // the caller try its own cases.
  if (!record) return IXA_OK;
  bool on = ixa_variant_get_boolean(value);
  switch (name_id) {
    case kTextColor: set_text_colour(w, record, value); relayout(w); return IXA_OK;
    case kSelectable: set_flag(record, IXA_EDIT_NOT_SELECTABLE, !on); return IXA_OK;
    case kMultiline: set_flag(record, IXA_EDIT_MULTILINE, on); return IXA_OK;
    case kType: {
      const char *text = ixa_variant_get_text(value);
      bool input = text && strcmp(text, "input") == 0;
      // A value that is neither word is reported and then treated as "dynamic", which makes the
      // field read-only.
      if (!input && !(text && strcmp(text, "dynamic") == 0))
        ixa_report_value_error(IXA_ACCESS_SET, kClass, "type", value);
      set_flag(record, IXA_EDIT_READ_ONLY, !input);
      return IXA_OK;
    }
    default:
      for (const auto &b : kBits)
        if (b.id == name_id) set_flag(record, b.bit, on);
      // These four flags lay the field out again; selectable, multiline and type above only change
      // the record.
      relayout(w);
      return IXA_OK;
  }
}

int32_t ixa_text_set_member(ixa_play_work *w, int32_t name_id, const ixa_variant *value) {
  static const char *const kAntiAlias[] = {"normal"};
  static const char *const kGridFit[] = {"none", "pixel", "subpixel"};
  if (set_record_member(w, name_id, value) == IXA_OK) return IXA_OK;
  switch (name_id) {
    case kText: ixa_text_set_text(w, value); return IXA_OK;
    case kHtmlText: set_html(w, value); return IXA_OK;
    // The value is stored before the layout runs, so that the layout can see it.
    case kAutoSize: case kBorderColor: case kBackgroundColor:
      store_value(w, name_id, value);
      relayout(w);
      return IXA_OK;
    case kDefaultTextFormat: set_default_format(w, value); return IXA_OK;
    case kMouseWheelEnabled: case kMaxChars: case kSharpness: case kThickness: case kRestrict:
      store_value(w, name_id, value);
      return IXA_OK;
    case kAntiAliasType: set_choice(w, name_id, "antiAliasType", value, kAntiAlias, 1, "advanced"); return IXA_OK;
    case kGridFitType: set_choice(w, name_id, "gridFitType", value, kGridFit, 3, nullptr); return IXA_OK;
    // Reported and answered with IXA_OK, so the assignment counts as handled and the stored line
    // count stays as it is.
    case kNumLines: ixa_report_read_only(IXA_ACCESS_SET, kClass, "numLines"); return IXA_OK;
    default: return IXA_E_ID;
  }
}
