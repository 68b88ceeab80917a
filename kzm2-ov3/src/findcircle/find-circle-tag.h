// Find-circle tags: the 16-byte packed identity of a node, tag conditions
// over them, the model-code list of the socket and the event-mask names.
#ifndef FIND_CIRCLE_TAG_H
#define FIND_CIRCLE_TAG_H

#include <stdint.h>

#include "ov3-find-circle.h"

// Four words w0..w3 (host order here, big-endian on the wire).
struct find_circle_tag {
  uint32_t w[4];
};

struct find_circle_tag_condition {
  uint64_t dest;
  uint64_t spec;
  uint64_t rev;
  uint64_t name_mask;
  uint64_t name_value;
  uint32_t models[8];  // 18-bit codes; the first 0 ends the list
  uint32_t ext_low;    // 0: the condition matches every tag
  uint32_t ext_high;
};

// Longest formatted tag: 3+1+1+1+1+1+1+1+11+1+8 and the terminator.
constexpr int32_t kFindCircleTagText = 32;
// Room of the model-code list handed to the socket.
constexpr int32_t kFindCircleMcodeList = 32;

// 0, or -1 on any deviation from the grammar.
int32_t find_circle_tag_parse(const char *text, find_circle_tag *tag);
// Length without the terminator, or -1 (invalid code, buffer too small).
int32_t find_circle_tag_format(const find_circle_tag *tag, char *buffer, int32_t size);
bool find_circle_tag_is_valid(const find_circle_tag *tag);
// text null: the all-default condition. 0 or -1.
int32_t find_circle_condition_parse(const char *text, find_circle_tag_condition *cond);
bool find_circle_tag_match(const find_circle_tag *tag, const find_circle_tag_condition *cond);
bool find_circle_condition_matches_all(const find_circle_tag_condition *cond);
// The instance condition and the model-code list (with its terminator) from
// the filter and the own tag; the list's length with the terminator, or -1
// when the filter names more than seven foreign codes.
int32_t find_circle_instance_condition(const find_circle_tag_condition *filter,
                                       const find_circle_tag *own,
                                       find_circle_tag_condition *out,
                                       char list[kFindCircleMcodeList]);
// The soft id code's condition: its model and dest, any other field. 0/-1.
int32_t find_circle_soft_id_condition(find_circle_tag_condition *cond);
// interval: the interval mask's names. 0 or -1 (unknown name).
int32_t find_circle_event_mask_parse(const char *text, bool interval, uint32_t *bits);

#endif
