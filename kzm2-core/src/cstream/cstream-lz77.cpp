// The kzmlz format: LZSS groups of one flag byte and up to eight items over a
// 4096-byte ring. Both state machines stop at any byte boundary of input or
// output and resume on the next call.
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kzm-log.h"
#include "cstream/cstream-lz77.h"

namespace {

constexpr uint32_t kRingMask = LZ77_RING_SIZE - 1;
constexpr uint32_t kRootBase = LZ77_RING_SIZE + 1;

bool take_input(cstream *s, uint8_t *byte) {
  if (s->in_left <= 0) return false;
  *byte = *s->in++;
  s->in_left--;
  return true;
}

// The input is used up: wait for more, or end in error when none will come.
uint8_t input_stopped(cstream *s) {
  if (s->in_left == 0) return 0;
  s->status = CSTREAM_STATUS_ERROR;
  return 1;
}

// ---- Inflate ----

enum InflateState : uint32_t {
  kInflateFlag,
  kInflateNextItem,
  kInflateItem,
  kInflateLiteral,
  kInflateReference,
  kInflateCopy
};

lz77_inflate_stream *as_inflate(cstream *s) { return reinterpret_cast<lz77_inflate_stream *>(s); }

void inflate_put(lz77_inflate_stream *z, uint8_t byte) {
  *z->head.out++ = byte;
  z->head.out_left--;
  z->ring[z->write_pos] = byte;
  z->write_pos = (z->write_pos + 1) & kRingMask;
}

// Returns false when the output is full.
bool inflate_copy(lz77_inflate_stream *z) {
  while (z->copy_left > 0) {
    if (z->head.out_left <= 0) return false;
    uint8_t byte = z->ring[z->copy_src];
    z->copy_src = (z->copy_src + 1) & kRingMask;
    inflate_put(z, byte);
    z->copy_left--;
  }
  return true;
}

// The longest a group can be: its flag byte and eight references, which
// produce at most eight longest matches.
constexpr int32_t kGroupInMax = 1 + 8 * 2;
constexpr int32_t kGroupOutMax = 8 * LZ77_MAX_MATCH;

constexpr uint32_t kWord = 8;

// Matches are copied a word at a time where that gives the bytes of a copy
// one at a time, for an eighth of the loads and stores; neither the bytes
// read nor those written may wrap round the ring.

// A match at least a word back: each word it reads lies before the bytes
// it writes.
[[gnu::always_inline]] inline uint8_t *copy_by_words(uint8_t *out, uint8_t *to, const uint8_t *from, uint32_t n) {
  uint32_t i = 0;
  for (; i + kWord <= n; i += kWord) {
    uint64_t word;
    std::memcpy(&word, from + i, kWord);
    std::memcpy(to + i, &word, kWord);
    std::memcpy(out + i, &word, kWord);
  }
  for (; i < n; ++i) out[i] = to[i] = from[i];
  return out + n;
}

// A match 1, 2 or 4 bytes back repeats those bytes, which a word holds a
// whole number of times: a run of one colour is most of a picture's matches.
[[gnu::always_inline]] inline uint8_t *repeat_by_words(uint8_t *out, uint8_t *to, const uint8_t *from,
                                                       uint32_t distance, uint32_t n) {
  uint8_t pattern[kWord];
  for (uint32_t i = 0; i < kWord; ++i) pattern[i] = from[i % distance];
  uint64_t word;
  std::memcpy(&word, pattern, kWord);
  uint32_t i = 0;
  for (; i + kWord <= n; i += kWord) {
    std::memcpy(to + i, &word, kWord);
    std::memcpy(out + i, &word, kWord);
  }
  for (; i < n; ++i) out[i] = to[i] = pattern[i % kWord];
  return out + n;
}

// Decodes whole groups while the worst case of one fits both buffers, so no
// item has to stop half-way and the state machine has nothing to keep
// between items; the result is the same as byte by byte. Returns true at the
// end mark.
bool inflate_groups(lz77_inflate_stream *z) {
  cstream *s = &z->head;
  uint8_t *ring = z->ring;
  uint32_t w = z->write_pos;
  bool ended = false;
  while (!ended && s->in_left >= kGroupInMax && s->out_left >= kGroupOutMax) {
    const uint8_t *in = s->in;
    uint8_t *out = s->out;
    uint32_t flags = *in++;
    for (int item = 0; item < 8; ++item, flags >>= 1) {
      if (flags & 1) {
        *out++ = ring[w] = *in++;
        w = (w + 1) & kRingMask;
        continue;
      }
      uint32_t v = (uint32_t)in[0] << 8 | in[1];
      in += 2;
      if ((v >> 4) == 0) {
        ended = true;
        break;
      }
      uint32_t distance = v >> 4, from = (w - distance) & kRingMask, n = (v & 0x0f) + LZ77_MIN_MATCH;
      if (w + n <= LZ77_RING_SIZE && from + n <= LZ77_RING_SIZE && distance >= kWord) {
        out = copy_by_words(out, ring + w, ring + from, n);
        w = (w + n) & kRingMask;
        continue;
      }
      if (w + n <= LZ77_RING_SIZE && w >= distance && kWord % distance == 0) {
        out = repeat_by_words(out, ring + w, ring + from, distance, n);
        w = (w + n) & kRingMask;
        continue;
      }
      for (; n > 0; --n) {
        *out++ = ring[w] = ring[from];
        from = (from + 1) & kRingMask;
        w = (w + 1) & kRingMask;
      }
    }
    s->in_left -= (int32_t)(in - s->in);
    s->out_left -= (int32_t)(out - s->out);
    s->in = in;
    s->out = out;
  }
  z->write_pos = w;
  if (ended) s->status = CSTREAM_STATUS_END;
  return ended;
}

// ---- Deflate: binary-tree match finder ----

enum DeflateState : uint32_t {
  kDeflateStart,
  kDeflateFill,
  kDeflateEmit,
  kDeflateFlush,
  kDeflateAdvance,
  kDeflateDone
};

lz77_deflate_stream *as_deflate(cstream *s) { return reinterpret_cast<lz77_deflate_stream *>(s); }

// The per-byte helpers of the match finder are always inlined: the
// sanitised build's checks make even these look too big to the inliner,
// and a call per tree step there nearly doubled the time of packing the
// demo graphics.
[[gnu::always_inline]] inline uint16_t &left(lz77_deflate_stream *z, uint32_t n) { return z->child[n][0]; }
[[gnu::always_inline]] inline uint16_t &right(lz77_deflate_stream *z, uint32_t n) { return z->child[n][1]; }

// a when c holds, else b, by a mask: a compiler's branch here would be
// taken at random.
[[gnu::always_inline]] inline uint32_t pick(bool c, uint32_t a, uint32_t b) {
  return b ^ ((a ^ b) & (0u - (uint32_t)c));
}

void tree_init(lz77_deflate_stream *z) {
  for (uint32_t i = kRootBase; i < kRootBase + 256; i++) right(z, i) = LZ77_NONE;
  left(z, LZ77_NONE) = right(z, LZ77_NONE) = LZ77_NONE;
  for (uint32_t i = 0; i < LZ77_RING_SIZE; i++) z->parent[i] = LZ77_NONE;
}

// The child slot of node p's parent that holds p; chosen without a branch,
// as either side is as likely.
[[gnu::always_inline]] inline uint16_t &slot_of(lz77_deflate_stream *z, uint32_t p) {
  uint32_t up = z->parent[p];
  return z->child[up][right(z, up) == p];
}

// Puts node r in place of node p, which leaves the tree.
[[gnu::always_inline]] inline void tree_replace(lz77_deflate_stream *z, uint32_t p, uint32_t r) {
  z->parent[r] = z->parent[p];
  left(z, r) = left(z, p);
  right(z, r) = right(z, p);
  z->parent[left(z, p)] = (uint16_t)r;
  z->parent[right(z, p)] = (uint16_t)r;
  slot_of(z, p) = (uint16_t)r;
  z->parent[p] = LZ77_NONE;
}

// Bytes p..p+7 as one number that orders like the bytes themselves.
[[gnu::always_inline]] inline uint64_t load_ordered8(const uint8_t *p) {
  static_assert(std::endian::native == std::endian::little);
  uint64_t v;
  std::memcpy(&v, p, 8);
  return __builtin_bswap64(v);
}

[[gnu::always_inline]] inline unsigned __int128 load_ordered16(const uint8_t *p) {
  return (unsigned __int128)load_ordered8(p) << 64 | load_ordered8(p + 8);
}

// The inserted string's bytes 1..17, read once per insertion: in order for
// the way down, and as they lie for counting equal bytes.
struct insert_key {
  unsigned __int128 text;  // bytes 1..16
  uint8_t last;            // byte 17
#if defined(__SSE2__)
  __m128i bytes;  // bytes 1..16
#endif
};

[[gnu::always_inline]] inline insert_key key_at(const uint8_t *string) {
  insert_key key;
  key.text = load_ordered16(string + 1);
  key.last = string[LZ77_MAX_MATCH - 1];
#if defined(__SSE2__)
  key.bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(string + 1));
#endif
  return key;
}

