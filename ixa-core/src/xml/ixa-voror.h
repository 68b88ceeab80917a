// The property-node script API over the layer's property document, the
// layer's system XML object it works through, and the version records the
// native utility classes answer.
#ifndef IXA_VOROR_H
#define IXA_VOROR_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-xml.h"

struct ixa_movie_work;

typedef struct ixa_version_record {
  const char *name;
  uint8_t major, minor, patch;
  uint16_t year;
  uint8_t month, day, hour, minute;
} ixa_version_record;

// "get_version", "get_version_str" and "get_version_full_str" of a record:
// 0 with the answer in the call's result, -4 for any other name.
int32_t ixa_version_answer(const ixa_version_record *record, ixa_native_call *call);

enum { IXA_SYSTEM_XML_REQUIRE = 0, IXA_SYSTEM_XML_CREATE = 1, IXA_SYSTEM_XML_PEEK = 2 };
// The current layer's system XML bound to its document's root; null only
// when peeking. Without a current layer the script is abandoned.
ixa_xml *ixa_xml_system_get(int32_t mode);
// Drops the layer's system XML and eManager record (the layer goes).
void ixa_voror_release_layer(struct ixa_movie_work *m);

// The static methods of the class, by name id.
int32_t ixa_voror_call(ixa_native_call *call);

#endif
