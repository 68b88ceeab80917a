// Timeline, label and bounds parameters of movie clips, and the draw
// rectangle that masks a clip's drawing.
#include <math.h>
#include <string.h>

#include "ixa-data-lookup.h"
#include "ixa-display.h"
#include "ixa-log.h"
#include "ixa-m44.h"
#include "ixa-mc-param.h"

namespace {

// Reads and writes a clip's playback position, labels, bounds and draw rectangle through handlers
// that take the clip and a va_list and return a status. ixa_mc_timeline_params files them in a
// table by mode number, with a null setter where a value is read-only. Flag handlers go through
// get_bit and put_bit, label lookups start from timeline_of, which gives null for a clip without a
// timeline, and the bounds readers share content and in_parent. The draw rectangle lives on the
// clip as rect_mask plus one display flag naming the space of its numbers; reading it in another
// space maps it by way of layer space.
const uint8_t *timeline_of(const ixa_play_work *w) {
  const ixa_tags *t = ixa_play_work_timeline(w);
  return t ? t->timeline : nullptr;
}

// A flag word bit read as a byte (1 when `set_means` is the bit's state)
// and written from an int (non-zero gives `set_means`).
int32_t get_bit(va_list ap, uint32_t word, uint32_t bit, bool set_means) {
  return ixa_mc_give<uint8_t>(ap, ((word & bit) != 0) == set_means ? 1 : 0);
}
// With `set_means` false the stored bit is the opposite of the value: set_loop with 1 clears
// IXA_PLAY_NO_LOOP and with 0 sets it. The other bits of the word stay as they were.
void put_bit(uint32_t *word, uint32_t bit, bool set_means, int32_t value) {
  if ((value != 0) == set_means) *word |= bit;
  else *word &= ~bit;
}

int32_t get_frame(ixa_play_work *w, va_list ap) { return ixa_mc_give<int32_t>(ap, w->frame); }
int32_t get_frame_count(ixa_play_work *w, va_list ap) { return ixa_mc_give<int32_t>(ap, ixa_play_work_frame_count(w)); }
int32_t get_loop_count(ixa_play_work *w, va_list ap) { return ixa_mc_give<int32_t>(ap, w->loop_count); }
// The rate belongs to the current layer, not to the clip, so the clip argument goes unused; 1.0 is
// given while no layer is current.
int32_t get_frame_rate(ixa_play_work *, va_list ap) {
  ixa_movie_work *m = ixa_layer_current();
  return ixa_mc_give<float>(ap, m ? m->frame_rate : 1.0f);
}
int32_t get_placed_frames(ixa_play_work *w, va_list ap) {
  // Both frames are made signed before the subtraction, so an end frame below the place frame
  // gives a negative count rather than a huge one; placed at 10 and ending at 30 gives 20.
  return ixa_mc_give<int32_t>(ap, (int32_t)w->end_frame - (int32_t)w->place_frame);
}
int32_t get_playing(ixa_play_work *w, va_list ap) {
  // Either flag alone is enough to read as not playing; 1 needs both clear.
  return ixa_mc_give<uint8_t>(ap, (w->play_flags & (IXA_PLAY_STOPPED | IXA_PLAY_NO_ADVANCE)) ? 0 : 1);
}

int32_t get_loop(ixa_play_work *w, va_list ap) { return get_bit(ap, w->play_flags, IXA_PLAY_NO_LOOP, false); }
int32_t set_loop(ixa_play_work *w, va_list ap) {
  put_bit(&w->play_flags, IXA_PLAY_NO_LOOP, false, va_arg(ap, int32_t));
  return IXA_OK;
}
int32_t get_timeline_control(ixa_play_work *w, va_list ap) {
  // The bit means that a script holds the transform, so timeline control is its inverse. set_blend
  // sets this same bit, after which this reads 0.
  return get_bit(ap, w->play_flags, IXA_PLAY_SCRIPT_TRANSFORM, false);
}
int32_t set_timeline_control(ixa_play_work *w, va_list ap) {
  put_bit(&w->play_flags, IXA_PLAY_SCRIPT_TRANSFORM, false, va_arg(ap, int32_t));
  return IXA_OK;
}
template <uint32_t Bit>
int32_t get_display_bit(ixa_play_work *w, va_list ap) {
  return get_bit(ap, w->display_flags, Bit, true);
}
template <uint32_t Bit>
int32_t set_display_bit(ixa_play_work *w, va_list ap) {
  put_bit(&w->display_flags, Bit, true, va_arg(ap, int32_t));
  return IXA_OK;
}
int32_t get_rect_mask_off(ixa_play_work *w, va_list ap) {
  return get_bit(ap, w->display_flags, IXA_DISPLAY_CLIP_RECT, false);
}
int32_t set_rect_mask_off(ixa_play_work *w, va_list ap) {
  put_bit(&w->display_flags, IXA_DISPLAY_CLIP_RECT, false, va_arg(ap, int32_t));
  return IXA_OK;
}

// Labels.
int32_t label_frame(ixa_play_work *w, va_list ap, bool script) {
  const char *label = va_arg(ap, const char *);
  int32_t *out = va_arg(ap, int32_t *);
  // Both pointers are fetched before either is tested, and a null one ends the call before any
  // lookup or log entry.
  if (!label || !out) return IXA_MC_NULL_POINTER;
  const uint8_t *t = timeline_of(w);
  int32_t frame = !t ? IXA_E_ID
                     : script ? ixa_get_script_labeled_frame_no(w->data, t, label)
                              : ixa_get_labeled_frame_no(w->data, t, label);
  // Frame number and status share one int: a negative value is an error code, which is logged and
  // returned with *out left unwritten.
  if (frame < 0) {
    if (script) ixa_log_error(IXA_MC_MODULE, "%s no label[%s]", "pw_get_script_label_frame", label);
    else ixa_log_error(IXA_MC_MODULE, "%s MovieClip[%s] no label[%s]", "pw_get_label_frame", ixa_mc_display_name(w), label);
    return frame;
  }
  *out = frame;
  return IXA_OK;
}
int32_t get_label_frame(ixa_play_work *w, va_list ap) { return label_frame(w, ap, false); }
int32_t get_script_label_frame(ixa_play_work *w, va_list ap) { return label_frame(w, ap, true); }
int32_t get_label_count(ixa_play_work *w, va_list ap) { return ixa_mc_give<int32_t>(ap, ixa_label_count(timeline_of(w))); }
int32_t get_script_label_count(ixa_play_work *w, va_list ap) {
  return ixa_mc_give<int32_t>(ap, ixa_script_label_count(timeline_of(w)));
}

int32_t get_label_name(ixa_play_work *w, va_list ap) {
  return ixa_mc_label_name(w->data, timeline_of(w), ap, false, "pw_get_label_name");
}
int32_t get_script_label_name(ixa_play_work *w, va_list ap) {
  return ixa_mc_label_name(w->data, timeline_of(w), ap, true, "pw_get_script_label_name");
}

// The label the clip's frame lies under: the nearest at or before it, as
// each dialect orders its labels.
int32_t get_current_label(ixa_play_work *w, va_list ap) {
  const uint8_t *t = timeline_of(w);
  ixa_label label = {};
  bool newer = (w->play_flags & IXA_PLAY_NEWER) != 0;
  // The two label orders need different searches, so the clip's IXA_PLAY_NEWER flag picks one. A
  // missing timeline and a failed search both end as `found` false.
  bool found = t && (newer ? ixa_get_label_in_order(w->data, t, w->frame, &label)
                           : ixa_get_label_at_or_before(w->data, t, w->frame, &label)) == IXA_OK;
  // Having no label at or before the frame is not reported as an error here; the caller gets a
  // null text instead.
  return ixa_mc_give<const char *>(ap, found ? label.text : nullptr);
}

// Bounds: the content in the clip's own space, in its parent's and in
// the layer's.
void content(ixa_rect *out, ixa_play_work *w, bool visible_only) { ixa_play_work_local_bounds(out, w, visible_only); }

void in_parent(ixa_rect *out, ixa_play_work *w, bool visible_only) {
  ixa_rect own;
  float local[16];
  content(&own, w, visible_only);
  // The local matrix carries the clip's own scale and rotation, so sizes read through here follow
  // them: content 50 wide in an unrotated clip with xscale 2 gives a width of 100.
  ixa_play_work_local_matrix(local, w);
  ixa_rect_transform(out, &own, local);
}

int32_t give_rect(va_list ap, const ixa_rect &r) {
  float *out = va_arg(ap, float *);
  if (!out) return IXA_MC_NULL_POINTER;
  // The four floats leave in the order of ixa_rect, which is xmin, xmax, ymin, ymax, and not as x,
  // y, width, height like the draw rectangle.
  memcpy(out, &r, sizeof r);
  return IXA_OK;
}
int32_t get_width(ixa_play_work *w, va_list ap) {
  ixa_rect r;
  in_parent(&r, w, false);
  return ixa_mc_give<float>(ap, r.xmax - r.xmin);
}
int32_t get_height(ixa_play_work *w, va_list ap) {
  ixa_rect r;
  in_parent(&r, w, false);
  return ixa_mc_give<float>(ap, r.ymax - r.ymin);
}
int32_t get_bounds(ixa_play_work *w, va_list ap) {
  ixa_rect r;
  in_parent(&r, w, false);
  return give_rect(ap, r);
}
int32_t get_visible_bounds(ixa_play_work *w, va_list ap) {
  ixa_rect r;
  in_parent(&r, w, true);
  return give_rect(ap, r);
}
int32_t get_content_bounds(ixa_play_work *w, va_list ap) {
  ixa_rect r;
  content(&r, w, false);
  return give_rect(ap, r);
}
int32_t get_visible_content_bounds(ixa_play_work *w, va_list ap) {
  ixa_rect r;
  content(&r, w, true);
  return give_rect(ap, r);
}
int32_t get_layer_bounds(ixa_play_work *w, va_list ap) {
  ixa_rect own, r;
  float world[16];
  content(&own, w, false);
  // The world matrix goes straight from the clip's own space to the layer's, so the own-space box
  // is transformed once and not first through the parent as in in_parent.
  ixa_play_work_full_world(world, w, false);
  ixa_rect_transform(&r, &own, world);
  return give_rect(ap, r);
}

// Draw rectangle spaces and their maps into layer space.
enum space { kParent, kLayer, kOwn };
// Indexed by `space`, so the entries must stay in the order of that enum: parent, layer, own.
const uint32_t kSpaceBit[] = {IXA_DISPLAY_RECT_MASK_PARENT, IXA_DISPLAY_RECT_MASK_IDENTITY,
                              IXA_DISPLAY_RECT_MASK_CURRENT};

void to_layer(float *out, const ixa_play_work *w, space s) {
  if (s == kLayer) return ixa_m44_identity(out);
  float parent[16];
  ixa_play_work_full_world(parent, w->parent ? w->parent : w, false);
  if (s == kParent) return (void)memcpy(out, parent, sizeof parent);
  ixa_m44_mul(out, parent, w->matrix);
}

// Truncated toward zero, after the rounding noise of a round trip through
// matrices is taken off (19.99999 is 20).
int32_t whole(float v) {
  // Only a value closer than 0.001 to a whole number is snapped; the cast cuts off the rest. So
  // 7.9995 gives 8, 7.99 gives 7 and -3.7 gives -3.
  float nearest = roundf(v);
  return (int32_t)(fabsf(v - nearest) < 1e-3f ? nearest : v);
}

space stored_space(const ixa_play_work *w) {
  // The parent bit is tested first, then the layer bit; anything else counts as the clip's own
  // space. The answer means something only while one of the IXA_DISPLAY_RECT_MASK_ANY bits is set,
  // which get_draw_rect checks beforehand.
  if (w->display_flags & IXA_DISPLAY_RECT_MASK_PARENT) return kParent;
  return (w->display_flags & IXA_DISPLAY_RECT_MASK_IDENTITY) ? kLayer : kOwn;
}

int32_t get_draw_rect(ixa_play_work *w, va_list ap, space s) {
  int32_t *out = va_arg(ap, int32_t *);
  if (!out) return IXA_MC_NULL_POINTER;
  // A clip without a draw rectangle gives an error and leaves the four output values untouched.
  if (!(w->display_flags & IXA_DISPLAY_RECT_MASK_ANY)) return IXA_E_ID;
  float from[16], to[16], inverse[16], map[16];
  to_layer(from, w, stored_space(w));
  to_layer(to, w, s);
  // The map first takes a point from the stored space to the layer and then back down into the
  // wanted one. For a rectangle stored in own space and read in the parent's, the parent's part
  // cancels and the clip's matrix remains: with a translation of 5, x 10 reads as 15.
  ixa_m44_inverse(inverse, to);
  ixa_m44_mul(map, inverse, from);
  ixa_rect r = w->rect_mask;
  // Read in the space it was stored in, the rectangle skips the matrices altogether, so the
  // integers that were set come back without their noise.
  if (s != stored_space(w)) ixa_rect_transform(&r, &w->rect_mask, map);
  out[0] = whole(r.xmin), out[1] = whole(r.ymin);
  out[2] = whole(r.xmax - r.xmin), out[3] = whole(r.ymax - r.ymin);
  return IXA_OK;
}
int32_t set_draw_rect(ixa_play_work *w, va_list ap, space s) {
  const int32_t *v = va_arg(ap, const int32_t *);
  // The old space bits go first, so at most one is set afterwards. A null pointer stops here and
  // thereby removes the rectangle, which is a success and not an error.
  w->display_flags &= ~(uint32_t)IXA_DISPLAY_RECT_MASK_ANY;
  if (v) {
    // The caller gives x, y, width, height, while the field wants edges: 10, 20, 100, 50 becomes
    // xmin 10, xmax 110, ymin 20, ymax 70.
    w->rect_mask = {(float)v[0], (float)v[0] + (float)v[2], (float)v[1], (float)v[1] + (float)v[3]};
    w->display_flags |= kSpaceBit[s];
  }
  // Removing the rectangle is stamped as well as setting it.
  ixa_mc_stamp();
  return IXA_OK;
}
template <space S>
int32_t get_rect_in(ixa_play_work *w, va_list ap) {
  return get_draw_rect(w, ap, S);
}
template <space S>
int32_t set_rect_in(ixa_play_work *w, va_list ap) {
  return set_draw_rect(w, ap, S);
}

}  // namespace