// How many of bytes 1..16 (0..16) a node's string shares with the key
// before the first that differs; text is the node's bytes in order. Off the
// way down's critical path, so counted with the fewest instructions.
[[gnu::always_inline]] inline uint32_t equal_bytes(const insert_key &key, const uint8_t *string,
                                                   unsigned __int128 text) {
#if defined(__SSE2__)
  (void)text;
  __m128i node = _mm_loadu_si128(reinterpret_cast<const __m128i *>(string + 1));
  uint32_t equal = (uint32_t)_mm_movemask_epi8(_mm_cmpeq_epi8(node, key.bytes));
  return (uint32_t)__builtin_ctz(~equal);
#else
  (void)string;
  unsigned __int128 diff = text ^ key.text;
  if (diff == 0) return 16;
  // Leading zero bits of the 128-bit difference (low is not 0 when high is).
  uint64_t high = (uint64_t)(diff >> 64);
  uint32_t in_low = 0u - (uint32_t)(high == 0);
  uint32_t zeros = (uint32_t)__builtin_clzll(high | 1) +
                   (in_low & (1 + (uint32_t)__builtin_clzll((uint64_t)diff | 1)));
  return zeros >> 3;
#endif
}

// The child on side (0 the smaller, 1 the not smaller) of both children.
[[gnu::always_inline]] inline uint32_t child_on(uint32_t both, uint32_t side) {
  return (both >> (16 * side)) & 0xffff;
}

