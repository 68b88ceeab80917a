// Stand-in for the Vector class (built beside this module): the few list
// operations the 3D classes use, under the names the Vector code gives
// them. Until it lands no value is a Vector and none can be made.
#ifndef IXA_GEOM_VECTOR_STANDIN_H
#define IXA_GEOM_VECTOR_STANDIN_H

#include <stdint.h>

#include "ixa-number.h"
#include "ixa-object.h"

ixa_object *ixa_vector_new(int32_t element_class, int32_t length, bool fixed);
ixa_object *ixa_vector_of_value(const ixa_variant *value);
const ixa_variant *ixa_vector_element_type(const ixa_object *list);
bool ixa_vector_is_fixed(const ixa_object *list);
int32_t ixa_vector_set_length(ixa_object *vector, int32_t length);
int32_t ixa_vector_set_element(ixa_object *vector, int32_t index, ixa_variant *value);
int32_t ixa_array_length(const ixa_object *o);
ixa_variant *ixa_array_slot(const ixa_object *o, int32_t index);
void ixa_array_set_value(ixa_variant *value, ixa_object *list);

#endif
