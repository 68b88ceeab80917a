// AccessibilityProperties objects: a name and a description, each a
// built-in name id or a text of their own.
#ifndef IXA_ACCESSIBILITY_H
#define IXA_ACCESSIBILITY_H

#include <stdint.h>

#include "ixa-native-call.h"

enum { IXA_TYPE_ACCESSIBILITY = 166 };

typedef struct ixa_accessibility_text {
  char *text;  // owned; null when the id says it all
  uint16_t id;
} ixa_accessibility_text;

typedef struct ixa_accessibility {
  int16_t references;  // further holders beyond the first
  ixa_accessibility_text name;
  ixa_accessibility_text description;
} ixa_accessibility;

// The constructor: a new object into the call's result (arguments are
// reported and ignored).
int32_t ixa_accessibility_construct(ixa_native_call *call);
// "name" and "description"; -4 for other members.
int32_t ixa_accessibility_get(ixa_accessibility *a, ixa_native_call *call);
// Stores the call's result into "name" or "description"; -4 otherwise.
int32_t ixa_accessibility_set(ixa_accessibility *a, ixa_native_call *call);
// The variant release: a further holder goes (1), or the texts are freed
// and the record may go back to the heap (0).
int32_t ixa_accessibility_release(void *record);

#endif
