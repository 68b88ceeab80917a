#include "taboo-demo.h"

#include <zlib.h>

#include <cstdint>

std::string taboo_file_demo() {
  // Shift-JIS: "だめ" and "きんし" (hiragana).
  const std::string body =
      "1,6,2,1,1,1\n"
      "equal,ngname,0,\x82\xBE\x82\xDF\n"
      "contains,ngword,0,\x82\xAB\x82\xF1\x82\xB5\n"
      "equal,admin\n"
      "contains,forbidden\n"
      "starts,test\n"
      "ends,xxx\n";
  uint32_t crc = static_cast<uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef *>(body.data()), static_cast<uInt>(body.size())));
  std::string file = "TAB";
  for (int shift = 24; shift >= 0; shift -= 8) file += static_cast<char>((crc >> shift) & 0xFF);
  return file + "\n" + body;
}
