// TextFormat records: the payload of TextFormat objects and the format runs
// of a text field (ranges of character indexes, in order, not
// overlapping), with the range operation behind setTextFormat and the
// common format behind getTextFormat.
#ifndef IXA_TEXT_FORMAT_H
#define IXA_TEXT_FORMAT_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-variant.h"

enum {
  IXA_FORMAT_COLOR = 0x001,
  IXA_FORMAT_UNDERLINE = 0x002,
  IXA_FORMAT_SIZE = 0x004,
  IXA_FORMAT_ALIGN = 0x008,
  IXA_FORMAT_LEFT_MARGIN = 0x010,
  IXA_FORMAT_RIGHT_MARGIN = 0x020,
  IXA_FORMAT_LETTER_SPACING = 0x040,
  IXA_FORMAT_BOLD = 0x080,
  IXA_FORMAT_ITALIC = 0x100,
  IXA_FORMAT_FONT = 0x200,
  IXA_FORMAT_ALL = 0x3FF,
  IXA_FORMAT_WHOLE_END = 0xFFFF,
  IXA_TYPE_TEXT_FORMAT = 141
};

typedef struct ixa_text_format {
  uint8_t underline, bold, italic, align;
  uint16_t begin, end;
  int16_t left_margin, right_margin;
  uint16_t size;
  uint16_t mask;
  int16_t share_count;
  uint8_t colour[4];
  float letter_spacing;
  char *font;
  struct ixa_text_format *next;
} ixa_text_format;

ixa_text_format *ixa_text_format_new(void);
void ixa_text_format_assign(ixa_text_format *to, const ixa_text_format *from);
ixa_text_format *ixa_text_format_copy(const ixa_text_format *from);
// Colour (alpha 0), underline, size and letter spacing, where set in `from`.
void ixa_text_format_merge(ixa_text_format *to, const ixa_text_format *from);
// The runs after it first; -6 while shares remain, else 0 (the record
// emptied, for the caller to free).
int32_t ixa_text_format_release(void *record);
void ixa_text_format_free(ixa_text_format *list);

const ixa_text_format *ixa_text_get_format_run(const ixa_text_format *list, int32_t index);
void ixa_text_format_apply(ixa_text_format **list, const ixa_text_format *format, int32_t begin, int32_t end);
// The format [begin, end) has in common: `defaults` (every property set)
// overridden by each covering run; mixed properties end up unset.
void ixa_text_format_common(const ixa_text_format *list, const ixa_text_format *defaults, int32_t begin,
                            int32_t end, ixa_text_format *out);

// TextFormat members by built-in name id: 0, or -4 for a name it does not
// handle. A member that is not set reads null.
int32_t ixa_text_format_get_member(const ixa_text_format *f, int32_t name_id, ixa_variant *result);
int32_t ixa_text_format_set_member(ixa_text_format *f, int32_t name_id, const ixa_variant *value);
// new TextFormat(font, size, color, bold, italic, underline, url, target,
// align, leftMargin, rightMargin, indent, leading): null arguments are
// skipped, url, target, indent and leading reported as not supported.
int32_t ixa_text_format_construct(ixa_native_call *call);
// The constant of a text constant class (TextFormatAlign, TextFieldType,
// TextFieldAutoSize, AntiAliasType, GridFitType) by name; -4 when unknown.
int32_t ixa_text_constant(const char *class_name, const char *constant, const char **value);

// Align names in stored order.
extern const char *const ixa_text_align_names[4];

#endif
