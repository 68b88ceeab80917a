// Lookups over one data record: characters by name, names of characters,
// the byte-order test, and the frame and script labels of a timeline
// (`timeline` is its header inside the data, checked at initialisation).
#ifndef IXA_DATA_LOOKUP_H
#define IXA_DATA_LOOKUP_H

#include "ixa-data.h"

// A label: its frame and text; the label-at-frame queries also give the
// text's value (ixa_data_string_info).
typedef struct ixa_label {
  uint16_t frame;
  const char *text;
  uint16_t value;
} ixa_label;

uint16_t ixa_data_find_character_by_name(const ixa_data *d, const char *name);
const char *ixa_data_character_name(const ixa_data *d, uint16_t id);
bool ixa_data_is_swapped(const uint8_t *data);
struct ixa_play_work;
// Whether a move record may make the play work show character `id`.
bool ixa_play_work_can_change_character(const struct ixa_play_work *w, uint16_t id);
// Text of an (id or frame, string reference) pair; "" past the area.
const char *ixa_pair_text(const ixa_data *d, const uint8_t *pair);
// Index of `name` in pairs sorted by name without case, or -1.
int32_t ixa_label_search(const ixa_data *d, const uint8_t *pairs, int32_t count, const char *name);
// ASCII compare with A..Z equal to a..z.
int32_t ixa_compare_without_case(const char *a, const char *b);

int32_t ixa_get_labeled_frame_no(ixa_data *d, const uint8_t *timeline, const char *label);
int32_t ixa_get_labeled_frame_in_range(ixa_data *d, const uint8_t *timeline, int32_t first,
                                       int32_t count, const char *label);
int32_t ixa_get_script_labeled_frame_no(ixa_data *d, const uint8_t *timeline, const char *label);
// Frame labels and script labels of a timeline (0 without one).
int32_t ixa_label_count(const uint8_t *timeline);
int32_t ixa_script_label_count(const uint8_t *timeline);
int32_t ixa_get_label_at(ixa_label *out, ixa_data *d, const uint8_t *timeline, int32_t index);
int32_t ixa_get_script_label_at(ixa_label *out, ixa_data *d, const uint8_t *timeline, int32_t index);
int32_t ixa_get_label_at_or_before(ixa_data *d, const uint8_t *timeline, int32_t frame, ixa_label *out);
int32_t ixa_get_label_in_order(ixa_data *d, const uint8_t *timeline, int32_t frame, ixa_label *out);
int32_t ixa_get_label_of_frame(ixa_data *d, const uint8_t *timeline, int32_t frame, ixa_label *out);
// The separate array of label frames of a timeline with flag 0x2, or null.
const uint8_t *ixa_label_frame_array(const uint8_t *timeline);
// Frees the cached frame-ordered copy of a label table.
void ixa_data_release_label_cache(ixa_data *d);

#endif
