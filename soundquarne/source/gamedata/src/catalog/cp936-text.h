// Byte rules of code page 936 texts that the catalog shares with the
// converter.
#ifndef GAMEDATA_CATALOG_CP936_TEXT_H
#define GAMEDATA_CATALOG_CP936_TEXT_H

#include <cstddef>
#include <string>

namespace gamedata_catalog {

// Length of the longest prefix of at most limit bytes that ends on a
// character boundary (a lead byte 0x81..0xfe starts two bytes).
size_t whole_characters(const std::string &bytes, size_t limit);

}  // namespace gamedata_catalog

#endif
