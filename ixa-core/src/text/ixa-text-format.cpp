// TextFormat records and the format runs of text fields.
#include "ixa-text-format.h"

#include <math.h>
#include <string.h>

#include "ixa-heap.h"
#include "ixa-native-call.h"
#include "ixa-str32.h"
#include "ixa-system.h"
#include "ixa-text-field.h"

// Keeps text formats as records whose mask says which properties are set, and chains them through
// next into the runs of a field. ixa_text_format_apply cuts and fills that chain for a range,
// copying records for new runs and merging into existing ones. ixa_text_format_common goes the
// other way, from the runs of a range back to one format. The member functions turn script values
// into masked properties and back, and the constructor feeds its arguments through the same
// setter. A record owns its font string, and share_count decides whether a release empties it or
// gives back one share.
static const char kClass[] = "TextFormat";
const char *const ixa_text_align_names[4] = {"left", "right", "center", "justify"};

ixa_text_format *ixa_text_format_new(void) {
  auto *f = static_cast<ixa_text_format *>(ixa_alloc(sizeof(ixa_text_format)));
  if (!f) return nullptr;
  *f = {};
  // With begin at 0 a new record covers indexes 0 to 0xFFFE, so it can serve as a run over a whole
  // text. Its mask is 0: no property counts as set yet.
  f->end = IXA_FORMAT_WHOLE_END;
  return f;
}

// The two records must be different ones, because the target's font is freed before the source's
// is duplicated. The range and mask are copied too; callers that need another range set it
// afterwards.
void ixa_text_format_assign(ixa_text_format *to, const ixa_text_format *from) {
  int16_t shares = to->share_count;
  ixa_text_format *next = to->next;
  ixa_free(to->font);
  *to = *from;
  // The struct copy left both records pointing at one string. Each needs its own, as each frees
  // its font on release.
  to->font = from->font ? ixa_str32_dup(from->font) : nullptr;
  // Shares and list position belong to the target record, not to the format it holds, so they
  // survive the copy.
  to->share_count = shares;
  to->next = next;
}

ixa_text_format *ixa_text_format_copy(const ixa_text_format *from) {
  ixa_text_format *f = ixa_text_format_new();
  if (f) ixa_text_format_assign(f, from);
  return f;
}

void ixa_text_format_merge(ixa_text_format *to, const ixa_text_format *from) {
  if (from->mask & IXA_FORMAT_COLOR) {
    memcpy(to->colour, from->colour, 3);
    to->colour[3] = 0;
  }
  if (from->mask & IXA_FORMAT_UNDERLINE) to->underline = from->underline;
  if (from->mask & IXA_FORMAT_SIZE) to->size = from->size;
  if (from->mask & IXA_FORMAT_LETTER_SPACING) to->letter_spacing = from->letter_spacing;
  // Bits are added and none cleared, so what the target had set before stays set unless the source
  // overrides it.
  to->mask |= from->mask & (IXA_FORMAT_COLOR | IXA_FORMAT_UNDERLINE | IXA_FORMAT_SIZE | IXA_FORMAT_LETTER_SPACING);
}

// The runs after a head, each given back once (freed when unshared);
// a loop, so that long run lists never deepen the stack.
static void release_runs(ixa_text_format *run) {
  while (run) {
    ixa_text_format *next = run->next;
    // A run that stays alive for its other holders must not point at neighbours that may be freed
    // in this loop.
    run->next = nullptr;
    if (run->share_count > 0) {
      run->share_count--;
    } else {
      ixa_free(run->font);
      ixa_free(run);
    }
    run = next;
  }
}

int32_t ixa_text_format_release(void *record) {
  auto *f = static_cast<ixa_text_format *>(record);
  release_runs(f->next);
  // A record with shares left will be released again later; the cleared link keeps its runs from
  // being given back twice.
  f->next = nullptr;
  if (f->share_count > 0) {
    f->share_count--;
    return -6;
  }
  ixa_free(f->font);
  *f = {};
  return 0;
}

void ixa_text_format_free(ixa_text_format *list) {
  // The memory goes back only when the release reports 0. With shares left another holder still
  // uses the record.
  if (list && ixa_text_format_release(list) == 0) ixa_free(list);
}

