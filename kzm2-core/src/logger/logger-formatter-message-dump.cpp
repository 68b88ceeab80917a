// Hex dump records: one row of 16 bytes per line, aligned on the address.
#include <cstring>

#include "logger/logger.h"

namespace {

// Prints memory as rows of address, hex bytes and printable characters. logger_emit_dump builds
// the header and the fixed parts of the row once, then fill_row overwrites the changing cells for
// each row, so the lines of one dump share one header.
constexpr uint32_t kRowSize = 86;
const char kHex[] = "0123456789abcdef";

void row_template(char *row) {
  std::memset(row, ' ', kRowSize);
  row[0] = '0';
  row[1] = 'x';
  row[67] = '|';
  row[84] = '|';
  row[85] = '\n';
}

void fill_row(char *row, uintptr_t base, uint32_t from, uint32_t to, const uint8_t *bytes) {
  for (int d = 0; d < 16; ++d) row[2 + d] = kHex[(base >> (60 - 4 * d)) & 0xf];
  for (uint32_t k = 0; k < 16; ++k) {
    char *hex = row + 19 + 3 * k;
    if (k < from || k >= to) {
      hex[0] = hex[1] = hex[2] = ' ';
      row[68 + k] = ' ';
      continue;
    }
    uint8_t b = bytes[k - from];
    hex[0] = kHex[b >> 4];
    hex[1] = kHex[b & 0xf];
    hex[2] = ' ';
    row[68 + k] = b >= 32 && b <= 126 ? (char)b : '.';
  }
}

}  // namespace

extern "C" void logger_emit_dump(struct log_logger_s *logger, uint32_t level, const char *module,
                                 const void *data, uint32_t size) {
  char buf[LOG_HEADER_MAX + kRowSize];
  uint32_t time = logger_time();
  uint32_t h = logger->header(buf, LOG_RECORD_SIZE, time, level, module);
  char *row = buf + h;
  row_template(row);
  log_appender *appender = logger->appender;
  const uint8_t *cursor = static_cast<const uint8_t *>(data);
  uint32_t remaining = size;
  while (cursor) {
    uintptr_t r = (uintptr_t)cursor & ~(uintptr_t)15;
    // Rows start at multiples of 16, so the first can begin with blank cells. For an address
    // ending in hex digit 5 and 20 bytes, it shows 11 bytes in cells 5 to 15 and the next row
    // shows 9. Size 0 with a non-null pointer gives one blank row.
    uint32_t i = (uint32_t)((uintptr_t)cursor - r);
    uint32_t e = i + remaining < 16 ? i + remaining : 16;
    fill_row(row, r, i, e, cursor);
    appender->write(appender, time, level, buf, h + kRowSize);
    remaining -= e - i;
    cursor = remaining ? reinterpret_cast<const uint8_t *>(r + 16) : nullptr;
  }
}
