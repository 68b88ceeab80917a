// The two LZ kinds of image files. orglz is encoded here: the history is
// the data behind 4096 zero bytes, exactly what the decoder's ring holds
// before its first byte, so a match may reach back into those zeros. A
// match may overlap the bytes it produces, as the decoder copies one byte
// at a time. kzmlz is the platform's deflate stream.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "kzm-cstream.h"
#include "ngppack-layout.h"
#include "ngppack.h"

namespace ngppack {

namespace {

using namespace layout;

constexpr uint32_t kHashSize = 1u << 14;
constexpr int kMaxChain = 128;
constexpr uint32_t kNone = UINT32_MAX;

uint32_t hash3(const uint8_t *p) {
  return ((uint32_t)p[0] << 16 ^ (uint32_t)p[1] << 8 ^ p[2]) * 2654435761u >> 18;
}

// Items go out in groups of eight behind one flag byte.
struct ItemWriter {
  std::vector<uint8_t> out;
  size_t flag_at = 0;
  int items = 8;

  void start_item(bool literal) {
    if (items == 8) {
      flag_at = out.size();
      out.push_back(0);
      items = 0;
    }
    if (literal) out[flag_at] |= (uint8_t)(1u << items);
    items++;
  }
  void literal(uint8_t c) {
    start_item(true);
    out.push_back(c);
  }
  void pair(uint32_t ring_pos, uint32_t length) {
    start_item(false);
    out.push_back((uint8_t)ring_pos);
    out.push_back((uint8_t)((ring_pos >> 4 & 0xF0) | (length - kLzMinMatch)));
  }
};

struct Matcher {
  std::vector<uint8_t> text;  // kLzRing zeros, then the data
  std::vector<uint32_t> head = std::vector<uint32_t>(kHashSize, kNone);
  std::vector<uint32_t> prev;

  void insert(uint32_t at) {
    if (at + kLzMinMatch > text.size()) return;
    uint32_t h = hash3(&text[at]);
    prev[at] = head[h];
    head[h] = at;
  }

  // Longest match for position at within the ring's reach.
  uint32_t find(uint32_t at, uint32_t *from) const {
    if (at + kLzMinMatch > text.size()) return 0;
    uint32_t limit = std::min<uint32_t>(kLzMaxMatch, (uint32_t)text.size() - at);
    uint32_t best = 0;
    int chain = 0;
    for (uint32_t c = head[hash3(&text[at])]; c != kNone && at - c <= kLzRing && chain < kMaxChain;
         c = prev[c], ++chain) {
      uint32_t n = 0;
      while (n < limit && text[c + n] == text[at + n]) n++;
      if (n > best) {
        best = n;
        *from = c;
        if (n == limit) break;
      }
    }
    return best >= kLzMinMatch ? best : 0;
  }
};

}  // namespace

std::vector<uint8_t> OrglzEncode(const uint8_t *data, size_t size) {
  Matcher m;
  m.text.assign(kLzRing, 0);
  m.text.insert(m.text.end(), data, data + size);
  m.prev.assign(m.text.size(), kNone);
  // The zeros behind the data: their most recent positions are enough.
  for (uint32_t at = kLzRing - kLzMaxMatch - kLzMinMatch; at < kLzRing; ++at) m.insert(at);
  ItemWriter w;
  uint32_t at = kLzRing;
  while (at < m.text.size()) {
    uint32_t from = 0;
    uint32_t n = m.find(at, &from);
    if (n == 0) {
      w.literal(m.text[at]);
      m.insert(at++);
      continue;
    }
    // Text position p sits at ring position (p + kLzStart) mod kLzRing.
    w.pair((from + kLzStart) % kLzRing, n);
    for (uint32_t i = 0; i < n; ++i) m.insert(at++);
  }
  return w.out;
}

std::vector<uint8_t> OrglzLiterals(const uint8_t *data, size_t size) {
  ItemWriter w;
  for (size_t i = 0; i < size; ++i) w.literal(data[i]);
  return w.out;
}

bool KzmlzEncode(const uint8_t *data, size_t size, std::vector<uint8_t> *out) {
  cstream *s = cstream_create(CSTREAM_KIND_LZ77_DEFLATE);
  if (!s) return false;
  out->clear();
  std::vector<uint8_t> chunk(1 << 16);
  s->in = size ? data : nullptr;
  s->in_left = size ? (int32_t)size : -1;
  bool ended = false;
  while (!ended) {
    s->out = chunk.data();
    s->out_left = (int32_t)chunk.size();
    ended = cstream_operate(s) != 0;
    out->insert(out->end(), chunk.begin(), chunk.end() - s->out_left);
    if (!ended && s->in_left == 0) s->in_left = -1;  // every byte given: the stream may end
  }
  bool ok = s->status == CSTREAM_STATUS_END;
  cstream_destroy(s);
  return ok;
}

}  // namespace ngppack
