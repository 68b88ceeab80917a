// What the movie-clip parameters need of text fields: the text (into a
// caller buffer, cut to fit) and the format flag word (the layout is
// rebuilt when a set changes it). Negative results are errors.
#ifndef IXA_TEXT_FIELD_H
#define IXA_TEXT_FIELD_H

#include <stdint.h>

#include "ixa-play-work.h"

int32_t ixa_text_field_get_text(ixa_play_work *field, char *buffer, uint32_t size);
int32_t ixa_text_field_set_text(ixa_play_work *field, const char *text);
int32_t ixa_text_field_get_format_flags(ixa_play_work *field, uint32_t *flags);
int32_t ixa_text_field_set_format_flags(ixa_play_work *field, uint32_t flags);

#endif