int32_t ixa_mc_label_name(ixa_data *d, const uint8_t *timeline, va_list ap, bool script, const char *operation) {
  // The three arguments must be fetched in this order, whether or not the lookup succeeds. Index
  // is unsigned for the caller but is looked up and logged as a signed int.
  uint32_t index = va_arg(ap, uint32_t);
  const char **name = va_arg(ap, const char **);
  int32_t *frame = va_arg(ap, int32_t *);
  ixa_label label = {};
  int32_t status = !timeline ? IXA_E_ID
                   : script  ? ixa_get_script_label_at(&label, d, timeline, (int32_t)index)
                             : ixa_get_label_at(&label, d, timeline, (int32_t)index);
  if (status < 0) {
    ixa_log_error(IXA_MC_MODULE, "%s %d failed", operation, (int32_t)index);
    return status;
  }
  // Either output may be null when the caller wants only the other. On failure neither is written.
  if (name) *name = label.text;
  if (frame) *frame = label.frame;
  return IXA_OK;
}

void ixa_mc_timeline_params(ixa_mc_param *t) {
  // The slot is the mode less IXA_MC_PARAM_FIRST, so the table must reach at least to mode 0x1036.
  // Modes not named here are left alone: 0x101B and 0x1031 to 0x1034, for example, are filled by
  // ixa_mc_transform_params.
  auto at = [t](uint32_t mode) -> ixa_mc_param & { return t[mode - IXA_MC_PARAM_FIRST]; };
  at(0x1010) = {get_frame, nullptr};
  at(0x1011) = {get_frame_count, nullptr};
  at(0x1012) = {get_label_frame, nullptr};
  at(0x1013) = {get_loop_count, nullptr};
  at(0x1014) = {get_frame_rate, nullptr};
  at(0x1015) = {get_width, nullptr};
  at(0x1016) = {get_height, nullptr};
  at(0x1017) = {get_bounds, nullptr};
  at(0x1018) = {get_placed_frames, nullptr};
  at(0x1019) = {get_loop, set_loop};
  at(0x101C) = {get_display_bit<IXA_DISPLAY_HOLD_FREEZE>, set_display_bit<IXA_DISPLAY_HOLD_FREEZE>};
  at(0x101D) = {get_display_bit<IXA_DISPLAY_HOLD_BELOW>, set_display_bit<IXA_DISPLAY_HOLD_BELOW>};
  at(0x101E) = {get_timeline_control, set_timeline_control};
  at(0x101F) = {get_label_count, nullptr};
  at(0x1020) = {get_label_name, nullptr};
  at(0x1021) = {get_display_bit<IXA_DISPLAY_SYNC_LOOP>, set_display_bit<IXA_DISPLAY_SYNC_LOOP>};
  at(0x1022) = {get_rect_in<kParent>, set_rect_in<kParent>};
  at(0x1023) = {get_rect_in<kLayer>, set_rect_in<kLayer>};
  at(0x1024) = {get_rect_in<kOwn>, set_rect_in<kOwn>};
  at(0x1025) = {get_content_bounds, nullptr};
  at(0x102A) = {get_script_label_frame, nullptr};
  at(0x102B) = {get_script_label_count, nullptr};
  at(0x102C) = {get_script_label_name, nullptr};
  at(0x102D) = {get_visible_bounds, nullptr};
  at(0x102E) = {get_visible_content_bounds, nullptr};
  at(0x102F) = {get_current_label, nullptr};
  at(0x1030) = {get_playing, nullptr};
  at(0x1035) = {get_rect_mask_off, set_rect_mask_off};
  at(0x1036) = {get_layer_bounds, nullptr};
}