// Ranges are half-open: a run [2, 6) answers for 2 to 5. Null means the index lies in a gap, where
// the field's defaults hold.
const ixa_text_format *ixa_text_get_format_run(const ixa_text_format *list, int32_t index) {
  for (const ixa_text_format *r = list; r; r = r->next)
    if (index >= r->begin && index < r->end) return r;
  return nullptr;
}

// A run [begin, end) holding a copy of `from`, put in at *link.
static ixa_text_format *insert_run(ixa_text_format **link, const ixa_text_format *from, int32_t begin,
                                   int32_t end) {
  ixa_text_format *r = ixa_text_format_copy(from);
  if (!r) return nullptr;
  r->begin = (uint16_t)begin, r->end = (uint16_t)end;
  r->next = *link;
  *link = r;
  return r;
}

// Walks the ordered list with a as the first index still to be formatted. Applying [0, 8) to a
// list holding just [2, 6) adds [0, 2), merges into [2, 6), then adds [6, 8). Gaps receive a full
// copy of the format, while existing runs take over what ixa_text_format_merge carries. The order
// and the lack of overlap are kept throughout.
void ixa_text_format_apply(ixa_text_format **list, const ixa_text_format *format, int32_t a, int32_t b) {
  ixa_text_format **link = list;
  while (a < b) {
    ixa_text_format *r = *link;
    if (!r) {
      // Past the last run the remaining range is one gap, so a single new run finishes the work.
      insert_run(link, format, a, b);
      return;
    }
    int32_t c = r->begin, d = r->end;
    if (a < c) {
      // Up to the run: a run of the format's own.
      ixa_text_format *added = insert_run(link, format, a, b <= c ? b : c);
      // The range ended before or at the existing run, which therefore stays untouched.
      if (!added || b <= c) return;
      link = &added->next;
      a = c;
    } else if (a < d) {
      // Inside the run: cut off its part before a and after b, merge the rest.
      if (a > c) {
        // The tail is inserted before the run is shortened, so a failed allocation leaves the
        // run's range whole. For [0, 10) and a = 3 this gives [0, 3) and [3, 10), and work goes on
        // with the second.
        ixa_text_format *rest = insert_run(&r->next, r, a, d);
        if (!rest) return;
        r->end = (uint16_t)a;
        r = rest;
      }
      if (b < d) {
        // The part behind b is copied before the merge and so keeps the old format. With b = 5,
        // [3, 10) becomes [3, 5), which is merged, and [5, 10), which is not.
        if (!insert_run(&r->next, r, b, d)) return;
        r->end = (uint16_t)b;
      }
      ixa_text_format_merge(r, format);
      link = &r->next;
      // If b lay inside the run, a is now at or past b and the loop ends; otherwise the search
      // goes on right behind the run.
      a = d;
    } else {
      // The run ends at or before a, so it is passed over unchanged.
      link = &r->next;
    }
  }
}

static bool same_property(const ixa_text_format *a, const ixa_text_format *b, uint16_t bit) {
  switch (bit) {
    // The fourth colour byte is left out: two runs of the same red, green and blue count as equal
    // whatever it holds.
    case IXA_FORMAT_COLOR: return memcmp(a->colour, b->colour, 3) == 0;
    case IXA_FORMAT_UNDERLINE: return a->underline == b->underline;
    case IXA_FORMAT_SIZE: return a->size == b->size;
    case IXA_FORMAT_ALIGN: return a->align == b->align;
    case IXA_FORMAT_LEFT_MARGIN: return a->left_margin == b->left_margin;
    case IXA_FORMAT_RIGHT_MARGIN: return a->right_margin == b->right_margin;
    // Spacings are floats, so a tiny rounding difference does not make a range count as mixed.
    case IXA_FORMAT_LETTER_SPACING: return fabsf(a->letter_spacing - b->letter_spacing) < 1e-7f;
    case IXA_FORMAT_BOLD: return a->bold == b->bold;
    case IXA_FORMAT_ITALIC: return a->italic == b->italic;
    // The font is the one bit without a case of its own. A missing name compares equal to an empty
    // one.
    default: return strcmp(a->font ? a->font : "", b->font ? b->font : "") == 0;
  }
}