// The child to go on to from a node whose bytes 1..16, text, differ from
// the key's: the not smaller one when the key orders after text; side says
// which. Each step of the way down waits for this choice. On x86-64 the
// compare's borrow picks the child by a conditional move at once; the
// compiler's own code first turns it into a flag and a shift.
[[gnu::always_inline]] inline uint32_t next_child(unsigned __int128 key, unsigned __int128 text, uint32_t both,
                                                  uint32_t *side) {
#if defined(__x86_64__)
  uint64_t text_high = (uint64_t)(text >> 64);
  uint32_t next = both & 0xffff;
  uint8_t after;
  asm("cmp %[key_low], %[text_low]\n\t"
      "sbb %[key_high], %[text_high]\n\t"
      "cmovb %[not_smaller], %[next]\n\t"
      "setb %[after]"
      : [text_high] "+r"(text_high), [next] "+r"(next), [after] "=q"(after)
      : [text_low] "r"((uint64_t)text), [key_low] "rm"((uint64_t)key), [key_high] "rm"((uint64_t)(key >> 64)),
        [not_smaller] "r"(both >> 16)
      : "cc");
  *side = after;
  return next;
#else
  *side = key > text;
  return child_on(both, *side);
#endif
}

// Both children of node n in one number, the smaller one in the low half.
[[gnu::always_inline]] inline uint32_t children_of(const lz77_deflate_stream *z, uint32_t n) {
  uint32_t both;
  std::memcpy(&both, z->child[n], sizeof both);
  return both;
}

// One insertion's way down its tree, so that two of them in different
// trees can be interleaved. The way goes on from node p to its child on
// side, next, picked from both children read with p's string.
struct tree_walk {
  insert_key key;
  uint32_t r;
  uint32_t p;
  uint32_t side;
  uint32_t next;
  uint32_t best_len;
  uint32_t best_pos;
};

[[gnu::always_inline]] inline void walk_begin(lz77_deflate_stream *z, tree_walk *w, uint32_t r) {
  const uint8_t *ring = z->ring;
  w->key = key_at(&ring[r]);
  w->r = r;
  w->p = kRootBase + ring[r];
  w->side = 1;
  w->next = right(z, w->p);
  w->best_len = 0;
  w->best_pos = 0;
  left(z, r) = right(z, r) = LZ77_NONE;
}

