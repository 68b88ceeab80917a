// Argument values the motion and animator tests build their motions from.
#ifndef IXA_MOTION_FIXTURE_H
#define IXA_MOTION_FIXTURE_H

#include <vector>

#include "ixa-array.h"
#include "ixa-call-fixture.h"

// An Array value of the given elements (the Array takes them over).
inline ixa_variant ArrayArg(std::vector<ixa_variant> elements) {
  ixa_object *list = ixa_array_new((int32_t)elements.size());
  for (size_t i = 0; i < elements.size(); i++) ixa_array_store_slot(list, (int32_t)i, &elements[i], IXA_COPY_TRANSFER);
  ixa_variant v = {};
  ixa_array_set_value(&v, list);
  return v;
}

inline ixa_variant Undefined() { return ixa_variant{}; }
inline ixa_variant Null() {
  ixa_variant v = {};
  ixa_variant_set_null(&v);
  return v;
}

#endif
