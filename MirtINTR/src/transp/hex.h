// Hexadecimal text of the transparent channel's payloads: two upper-case
// digits per byte when writing; either case when reading, an odd last
// character ignored.
#ifndef MIRT_HEX_H
#define MIRT_HEX_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirt {

std::string HexEncode(const uint8_t *bytes, size_t count);
std::vector<uint8_t> HexDecode(std::string_view text);

}  // namespace mirt

#endif
