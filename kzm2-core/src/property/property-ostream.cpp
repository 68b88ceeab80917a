// Document output stream: a buffer in front of the caller's write callback,
// with big-endian integers, formatted output and escaped text that keeps
// the multi-byte characters of the document's encoding intact.
#include <cstring>

#include "kzm-error.h"
#include "kzm-printf.h"
#include "property/property-stream.h"

namespace {

const int32_t kIo = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_IO);
const uint32_t kBuffer = PROPERTY_STREAM_BUFFER;

// Bit 31 - (b % 32) of word b / 32 marks byte b.
const uint32_t kElementSet[8] = {0xffdbffff, 0x0200000a, 0x00000004, 0x00000001,
                                 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff};
const uint32_t kAttributeSet[8] = {0xffdbffff, 0x2300000a, 0x00000004, 0x00000001,
                                   0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff};

enum {
  kEncodingAscii = 0x20,
  kEncodingLatin1 = 0x40,
  kEncodingEucJp = 0x60,
  kEncodingShiftJis = 0x80,
  kEncodingUtf8 = 0xa0
};

int32_t hand_over(property_ostream *s, const void *bytes, uint32_t size) {
  int32_t taken = s->write(s->context, bytes, size, s);
  return taken == (int32_t)size ? 0 : kIo;
}

bool in_set(const uint32_t *set, uint8_t b) { return (set[b / 32] >> (31 - b % 32)) & 1; }

bool in_range(uint8_t b, uint8_t low, uint8_t high) { return b >= low && b <= high; }

// Writes bytes that must go through the escape set, in order.
int32_t put_through_set(property_ostream *s, const uint8_t *bytes, uint32_t n) {
  int32_t total = 0;
  for (uint32_t i = 0; i < n; ++i) {
    int32_t r = property_ostream_put_escaped(s, bytes[i]);
    if (r < 0) return r;
    total += r;
  }
  return total;
}

// A multi-byte character held back until it is known to be whole.
struct Pending {
  uint8_t bytes[4];
  uint32_t count;
  uint32_t wanted; // total length of the character being collected
};

int32_t flush_pending(property_ostream *s, Pending *p) {
  int32_t r = put_through_set(s, p->bytes, p->count);
  p->count = 0;
  return r;
}

int32_t write_pending_raw(property_ostream *s, Pending *p) {
  int32_t r = property_ostream_write(s, p->bytes, p->count);
  p->count = 0;
  return r;
}

int32_t start_or_escape(property_ostream *s, Pending *p, uint8_t b, uint32_t wanted) {
  if (wanted == 0) return property_ostream_put_escaped(s, b);
  p->bytes[0] = b;
  p->count = 1;
  p->wanted = wanted;
  return 0;
}

// Adds b to a pending character whose byte p->count it is; writes the whole
// character raw once complete, or everything through the set when b does
// not belong.
int32_t continue_or_escape(property_ostream *s, Pending *p, uint8_t b, bool belongs) {
  p->bytes[p->count++] = b;
  if (!belongs) return flush_pending(s, p);
  return p->count == p->wanted ? write_pending_raw(s, p) : 0;
}

int32_t put_euc_jp(property_ostream *s, Pending *p, uint8_t b) {
  if (p->count == 0) {
    uint32_t wanted = 0;
    if (b == 0x8f) wanted = 3;
    else if (b == 0x8e || in_range(b, 0xa1, 0xfe)) wanted = 2;
    return start_or_escape(s, p, b, wanted);
  }
  bool belongs = p->bytes[0] == 0x8e ? in_range(b, 0xa1, 0xdf) : in_range(b, 0xa1, 0xfe);
  return continue_or_escape(s, p, b, belongs);
}

int32_t put_shift_jis(property_ostream *s, Pending *p, uint8_t b) {
  if (p->count == 0) {
    if (in_range(b, 0xa1, 0xdf)) return property_ostream_putc(s, b);
    bool lead = in_range(b, 0x81, 0x9f) || in_range(b, 0xe0, 0xef);
    return start_or_escape(s, p, b, lead ? 2 : 0);
  }
  return continue_or_escape(s, p, b, in_range(b, 0x40, 0xfc) && b != 0x7f);
}

int32_t put_utf8(property_ostream *s, Pending *p, uint8_t b) {
  if (p->count == 0) {
    uint32_t wanted = 0;
    if (b >= 0xf0) wanted = 4;
    else if (b >= 0xe0) wanted = 3;
    else if (b >= 0xc0) wanted = 2;
    return start_or_escape(s, p, b, wanted);
  }
  return continue_or_escape(s, p, b, in_range(b, 0x80, 0xbf));
}

int32_t put_text_byte(property_ostream *s, Pending *p, uint8_t b) {
  switch (s->encoding) {
    case kEncodingEucJp:
      return put_euc_jp(s, p, b);
    case kEncodingShiftJis:
      return put_shift_jis(s, p, b);
    case kEncodingUtf8:
      return put_utf8(s, p, b);
    default: // none, ASCII, ISO-8859-1 and the two unassigned codes
      return property_ostream_put_escaped(s, b);
  }
}

// The bytes at the start of text, up to max_length, that every encoding
// writes as they are while no character is pending: below 0x80, outside
// the escape set (which holds the zero byte).
uint32_t plain_run(const uint32_t *set, const char *text, uint32_t max_length) {
  uint32_t i = 0;
  while (i < max_length && (uint8_t)text[i] < 0x80 && !in_set(set, (uint8_t)text[i])) ++i;
  return i;
}