static void take_property(ixa_text_format *to, const ixa_text_format *from, uint16_t bit) {
  switch (bit) {
    case IXA_FORMAT_COLOR: memcpy(to->colour, from->colour, 4); break;
    case IXA_FORMAT_UNDERLINE: to->underline = from->underline; break;
    case IXA_FORMAT_SIZE: to->size = from->size; break;
    case IXA_FORMAT_ALIGN: to->align = from->align; break;
    case IXA_FORMAT_LEFT_MARGIN: to->left_margin = from->left_margin; break;
    case IXA_FORMAT_RIGHT_MARGIN: to->right_margin = from->right_margin; break;
    case IXA_FORMAT_LETTER_SPACING: to->letter_spacing = from->letter_spacing; break;
    case IXA_FORMAT_BOLD: to->bold = from->bold; break;
    case IXA_FORMAT_ITALIC: to->italic = from->italic; break;
    default:
      ixa_free(to->font);
      to->font = ixa_str32_dup(from->font ? from->font : "");
  }
  to->mask |= bit;
}

// The effective format of one covering run (or of a gap: the defaults).
static void effective(ixa_text_format *out, const ixa_text_format *defaults, const ixa_text_format *run) {
  // Starting from the defaults with a full mask means that a property the run leaves unset still
  // has a value to compare.
  ixa_text_format_assign(out, defaults);
  out->mask = IXA_FORMAT_ALL;
  if (!run) return;
  for (uint16_t bit = 1; bit <= IXA_FORMAT_FONT; bit <<= 1)
    if (run->mask & bit) take_property(out, run, bit);
  if (run->mask & IXA_FORMAT_COLOR) out->colour[3] = 0;
}

// Builds the effective format of each stretch of the range and folds it into out: the first value
// of a property is taken, later ones are compared with it. Bits already set in out take part in
// that comparison, so it should arrive with an empty mask. An empty range leaves it as it came.
void ixa_text_format_common(const ixa_text_format *list, const ixa_text_format *defaults, int32_t begin,
                            int32_t end, ixa_text_format *out) {
  uint16_t mixed = 0;
  ixa_text_format one = {};
  const ixa_text_format *previous = nullptr;
  for (int32_t i = begin; i < end; i++) {
    const ixa_text_format *run = ixa_text_get_format_run(list, i);
    // Neighbouring indexes under one run would give the same format again. The test on i is needed
    // because previous starts as null, which is also the answer for a gap at the first index.
    if (i > begin && run == previous) continue;
    previous = run;
    effective(&one, defaults, run);
    for (uint16_t bit = 1; bit <= IXA_FORMAT_FONT; bit <<= 1) {
      if (!(out->mask & bit)) take_property(out, &one, bit);
      else if (!same_property(out, &one, bit)) mixed |= bit;
    }
  }
  ixa_free(one.font);
  // Mixed bits are removed only after the whole range is seen. With sizes 12, 14, 12, dropping the
  // bit at 14 would let the last run set 12 again as if it were common.
  out->mask &= (uint16_t)~mixed;
}

