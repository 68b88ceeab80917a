// Document input stream: a ring over the caller's read callback, so that a
// format can look ahead before it takes anything.
#include <cstring>

#include "kzm-error.h"
#include "property/property-stream.h"

namespace {

const int32_t kIo = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_IO);
const int32_t kEof = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_EOF);
const uint32_t kRing = PROPERTY_STREAM_BUFFER;

// One callback call; a result above the request would overrun the caller's
// buffer, so it counts as a failure like a negative one.
int32_t call_read(property_istream *s, void *buffer, uint32_t size) {
  int32_t got = s->read(s->context, buffer, size, s);
  if (got < 0 || (uint32_t)got > size) return kIo;
  return got;
}

// Bytes added to the ring: 0 only at the end of the input.
int32_t fill(property_istream *s) {
  uint32_t free_bytes = kRing - s->count;
  if (free_bytes == 0) return 0;
  uint32_t to_end = kRing - s->write_pos;
  uint32_t first = free_bytes < to_end ? free_bytes : to_end;
  int32_t got = call_read(s, s->ring + s->write_pos, first);
  if (got <= 0) return got;
  s->count += got;
  s->write_pos = (uint16_t)((s->write_pos + got) % kRing);
  if ((uint32_t)got < first || first == free_bytes) return got;
  int32_t more = call_read(s, s->ring, free_bytes - first);
  if (more < 0) return more;
  s->count += more;
  s->write_pos = (uint16_t)(s->write_pos + more);
  return got + more;
}

// Fills until at least want bytes are buffered: 1, 0 at the end, or error.
int32_t fill_to(property_istream *s, uint32_t want) {
  while (s->count < want) {
    int32_t got = fill(s);
    if (got <= 0) return got;
  }
  return 1;
}

void copy_out(const property_istream *s, uint8_t *out, uint32_t n) {
  uint32_t first = kRing - s->read_pos;
  if (first > n) first = n;
  std::memcpy(out, s->ring + s->read_pos, first);
  std::memcpy(out + first, s->ring, n - first);
}

}  // namespace

extern "C" {

void property_istream_init(property_istream *s, property_read_func read, uint32_t context) {
  s->read = read;
  s->context = context;
  s->spare = 0;
  s->read_pos = 0;
  s->write_pos = 0;
  s->count = 0;
  s->spare2 = 0;
}

int32_t property_istream_peekc(property_istream *s, uint32_t offset) {
  if (offset >= kRing) return kEof;
  int32_t r = fill_to(s, offset + 1);
  if (r <= 0) return r == 0 ? kEof : r;
  return s->ring[(s->read_pos + offset) % kRing];
}

// The inline getc's way when nothing is buffered.
int32_t property_istream_getc_slow(property_istream *s) {
  int32_t c = property_istream_peekc(s, 0);
  if (c >= 0) property_istream_consume(s, 1);
  return c;
}

int32_t property_istream_read_be32(property_istream *s, uint32_t *value) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    int32_t c = property_istream_getc(s);
    if (c < 0) return c;
    v = v << 8 | (uint32_t)c;
  }
  *value = v;
  return 0;
}

int32_t property_istream_read_upto4(property_istream *s, uint32_t k, uint32_t *value) {
  if (k > 4) k = 4;
  uint32_t v = 0;
  for (uint32_t i = 0; i < k; ++i) {
    int32_t c = property_istream_getc(s);
    if (c < 0) return c;
    v = v << 8 | (uint32_t)c;
  }
  *value = v;
  return 0;
}

int32_t property_istream_read_spill(property_istream *s, void *buffer, uint32_t n) {
  uint8_t *out = static_cast<uint8_t *>(buffer);
  uint32_t buffered = n < s->count ? n : s->count;
  copy_out(s, out, buffered);
  property_istream_consume(s, buffered);
  for (uint32_t done = buffered; done < n;) {
    int32_t got = call_read(s, out + done, n - done);
    if (got < 0) return got;
    if (got == 0) return kEof;
    done += (uint32_t)got;
  }
  return (int32_t)n;
}

int32_t property_istream_peek(property_istream *s, void *buffer, uint32_t n) {
  if (n > kRing) n = kRing;
  int32_t r = fill_to(s, n);
  if (r < 0) return r;
  if (s->count == 0) return kEof;
  uint32_t copied = n < s->count ? n : s->count;
  copy_out(s, static_cast<uint8_t *>(buffer), copied);
  return (int32_t)copied;
}

int32_t property_istream_skip(property_istream *s, uint32_t n) {
  uint32_t done = n < s->count ? n : s->count;
  property_istream_consume(s, done);
  while (done < n) {
    int32_t got = fill(s);
    if (got < 0) return got;
    if (got == 0) return done == 0 ? kEof : (int32_t)done;
    uint32_t take = n - done < s->count ? n - done : s->count;
    property_istream_consume(s, take);
    done += take;
  }
  return (int32_t)n;
}

}  // extern "C"