// One step down. A walk ends at the sink, whose children are the sink: a
// walk that ended steps on there changing nothing, so that two walks side
// by side need no branch on which of them ended first. A walk that meets
// an equal string puts its string in that one's place and ends with no
// node to link to. With kFindsMatch it keeps the longest match, the first
// found among equals: only an item's last insertion needs one, the match
// the next item takes; the others only place their strings. Nothing
// branches on the bytes but the rare equal sixteen: the way down is as good
// as random, and a mispredicted step costs more than the step itself. A
// node's children are read together with its string, so a step waits for
// one load instead of two in a row.
template <bool kFindsMatch>
[[gnu::always_inline]] inline void walk_step(lz77_deflate_stream *z, tree_walk *w) {
  uint32_t p = w->next;
  bool on = p != LZ77_NONE;
  uint32_t both = children_of(z, p);
  const uint8_t *node = &z->ring[p];
  // Read from the ring's start plus p, an address the loads form
  // themselves: through the node's address an add would come first.
  unsigned __int128 text = (unsigned __int128)load_ordered8(z->ring + 1 + (size_t)p) << 64 |
                           load_ordered8(z->ring + 9 + (size_t)p);
  uint32_t equal = kFindsMatch ? equal_bytes(w->key, node, text) : 16 * (text == w->key.text);
  uint32_t length, side, next;
  if (equal == 16 && on) [[unlikely]] {
    uint8_t last = node[LZ77_MAX_MATCH - 1];
    if (last == w->key.last) {
      w->best_len = LZ77_MAX_MATCH;
      w->best_pos = p;
      tree_replace(z, p, w->r);
      w->p = w->next = LZ77_NONE;
      return;
    }
    length = LZ77_MAX_MATCH - 1;
    side = w->key.last > last;
    next = child_on(both, side);
  } else {
    length = 1 + equal;
    next = next_child(w->key.text, text, both, &side);
  }
  if (kFindsMatch) {
    bool longer = on & (length > w->best_len);
    w->best_pos = pick(longer, p, w->best_pos);
    w->best_len = pick(longer, length, w->best_len);
  }
  w->p = pick(on, p, w->p);
  w->side = pick(on, side, w->side);
  w->next = next;
}

// Links the ended walk's string in as a leaf, unless it took an equal
// string's place.
[[gnu::always_inline]] inline void walk_link(lz77_deflate_stream *z, const tree_walk *w) {
  if (w->p == LZ77_NONE) return;
  z->child[w->p][w->side] = (uint16_t)w->r;
  z->parent[w->r] = (uint16_t)w->p;
}

// A walk that found nothing (an empty tree) leaves the remembered position.
[[gnu::always_inline]] inline void walk_result(lz77_deflate_stream *z, const tree_walk *w) {
  z->match_len = w->best_len;
  if (w->best_len > 0) z->match_pos = w->best_pos;
}

// Inserts the string at ring position r and remembers its longest earlier
// match.
void tree_insert(lz77_deflate_stream *z, uint32_t r) {
  tree_walk w;
  walk_begin(z, &w, r);
  while (w.next != LZ77_NONE) walk_step<true>(z, &w);
  walk_link(z, &w);
  walk_result(z, &w);
}

// Two insertions into different trees, their walks side by side until both
// ended; the same as inserting a, then b. Only b may have to find its
// match: the one the next item takes, when b is the item's last byte.
template <bool kFindsMatch>
void tree_insert_two(lz77_deflate_stream *z, uint32_t a, uint32_t b) {
  tree_walk wa, wb;
  walk_begin(z, &wa, a);
  walk_begin(z, &wb, b);
  // Nodes are numbered below the sink, a power of two: two numbers have all
  // its bits in common only when both are the sink.
  static_assert((LZ77_NONE & (LZ77_NONE - 1)) == 0 && LZ77_NONE >= LZ77_RING_SIZE);
  while ((wa.next & wb.next) != LZ77_NONE) {
    walk_step<false>(z, &wa);
    walk_step<kFindsMatch>(z, &wb);
  }
  walk_link(z, &wa);
  walk_link(z, &wb);
  if (kFindsMatch) walk_result(z, &wb);
}

// Node p leaves its tree. With one child or none, the child (or none)
// takes its place; with two, its predecessor does.
[[gnu::always_inline]] inline void tree_delete(lz77_deflate_stream *z, uint32_t p) {
  if (z->parent[p] == LZ77_NONE) return;
  uint32_t both = children_of(z, p);
  uint32_t l = both & 0xffff;
  uint32_t g = both >> 16;
  uint32_t q = g == LZ77_NONE ? l : g;
  if (l != LZ77_NONE && g != LZ77_NONE) {
    q = l;
    if (right(z, q) != LZ77_NONE) {
      do q = right(z, q);
      while (right(z, q) != LZ77_NONE);
      right(z, z->parent[q]) = left(z, q);
      z->parent[left(z, q)] = z->parent[q];
      left(z, q) = (uint16_t)l;
      z->parent[l] = (uint16_t)q;
    }
    right(z, q) = (uint16_t)g;
    z->parent[g] = (uint16_t)q;
  }
  z->parent[q] = z->parent[p];
  slot_of(z, p) = (uint16_t)q;
  z->parent[p] = LZ77_NONE;
}

