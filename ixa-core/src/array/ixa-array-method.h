// The script methods of lists, shared by the method switch and the files
// that implement the iteration and sorting methods.
#ifndef IXA_ARRAY_METHOD_H
#define IXA_ARRAY_METHOD_H

#include "ixa-array.h"

typedef int32_t (*ixa_list_method)(ixa_object *list, ixa_native_call *call);

// "Array" or "Vector".
const char *ixa_array_class_text(const ixa_object *list);
// The call's result becomes the list itself (one more reference).
void ixa_array_result_self(ixa_native_call *call, ixa_object *list);

int32_t ixa_array_for_each(ixa_object *list, ixa_native_call *call);
int32_t ixa_array_filter(ixa_object *list, ixa_native_call *call);
int32_t ixa_array_every(ixa_object *list, ixa_native_call *call);
int32_t ixa_array_some(ixa_object *list, ixa_native_call *call);
int32_t ixa_array_map(ixa_object *list, ixa_native_call *call);

int32_t ixa_array_sort(ixa_object *list, ixa_native_call *call);
int32_t ixa_array_sort_on(ixa_object *list, ixa_native_call *call);

#endif
