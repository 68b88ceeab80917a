// Reads the Arrays that native members answer, and tells whether Arrays
// can be made yet.
#ifndef IXA_ARRAY_READER_H
#define IXA_ARRAY_READER_H

#include <string>

#include "ixa-object.h"
#include "ixa-array.h"

// False while the Array class is a stand-in that refuses to make arrays.
inline bool array_available() {
  ixa_object *probe = ixa_array_new(0);
  if (probe) ixa_object_delete(probe);
  return probe != nullptr;
}

// The elements of an Array value as "[text]" pieces (read until an index
// leaves the result as it was), or "null".
inline std::string array_texts(const ixa_variant *v) {
  if ((v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && !v->v.p) return "null";
  std::string out;
  for (int32_t i = 0; i < 64; i++) {
    ixa_variant element = {};
    ixa_array_get_array_member((ixa_object *)v->v.p, &element, i);
    if (element.tag == IXA_TAG_UNDEFINED) break;
    const char *text = ixa_variant_get_text(&element);
    out += "[" + std::string(text ? text : "?") + "]";
    variant_object_free(&element);
  }
  return out;
}

#endif