int32_t ixa_text_format_get_member(const ixa_text_format *f, int32_t name_id, ixa_variant *result) {
  static const struct {
    int32_t id;
    uint16_t bit;
  } kMembers[] = {{416, IXA_FORMAT_FONT},        {417, IXA_FORMAT_SIZE},         {418, IXA_FORMAT_COLOR},
                  {419, IXA_FORMAT_BOLD},        {420, IXA_FORMAT_ITALIC},       {421, IXA_FORMAT_UNDERLINE},
                  {424, IXA_FORMAT_ALIGN},       {425, IXA_FORMAT_LEFT_MARGIN},  {426, IXA_FORMAT_RIGHT_MARGIN},
                  {429, IXA_FORMAT_LETTER_SPACING}};
  for (const auto &m : kMembers) {
    if (m.id != name_id) continue;
    // An unset property reads null even though its field holds a zero, so a script can tell "not
    // set" from 0 or false.
    if (!(f->mask & m.bit)) {
      ixa_variant_set_null(result);
      return IXA_OK;
    }
    switch (m.bit) {
      case IXA_FORMAT_FONT: ixa_variant_set_text(result, f->font ? f->font : ""); break;
      case IXA_FORMAT_SIZE: ixa_variant_set_integer(result, f->size); break;
      case IXA_FORMAT_COLOR:
        // Bytes 0x12, 0x34, 0x56 read as 0x123456; the fourth byte is not part of the answer.
        ixa_variant_set_integer(result, f->colour[0] << 16 | f->colour[1] << 8 | f->colour[2]);
        break;
      case IXA_FORMAT_BOLD: ixa_variant_set_boolean(result, f->bold); break;
      case IXA_FORMAT_ITALIC: ixa_variant_set_boolean(result, f->italic); break;
      case IXA_FORMAT_UNDERLINE: ixa_variant_set_boolean(result, f->underline); break;
      case IXA_FORMAT_ALIGN: ixa_variant_set_text(result, ixa_text_align_names[f->align & 3]); break;
      case IXA_FORMAT_LEFT_MARGIN: ixa_variant_set_integer(result, f->left_margin); break;
      case IXA_FORMAT_RIGHT_MARGIN: ixa_variant_set_integer(result, f->right_margin); break;
      default: ixa_variant_set_float(result, f->letter_spacing);
    }
    return IXA_OK;
  }
  return IXA_E_ID;
}

static void set_align(ixa_text_format *f, const ixa_variant *value) {
  const char *text = ixa_variant_get_text(value);
  // The position in the name table is the stored value, so "center" gives 2. Names must match in
  // case. A value without text or with an unknown name is reported and leaves alignment and mask
  // as they were.
  for (uint8_t i = 0; text && i < 4; i++) {
    if (strcmp(text, ixa_text_align_names[i]) != 0) continue;
    // There is no justified layout: justify is kept as left.
    if (i == 3) ixa_report_value_unsupported(IXA_ACCESS_SET, kClass, "align", value);
    f->align = i == 3 ? 0 : i;
    f->mask |= IXA_FORMAT_ALIGN;
    return;
  }
  ixa_report_value_unknown_type(IXA_ACCESS_SET, kClass, "align", value);
}

static int16_t margin(const ixa_variant *value, const char *member) {
  int32_t v = ixa_variant_to_int32(value);
  // Stored margins are signed 16-bit, so 40000 becomes 32767. A negative value is reported and
  // becomes 0, and the caller still marks the margin as set.
  if (v >= 0) return (int16_t)(v > 0x7FFF ? 0x7FFF : v);
  ixa_report_value_error(IXA_ACCESS_SET, kClass, member, value);
  return 0;
}

int32_t ixa_text_format_set_member(ixa_text_format *f, int32_t name_id, const ixa_variant *value) {
  switch (name_id) {
    case 416: {
      // The text is read before the old font is freed. A value without text stores an empty name,
      // and the font then counts as set.
      const char *text = ixa_variant_get_text(value);
      ixa_free(f->font);
      f->font = ixa_str32_dup(text ? text : "");
      f->mask |= IXA_FORMAT_FONT;
      return IXA_OK;
    }
    case 417:
      f->size = (uint16_t)ixa_variant_to_int32(value);
      f->mask |= IXA_FORMAT_SIZE;
      return IXA_OK;
    case 418: {
      uint32_t rgb = ixa_variant_to_uint32(value);
      f->colour[0] = (uint8_t)(rgb >> 16), f->colour[1] = (uint8_t)(rgb >> 8), f->colour[2] = (uint8_t)rgb;
      // The top byte is kept beside the colour: 0xFF336699 stores 33, 66, 99 and then FF.
      // ixa_text_format_merge and the common format put 0 in its place.
      f->colour[3] = (uint8_t)(rgb >> 24);
      f->mask |= IXA_FORMAT_COLOR;
      return IXA_OK;
    }
    case 419: f->bold = ixa_variant_get_boolean(value); f->mask |= IXA_FORMAT_BOLD; return IXA_OK;
    case 420: f->italic = ixa_variant_get_boolean(value); f->mask |= IXA_FORMAT_ITALIC; return IXA_OK;
    case 421: f->underline = ixa_variant_get_boolean(value); f->mask |= IXA_FORMAT_UNDERLINE; return IXA_OK;
    case 424: set_align(f, value); return IXA_OK;
    case 425: f->left_margin = margin(value, "leftMargin"); f->mask |= IXA_FORMAT_LEFT_MARGIN; return IXA_OK;
    case 426: f->right_margin = margin(value, "rightMargin"); f->mask |= IXA_FORMAT_RIGHT_MARGIN; return IXA_OK;
    case 429:
      f->letter_spacing = ixa_variant_get_fv(value);
      f->mask |= IXA_FORMAT_LETTER_SPACING;
      return IXA_OK;
    default:
      return IXA_E_ID;
  }
}

