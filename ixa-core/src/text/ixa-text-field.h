// TextField clips: member reads and writes by built-in name id, the text
// as set and as displayed, the text methods, placement of edit-text
// characters and the HTML subset.
#ifndef IXA_TEXT_FIELD_H
#define IXA_TEXT_FIELD_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-text.h"

// 0, or -4 for a member text fields do not answer.
int32_t ixa_text_get_member(ixa_play_work *w, int32_t name_id, ixa_variant *result);
int32_t ixa_text_set_member(ixa_play_work *w, int32_t name_id, const ixa_variant *value);
// setTextFormat, getTextFormat, appendText, getLineText and replaceText;
// -4 for another method.
int32_t ixa_text_call_method(ixa_play_work *w, ixa_native_call *call);

void ixa_text_set_text(ixa_play_work *w, const ixa_variant *value);
// Stores the call's value (its result slot) as the clip's own member of
// the call's name, as a script's store does; no layout follows. -4 for a
// null clip.
int32_t ixa_text_store_member(ixa_play_work *clip, ixa_native_call *call);
// The display-object members of a text clip, past its own names; -4 for a
// null clip or an unknown member.
int32_t ixa_text_member_fallback(ixa_play_work *clip, ixa_property_request *r);

// The host's view of a field (movie-clip parameters): the text as set,
// cut to the caller's buffer, and the record's format flag word, whose
// change lays the text out again. Negative results are errors.
int32_t ixa_text_field_get_text(ixa_play_work *field, char *buffer, uint32_t size);
int32_t ixa_text_field_set_text(ixa_play_work *field, const char *text);
int32_t ixa_text_field_get_format_flags(ixa_play_work *field, uint32_t *flags);
int32_t ixa_text_field_set_format_flags(ixa_play_work *field, uint32_t flags);
void ixa_text_get_text(ixa_play_work *w, ixa_variant *out);
void ixa_text_refresh(ixa_play_work *w);
void ixa_text_set_displayed(ixa_play_work *w, const char *text);
void ixa_text_set_size(ixa_play_work *w, const ixa_variant *value, int32_t axis);
void ixa_text_set_shrink(ixa_play_work *w, bool flag);
void ixa_text_init_placed(ixa_play_work *w);
// A new text clip: never advanced, taking the mouse as its kind says and
// showing its character's text.
void ixa_text_field_setup(ixa_play_work *w);
// `new TextField()`: a field without character, parked off the stage.
int32_t ixa_text_field_construct(ixa_native_call *call);

void ixa_text_append_text(ixa_play_work *w, const char *text);
void ixa_text_get_line_text(ixa_play_work *w, const ixa_variant *line, ixa_variant *result);
void ixa_text_replace_text(ixa_play_work *w, int32_t begin, int32_t end, const char *text);
void ixa_text_set_text_format(ixa_play_work *w, const ixa_text_format *format, int32_t begin, int32_t end);

// The field defaults as a format (every property set); a new record.
ixa_text_format *ixa_text_default_format(ixa_play_work *w);
// An owning TextFormat value of a new record (null when none).
void ixa_text_format_value(ixa_variant *result, ixa_text_format *f);

// New word-padded texts (ixa_alloc): the reduced HTML (logging the long
// warning for a placed character, the short one otherwise), and htmlText.
char *ixa_text_html_reduce(const char *html, bool placed);
char *ixa_text_html_get(ixa_play_work *w);

#endif