// Formatted bytes gather here and go to the stream a stretch at a time;
// the stream hands them over at the same points as one byte at a time.
struct FormatSink {
  property_ostream *stream;
  int32_t error;
  uint32_t count;
  char bytes[64];
};

void pass_on(FormatSink *sink) {
  if (sink->count && sink->error >= 0) {
    int32_t r = property_ostream_write(sink->stream, sink->bytes, sink->count);
    if (r < 0) sink->error = r;
  }
  sink->count = 0;
}

int format_sink(void *user, int c) {
  FormatSink *sink = static_cast<FormatSink *>(user);
  if (sink->error < 0) return sink->error;
  sink->bytes[sink->count++] = (char)c;
  if (sink->count == sizeof sink->bytes) pass_on(sink);
  return sink->error < 0 ? sink->error : 1;
}

}  // namespace

extern "C" {

void property_ostream_init(property_ostream *s, uint32_t encoding, property_write_func write,
                           uint32_t context) {
  std::memset(s, 0, sizeof *s);
  s->write = write;
  s->context = context;
  s->encoding = (uint8_t)encoding;
  s->escape = kElementSet;
}

int32_t property_ostream_flush(property_ostream *s) {
  if (s->fill == 0) return 0;
  int32_t r = hand_over(s, s->buffer, s->fill);
  s->fill = 0;
  return r;
}

// The inline putc's way when the buffer is full: hand it over first.
int32_t property_ostream_putc_full(property_ostream *s, uint8_t byte) {
  int32_t r = property_ostream_flush(s);
  if (r < 0) return r;
  s->buffer[s->fill++] = byte;
  return 1;
}

// The inline write's way when the data does not fit what is left of the
// buffer: complete it, hand it over, then whole buffers straight from the
// data.
int32_t property_ostream_write_spill(property_ostream *s, const void *data, uint32_t n) {
  const uint8_t *bytes = static_cast<const uint8_t *>(data);
  uint32_t room = kBuffer - s->fill;
  std::memcpy(s->buffer + s->fill, bytes, room);
  s->fill = kBuffer;
  int32_t r = property_ostream_flush(s);
  if (r < 0) return r;
  uint32_t done = room;
  for (; n - done > kBuffer; done += kBuffer) {
    r = hand_over(s, bytes + done, kBuffer);
    if (r < 0) return r;
  }
  std::memcpy(s->buffer, bytes + done, n - done);
  s->fill = (uint16_t)(n - done);
  return (int32_t)n;
}

int32_t property_ostream_put_be16(property_ostream *s, uint16_t value) {
  uint8_t bytes[2] = {(uint8_t)(value >> 8), (uint8_t)value};
  return property_ostream_write(s, bytes, 2);
}

int32_t property_ostream_put_be32(property_ostream *s, uint32_t value) {
  uint8_t bytes[4] = {(uint8_t)(value >> 24), (uint8_t)(value >> 16), (uint8_t)(value >> 8),
                      (uint8_t)value};
  return property_ostream_write(s, bytes, 4);
}

int32_t property_ostream_put_zeros(property_ostream *s, uint32_t n) {
  static const uint8_t kZeros[4] = {0, 0, 0, 0};
  return property_ostream_write(s, kZeros, n > 4 ? 4 : n);
}

int32_t property_ostream_vprintf(property_ostream *s, const char *format, va_list ap) {
  FormatSink sink = {s, 0, 0, {}};
  int total = std_vformat(format_sink, &sink, format, ap);
  pass_on(&sink);
  return sink.error < 0 ? sink.error : total;
}

int32_t property_ostream_put_decimal(property_ostream *s, uint64_t magnitude, int32_t negative) {
  char digits[21];
  uint32_t at = sizeof digits;
  do {
    digits[--at] = (char)('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (negative) digits[--at] = '-';
  return property_ostream_write(s, digits + at, (uint32_t)(sizeof digits - at));
}

int32_t property_ostream_printf(property_ostream *s, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  int32_t r = property_ostream_vprintf(s, format, ap);
  va_end(ap);
  return r;
}

int32_t property_ostream_put_escaped(property_ostream *s, uint8_t byte) {
  if (!in_set(s->escape, byte)) return property_ostream_putc(s, byte);
  char reference[6] = {'&', '#'};
  uint32_t n = 2;
  if (byte >= 100) reference[n++] = (char)('0' + byte / 100);
  if (byte >= 10) reference[n++] = (char)('0' + byte / 10 % 10);
  reference[n++] = (char)('0' + byte % 10);
  reference[n++] = ';';
  return property_ostream_write(s, reference, n);
}

int32_t property_ostream_puts(property_ostream *s, const char *text, uint32_t max_length,
                              int32_t mode) {
  s->escape = mode == PROPERTY_ESCAPE_ATTRIBUTE ? kAttributeSet : kElementSet;
  Pending pending = {{0, 0, 0, 0}, 0, 0};
  int32_t total = 0;
  for (uint32_t i = 0; i < max_length && text[i]; ++i) {
    if (pending.count == 0) {
      uint32_t plain = plain_run(s->escape, text + i, max_length - i);
      if (plain) {
        int32_t r = property_ostream_write(s, text + i, plain);
        if (r < 0) return r;
        total += r;
        i += plain - 1;
        continue;
      }
    }
    int32_t r = put_text_byte(s, &pending, (uint8_t)text[i]);
    if (r < 0) return r;
    total += r;
  }
  int32_t r = flush_pending(s, &pending);
  return r < 0 ? r : total + r;
}

}  // extern "C"
