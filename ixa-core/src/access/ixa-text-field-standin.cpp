// Stand-in of the text fields' interface until text fields are built: the
// movie-clip parameters reach a field's text and format flags through it.
// It refuses, never claiming a text it did not set or read.
#include "ixa-log.h"
#include "ixa-text-field.h"

static int32_t refuse(const char *operation) {
  ixa_log_error("ixa-text", "%s text fields are not available", operation);
  return IXA_E_REFUSED;
}

int32_t ixa_text_field_get_text(ixa_play_work *, char *, uint32_t) { return refuse("ixa_text_field_get_text"); }
int32_t ixa_text_field_set_text(ixa_play_work *, const char *) { return refuse("ixa_text_field_set_text"); }
int32_t ixa_text_field_get_format_flags(ixa_play_work *, uint32_t *) {
  return refuse("ixa_text_field_get_format_flags");
}
int32_t ixa_text_field_set_format_flags(ixa_play_work *, uint32_t) {
  return refuse("ixa_text_field_set_format_flags");
}
