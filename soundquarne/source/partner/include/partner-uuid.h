// Random version-4 identifiers as 36 upper-case characters in the 8-4-4-4-12
// grouping, for the requests' "sessionId".
#ifndef PARTNER_UUID_H
#define PARTNER_UUID_H

#include <string>

// A failed draw gives the pattern with only the forced bits,
// "00000000-0000-4000-8000-000000000000", and logs one line; the next call
// draws again.
std::string Uuid_GenerateV4();

// Fills count bytes; 1 on success. RAND_bytes unless another is set (tests
// set a failing one); null puts RAND_bytes back.
using UuidRandomSource = int (*)(unsigned char *bytes, int count);
void Uuid_SetRandomSource(UuidRandomSource source);

#endif
