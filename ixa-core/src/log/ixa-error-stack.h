// The script error stack: where each running script function is, pushed
// and popped by the script engines, printed before reports while the
// verbose state has 0x80.
#ifndef IXA_ERROR_STACK_H
#define IXA_ERROR_STACK_H

#include <stdint.h>

enum { IXA_ERROR_STACK_SIZE = 32 };

typedef struct ixa_error_entry {
  const void *frame;
  const void *code;
  const char *source;
  int32_t line;
} ixa_error_entry;

// What the engines tell about the function of a frame: its description
// (type name and name), its type and the flags word of its record.
typedef struct ixa_frame_info {
  const char *description;
  int32_t type;
  uint32_t flags;
} ixa_frame_info;
typedef void (*ixa_frame_describer)(const void *frame, ixa_frame_info *info);

void ixa_error_stack_set_describer(ixa_frame_describer describer);
// Push answers false when the stack is full (the entry is then not kept).
bool ixa_error_stack_push(const void *frame, const void *code);
void ixa_error_stack_pop(void);
int32_t ixa_error_stack_depth(void);
void ixa_error_stack_clear(void);
void ixa_error_stack_set_source(const char *name);
void ixa_error_stack_set_line(int32_t line);
void ixa_error_stack_dump(const char *module, int32_t depth);
// All entry lines joined by newlines (ixa_alloc'd), or null when empty.
char *ixa_error_stack_text(void);

#endif
