// Protocol log of the node finder: lines with conversions of their own
// (%I address, %M MAC, %N tag, %P kind), cut at 128 bytes.
#include <cstdarg>
#include <cstring>

#include "find-circle.h"
#include "kzm-log.h"
#include "kzm-printf.h"

namespace {

constexpr int32_t kLine = 128;

const char *kind_name(uint32_t kind) {
  switch (kind) {
    case FC_SYN: return "SYN";
    case FC_ACK: return "ACK";
    case FC_CMD_BROADCAST_SYN: return "CMD_BROADCAST_SYN";
    case FC_CMD_TERMINATE: return "CMD_TERMINATE";
    default: return "?";
  }
}

struct line {
  char text[kLine];
  int32_t length;
};

void append(line *l, const char *piece) {
  int32_t room = kLine - 1 - l->length;
  int32_t n = (int32_t)std::strlen(piece);
  if (n > room) n = room;
  std::memcpy(l->text + l->length, piece, (size_t)n);
  l->length += n;
  l->text[l->length] = 0;
}

void convert(line *l, char c, va_list *ap) {
  char piece[kLine];
  switch (c) {
    case 'I': {
      const uint8_t *b = nullptr;
      uint32_t address = va_arg(*ap, uint32_t);
      b = reinterpret_cast<const uint8_t *>(&address);
      std_snprintf(piece, sizeof piece, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
      break;
    }
    case 'M': {
      uint64_t m = va_arg(*ap, uint64_t);
      std_snprintf(piece, sizeof piece, "%02X:%02X:%02X:%02X:%02X:%02X", (unsigned)(m >> 40) & 255,
                   (unsigned)(m >> 32) & 255, (unsigned)(m >> 24) & 255, (unsigned)(m >> 16) & 255,
                   (unsigned)(m >> 8) & 255, (unsigned)m & 255);
      break;
    }
    case 'N':
      if (find_circle_tag_format(va_arg(*ap, const find_circle_tag *), piece, sizeof piece) < 0)
        std::strcpy(piece, "?");
      break;
    case 'P': std::strcpy(piece, kind_name(va_arg(*ap, uint32_t))); break;
    case 's': std_snprintf(piece, sizeof piece, "%s", va_arg(*ap, const char *)); break;
    case 'u': std_snprintf(piece, sizeof piece, "%u", va_arg(*ap, uint32_t)); break;
    case 'x': std_snprintf(piece, sizeof piece, "%08x", va_arg(*ap, uint32_t)); break;
    default: piece[0] = c, piece[1] = 0; break;
  }
  append(l, piece);
}

}  // namespace

void find_circle_log(const find_circle *fc, const char *format, ...) {
  if (!__atomic_load_n(&fc->log_enable, __ATOMIC_RELAXED)) return;
  line l = {{0}, 0};
  va_list ap;
  va_start(ap, format);
  for (const char *f = format; *f; ++f) {
    if (*f != '%' || !f[1]) {
      char one[2] = {*f, 0};
      append(&l, one);
      continue;
    }
    convert(&l, *++f, &ap);
  }
  va_end(ap);
  log_info("node-finder", "[%u] %s", (unsigned)fc->config.port, l.text);
}