// ---- Deflate: the encoder's states ----

void code_clear(lz77_deflate_stream *z) {
  z->code[0] = 0;
  z->code_fill = 1;
  z->code_flushed = 0;
  z->code_mask = 1;
}

void deflate_end(lz77_deflate_stream *z, bool properly) {
  z->head.status = properly ? CSTREAM_STATUS_END : CSTREAM_STATUS_ERROR;
  z->state = kDeflateDone;
}

void deflate_final_group(lz77_deflate_stream *z) {
  z->code[z->code_fill++] = 0;
  z->code[z->code_fill++] = 0;
  z->final_flush = 1;
  z->state = kDeflateFlush;
}

void deflate_start(lz77_deflate_stream *z) {
  tree_init(z);
  z->write_pos = LZ77_RING_START;
  z->oldest_pos = 0;
  z->match_pos = 0;
  z->lookahead = 0;
  code_clear(z);
  z->state = kDeflateFill;
}

bool deflate_fill(lz77_deflate_stream *z) {
  uint8_t byte;
  while (z->lookahead < LZ77_MAX_MATCH && take_input(&z->head, &byte))
    z->ring[z->write_pos + z->lookahead++] = byte;
  if (z->lookahead < LZ77_MAX_MATCH && z->head.in_left == 0) return false;
  if (z->lookahead == 0) {
    // Nothing at all to compress: the stream is the end mark alone.
    deflate_final_group(z);
    return true;
  }
  for (uint32_t i = 1; i <= LZ77_MAX_MATCH; i++) tree_insert(z, z->write_pos - i);
  tree_insert(z, z->write_pos);
  z->state = kDeflateEmit;
  return true;
}

void deflate_emit(lz77_deflate_stream *z) {
  uint32_t length = z->match_len < z->lookahead ? z->match_len : z->lookahead;
  if (length < LZ77_MIN_MATCH) {
    length = 1;
    z->code[0] |= (uint8_t)z->code_mask;
    z->code[z->code_fill++] = z->ring[z->write_pos];
  } else {
    uint32_t distance = (z->write_pos - z->match_pos) & kRingMask;
    if (distance == 0) {
      deflate_end(z, false);
      return;
    }
    uint32_t v = (distance << 4) | (length - LZ77_MIN_MATCH);
    z->code[z->code_fill++] = (uint8_t)(v >> 8);
    z->code[z->code_fill++] = (uint8_t)v;
  }
  z->item_len = length;
  z->advanced = 0;
  z->code_mask = (z->code_mask << 1) & 0xff;
  z->state = z->code_mask == 0 ? kDeflateFlush : kDeflateAdvance;
}

bool deflate_flush(lz77_deflate_stream *z) {
  while (z->code_flushed < z->code_fill) {
    if (z->head.out_left <= 0) return false;
    *z->head.out++ = z->code[z->code_flushed++];
    z->head.out_left--;
  }
  code_clear(z);
  if (z->final_flush)
    deflate_end(z, true);
  else
    z->state = kDeflateAdvance;
  return true;
}

[[gnu::always_inline]] inline void deflate_slide(lz77_deflate_stream *z) {
  z->oldest_pos = (z->oldest_pos + 1) & kRingMask;
  z->write_pos = (z->write_pos + 1) & kRingMask;
}

// The oldest string leaves the trees and its first byte becomes the
// newest byte of the lookahead.
[[gnu::always_inline]] inline void deflate_shift_in(lz77_deflate_stream *z, uint8_t byte) {
  tree_delete(z, z->oldest_pos);
  z->ring[z->oldest_pos] = byte;
  if (z->oldest_pos < LZ77_MAX_MATCH - 1) z->ring[z->oldest_pos + LZ77_RING_SIZE] = byte;
  deflate_slide(z);
}