// The constructor's arguments are the members of ids 416 (font) to 428
// (leading) in order.
enum { kFirstArgumentId = 416, kConstructorArgs = 13 };

// Scripts pass null for arguments they want to leave out; both undefined and an object or pointer
// tag without a pointer count as that.
static bool null_argument(const ixa_variant *v) {
  return v->tag == IXA_TAG_UNDEFINED || ((v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER) && !v->v.p);
}

int32_t ixa_text_format_construct(ixa_native_call *call) {
  if (call->argc > kConstructorArgs) ixa_report_new_argc(kClass, call->argc);
  ixa_text_format *f = ixa_text_format_new();
  if (!f) return IXA_E_REFUSED;
  // Argument 0 is member 416 and argument 8 is 424, the alignment. Arguments past the thirteenth
  // are reported above and otherwise ignored, so letterSpacing (429) cannot be set here.
  for (int32_t i = 0; i < call->argc && i < kConstructorArgs; i++) {
    const ixa_variant *v = ixa_native_call_arg(call, i);
    if (!v || null_argument(v)) continue;
    // The setter has no case for 422, 423, 427 and 428, and its refusal is what triggers the
    // report; construction goes on with the next argument.
    if (ixa_text_format_set_member(f, kFirstArgumentId + i, v) != IXA_OK)
      ixa_report_value_unsupported(IXA_ACCESS_CONSTRUCT, kClass, ixa_builtin_name_get(kFirstArgumentId + i), v);
  }
  // The result slot is emptied only once the new record exists, so a refused allocation leaves it
  // alone.
  variant_object_free(call->result);
  ixa_text_format_value(call->result, f);
  return IXA_OK;
}

// Both names must match exactly, as "LEFT" appears under two classes. The answer is a static
// string the caller must not free, and it is not written when nothing matches.
int32_t ixa_text_constant(const char *class_name, const char *constant, const char **value) {
  static const struct {
    const char *class_name, *constant, *value;
  } kConstants[] = {
      {"TextFormatAlign", "LEFT", "left"},       {"TextFormatAlign", "RIGHT", "right"},
      {"TextFormatAlign", "CENTER", "center"},   {"TextFormatAlign", "JUSTIFY", "justify"},
      {"TextFieldType", "DYNAMIC", "dynamic"},   {"TextFieldType", "INPUT", "input"},
      {"TextFieldAutoSize", "LEFT", "left"},     {"TextFieldAutoSize", "RIGHT", "right"},
      {"TextFieldAutoSize", "CENTER", "center"}, {"TextFieldAutoSize", "NONE", "none"},
      {"AntiAliasType", "NORMAL", "normal"},     {"AntiAliasType", "ADVANCED", "advanced"},
      {"GridFitType", "NONE", "none"},           {"GridFitType", "PIXEL", "pixel"},
      {"GridFitType", "SUBPIXEL", "subpixel"},
  };
  for (const auto &c : kConstants)
    if (strcmp(c.class_name, class_name) == 0 && strcmp(c.constant, constant) == 0) {
      *value = c.value;
      return IXA_OK;
    }
  return IXA_E_ID;
}
