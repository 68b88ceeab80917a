// Stand-in for the Vector class: no Vector exists, so none is found or
// made and every change is refused.
#include "ixa-geom-vector-standin.h"

ixa_object *ixa_vector_new(int32_t, int32_t, bool) { return nullptr; }
ixa_object *ixa_vector_of_value(const ixa_variant *) { return nullptr; }
const ixa_variant *ixa_vector_element_type(const ixa_object *) { return nullptr; }
bool ixa_vector_is_fixed(const ixa_object *) { return true; }
int32_t ixa_vector_set_length(ixa_object *, int32_t) { return -4; }
int32_t ixa_vector_set_element(ixa_object *, int32_t, ixa_variant *) { return -4; }
int32_t ixa_array_length(const ixa_object *) { return 0; }
ixa_variant *ixa_array_slot(const ixa_object *, int32_t) { return nullptr; }
void ixa_array_set_value(ixa_variant *, ixa_object *) {}