// Two input bytes of the item at once, when the two insertions and the
// second deletion each touch a different tree: the second deletion (and the
// byte written in the freed place, which only the deleted string and the
// second insertion read) can then come before the first insertion, and the
// two insertions can walk side by side. Same trees, same result.
bool deflate_advance_two(lz77_deflate_stream *z) {
  if (z->item_len - z->advanced < 2 || z->head.in_left < 2) return false;
  const uint8_t *ring = z->ring;
  uint32_t first = (z->write_pos + 1) & kRingMask;
  uint32_t second = (z->write_pos + 2) & kRingMask;
  uint32_t next_oldest = (z->oldest_pos + 1) & kRingMask;
  if (ring[first] == ring[second] || ring[next_oldest] == ring[first]) return false;
  deflate_shift_in(z, z->head.in[0]);
  deflate_shift_in(z, z->head.in[1]);
  z->head.in += 2;
  z->head.in_left -= 2;
  z->advanced += 2;
  if (z->advanced == z->item_len)
    tree_insert_two<true>(z, first, second);
  else
    tree_insert_two<false>(z, first, second);
  return true;
}

bool deflate_advance(lz77_deflate_stream *z) {
  while (z->advanced < z->item_len) {
    if (deflate_advance_two(z)) continue;
    uint8_t byte;
    if (take_input(&z->head, &byte)) {
      deflate_shift_in(z, byte);
      tree_insert(z, z->write_pos);
    } else if (z->head.in_left == 0) {
      return false;
    } else {
      tree_delete(z, z->oldest_pos);
      deflate_slide(z);
      if (--z->lookahead) tree_insert(z, z->write_pos);
    }
    z->advanced++;
  }
  if (z->lookahead > 0)
    z->state = kDeflateEmit;
  else
    deflate_final_group(z);
  return true;
}

// One state's work; false when it stopped for input or output.
bool deflate_step(lz77_deflate_stream *z, const char *caller) {
  switch (z->state) {
    case kDeflateStart:
      deflate_start(z);
      return true;
    case kDeflateFill:
      return deflate_fill(z);
    case kDeflateEmit:
      deflate_emit(z);
      return true;
    case kDeflateFlush:
      return deflate_flush(z);
    case kDeflateAdvance:
      return deflate_advance(z);
    case kDeflateDone:
      return true;
    default:
      log_assert("kzm-cstream-lz77", __LINE__, caller);
  }
}

}  // namespace

void lz77_inflate_init(cstream *stream) {
  lz77_inflate_stream *z = as_inflate(stream);
  z->write_pos = LZ77_RING_START;
  z->state = kInflateFlag;
}

uint8_t lz77_inflate_main(cstream *stream) {
  lz77_inflate_stream *z = as_inflate(stream);
  uint8_t byte;
  for (;;) {
    switch (z->state) {
      case kInflateFlag:
        if (inflate_groups(z)) return 1;
        if (!take_input(stream, &byte)) return input_stopped(stream);
        z->flags = byte | 0xff00u;
        z->state = kInflateItem;
        break;
      case kInflateNextItem:
        z->flags >>= 1;
        z->state = (z->flags & 0x100) ? kInflateItem : kInflateFlag;
        break;
      case kInflateItem:
        if (!take_input(stream, &byte)) return input_stopped(stream);
        z->first_byte = byte;
        z->state = (z->flags & 1) ? kInflateLiteral : kInflateReference;
        break;
      case kInflateLiteral:
        if (stream->out_left <= 0) return 0;
        inflate_put(z, (uint8_t)z->first_byte);
        z->state = kInflateNextItem;
        break;
      case kInflateReference: {
        if (!take_input(stream, &byte)) return input_stopped(stream);
        uint32_t v = (z->first_byte << 8) | byte;
        uint32_t distance = v >> 4;
        if (distance == 0) {
          stream->status = CSTREAM_STATUS_END;
          return 1;
        }
        z->copy_src = (z->write_pos - distance) & kRingMask;
        z->copy_left = (v & 0x0f) + LZ77_MIN_MATCH;
        z->state = kInflateCopy;
        break;
      }
      case kInflateCopy:
        if (!inflate_copy(z)) return 0;
        z->state = kInflateNextItem;
        break;
      default:
        log_assert("kzm-cstream-lz77", __LINE__, "lz77_inflate_main");
    }
  }
}

uint32_t lz77_inflate_finish(cstream *stream) { return stream->status; }

void lz77_deflate_init(cstream *stream) { as_deflate(stream)->state = kDeflateStart; }

uint8_t lz77_deflate_main(cstream *stream) {
  lz77_deflate_stream *z = as_deflate(stream);
  while (z->state != kDeflateDone)
    if (!deflate_step(z, "lz77_deflate_main")) return 0;
  return 1;
}

uint32_t lz77_deflate_finish(cstream *stream) {
  deflate_step(as_deflate(stream), "lz77_deflate_finish");
  return stream->status;
}
