// num2mc: a number drawn onto a row of digit clips (children named prefix
// + position, ones first), with optional comma and sign clips.
#include <stdio.h>
#include <string.h>

#include "ixa-ixalib.h"
#include "ixa-number.h"
#include "ixa-object.h"
#include "ixa-play-work.h"

// Frames of the digit and sign clips.
enum { kBlankFrame = 10, kNegativeFrame = 0, kZeroFrame = 1, kPositiveFrame = 2 };

// One call's arguments, resolved once by read_row and then only read by the drawing steps. The
// sign is null when none was asked for, and comma_prefix holds text only if has_comma is set.
struct digit_row {
  ixa_play_work *parent;
  char prefix[32];
  int32_t digits;
  bool zero_fill;
  bool has_comma;
  char comma_prefix[32];
  ixa_play_work *sign;
  float spacing;
};

static ixa_play_work *numbered_child(const digit_row &row, const char *prefix, int32_t k) {
  char name[48];
  snprintf(name, sizeof name, "%s%d", prefix, (int)k);
  return ixa_play_work_child_by_name(row.parent, name);
}

static ixa_play_work *digit_clip(const digit_row &row, int32_t k) {
  return numbered_child(row, row.prefix, k);
}

static float x_of(const ixa_play_work *w) { return w->matrix[12]; }

// A missing clip is skipped, so a row with gaps still draws its other digits.
static void show_frame(ixa_play_work *w, int32_t frame) {
  if (!w) return;
  ixa_play_work_goto_frame(w, frame);
  ixa_play_work_stop(w);
}

static ixa_play_work *movie_clip_of(const ixa_variant *v) {
  if (!v || (v->tag != IXA_TAG_POINTER && v->tag != IXA_TAG_OBJECT)) return nullptr;
  auto *w = static_cast<ixa_play_work *>(ixa_variant_get_object(v));
  return w && w->header.type == IXA_TYPE_MOVIECLIP ? w : nullptr;
}

// Optional text argument (null or missing: none).
static bool text_arg(const ixa_native_call *call, int32_t i, char *out, int32_t size) {
  ixa_variant *v = call->argc > i ? ixa_native_call_arg(call, i) : nullptr;
  if (!v || v->tag == IXA_TAG_UNDEFINED || ((v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER) &&
                                            !ixa_variant_get_object(v))) {
    return false;
  }
  ixa_variant_get_string_core(v, out, size, 0);
  return true;
}

// Signed distance from one position to the next higher one: ones at x 100 and tens at 80 give -20,
// and a sign beyond the tens then goes to 60. Zero for a single digit or when either clip is
// missing.
static float digit_spacing(const digit_row &row) {
  if (row.digits < 2) return 0;
  ixa_play_work *ones = digit_clip(row, 0), *tens = digit_clip(row, 1);
  return ones && tens ? x_of(tens) - x_of(ones) : 0;
}

static void place_sign_after(const digit_row &row, const ixa_play_work *digit) {
  if (row.sign && digit) ixa_play_work_set_position(row.sign, 0, x_of(digit) + row.spacing);
}

// Handles the positions above the number's own digits. Comma k / 3 - 1 goes with position k when k
// is a multiple of 3: with 7 digits and 4 used, positions 4 to 6 are blanked and position 6 hides
// comma 1.
static void blank_positions(const digit_row &row, int32_t used) {
  for (int32_t k = used; k < row.digits; k++) {
    // Frame n of a digit clip stands for the digit n, so frame 0 is the filling zero.
    show_frame(digit_clip(row, k), row.zero_fill ? 0 : kBlankFrame);
    if (!row.has_comma || k == 0 || k % 3 != 0) continue;
    ixa_play_work *comma = numbered_child(row, row.comma_prefix, k / 3 - 1);
    if (!comma) continue;
    if (row.zero_fill) comma->play_flags &= ~(uint32_t)IXA_PLAY_HIDDEN;
    else comma->play_flags |= IXA_PLAY_HIDDEN;
  }
}

// Starts at the highest digit with power 10^(used - 1) and divides it down: 407 has used 3 and
// power 100, giving 4, 0, 7. A 64-bit magnitude has at most 20 digits, and 10^19 still fits.
static void draw_digits(const digit_row &row, uint64_t value, int32_t used) {
  uint64_t power = 1;
  for (int32_t k = 1; k < used; k++) power *= 10;
  for (int32_t k = used - 1; k >= 0; k--, power /= 10) {
    ixa_play_work *clip = digit_clip(row, k);
    show_frame(clip, (int32_t)(value / power % 10));
    // Without zero fill the sign follows the leading digit, so it moves with the length of the
    // number.
    if (k == used - 1 && !row.zero_fill && row.digits > 1) place_sign_after(row, clip);
  }
}

static bool read_row(ixa_native_call *call, digit_row *row) {
  const char *member = ixa_native_call_member(call);
  ixa_variant *clip = ixa_native_call_arg(call, 1);
  row->parent = movie_clip_of(clip);
  if (!row->parent) {
    ixa_report_member_arg_class(ixa_class_text(IXA_CLASS_IXALIB3), member, "p_mc", "MovieClip", clip);
    return false;
  }
  text_arg(call, 2, row->prefix, sizeof row->prefix);
  row->digits = ixa_variant_to_int32(ixa_native_call_arg(call, 3));
  ixa_variant *fill = call->argc > 4 ? ixa_native_call_arg(call, 4) : nullptr;
  row->zero_fill = fill && ixa_variant_get_boolean(fill);
  row->has_comma = text_arg(call, 5, row->comma_prefix, sizeof row->comma_prefix);
  // Looks up the digit clips, so parent, prefix and digits must be filled in before it.
  row->spacing = digit_spacing(*row);
  char sign_name[64];
  row->sign = nullptr;
  if (!text_arg(call, 6, sign_name, sizeof sign_name)) return true;
  row->sign = ixa_play_work_child_by_name(row->parent, sign_name);
  // A sign that is named but not found stops the call before anything is drawn; passing no name is
  // allowed and leaves the sign out.
  if (!row->sign) {
    ixa_report_arg_error(ixa_class_text(IXA_CLASS_IXALIB3), member, "sgn", ixa_native_call_arg(call, 6));
    return false;
  }
  return true;
}

void ixa_ixalib_num2mc(ixa_native_call *call) {
  if (call->argc < 4) return;
  ixa_variant *value_arg = ixa_native_call_arg(call, 0);
  int64_t value;
  if (!value_arg || !ixa_ixalib_rounded(value_arg, &value)) return;
  digit_row row;
  if (!read_row(call, &row)) return;
  if (row.sign) {
    show_frame(row.sign, value < 0 ? kNegativeFrame : value == 0 ? kZeroFrame : kPositiveFrame);
    // With zero fill the whole row is filled, so the sign has a fixed place beyond the highest
    // position.
    if (row.zero_fill) place_sign_after(row, digit_clip(row, row.digits - 1));
  }
  uint64_t magnitude = value < 0 ? 0 - (uint64_t)value : (uint64_t)value;
  int32_t used = ixa_ixalib_decimal_digits(magnitude);
  blank_positions(row, used);
  draw_digits(row, magnitude, used);
}
