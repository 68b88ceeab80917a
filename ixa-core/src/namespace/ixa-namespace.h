// Namespace and QName objects: small records of two owned texts.
#ifndef IXA_NAMESPACE_H
#define IXA_NAMESPACE_H

#include <stdint.h>

#include "ixa-native-call.h"

enum { IXA_TYPE_NAMESPACE = 162, IXA_TYPE_QNAME = 163 };

// Namespace: first the prefix, second the uri. QName: first the uri,
// second the local name.
typedef struct ixa_name_pair {
  int16_t count;  // further references (0: one owner)
  char *first;
  char *second;
} ixa_name_pair;

ixa_name_pair *ixa_name_pair_new(void);
// -6 while other references remain, else 0 with both texts freed.
int32_t ixa_name_pair_release(void *record);

int32_t ixa_namespace_construct(ixa_native_call *call);
void ixa_namespace_set_uri(ixa_name_pair *ns, const char *uri);
// A new copy of the uri, or null when there is none.
char *ixa_namespace_copy_uri(const ixa_name_pair *ns);
int32_t ixa_namespace_get_member(ixa_name_pair *ns, ixa_native_call *call);
int32_t ixa_namespace_method(ixa_name_pair *ns, ixa_native_call *call);
// The uri as a name with id 0: in `buffer` when it fits, else in a new
// block (returned; the caller frees it when it is not the buffer).
char *ixa_namespace_name(const ixa_name_pair *ns, char *buffer, int32_t size, ixa_name_ref *name);

int32_t ixa_qname_construct(ixa_native_call *call);
int32_t ixa_qname_get_member(ixa_name_pair *qn, ixa_native_call *call);
int32_t ixa_qname_method(ixa_name_pair *qn, ixa_native_call *call);

#endif
