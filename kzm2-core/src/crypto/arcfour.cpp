#include <utility>

#include "kzm-cipher.h"
#include "kzm-log.h"
#include "crypto/arcfour.h"

namespace {

uint8_t next_key_byte(arc4_state *s) {
  s->i = static_cast<uint8_t>(s->i + 1);
  s->j = static_cast<uint8_t>(s->j + s->perm[s->i]);
  std::swap(s->perm[s->i], s->perm[s->j]);
  return s->perm[static_cast<uint8_t>(s->perm[s->i] + s->perm[s->j])];
}

}  // namespace

extern "C" arc4_state *arc4_init(arc4_state *state, const void *key, int32_t key_length) {
  static const uint8_t kZeroKey = 0;
  const uint8_t *k = static_cast<const uint8_t *>(key);
  if (key_length < 1) {
    log_warning("arc4", "init: keylen<0");
    k = &kZeroKey;
    key_length = 1;
  }
  for (int n = 0; n < 256; ++n) state->perm[n] = static_cast<uint8_t>(n);
  // The key index wraps by comparison: a division per byte was most of the
  // setup, and the stores set one up per 32 bytes.
  uint8_t j = 0;
  for (int n = 0, at = 0; n < 256; ++n) {
    j = static_cast<uint8_t>(j + state->perm[n] + k[at]);
    std::swap(state->perm[n], state->perm[j]);
    if (++at == key_length) at = 0;
  }
  state->i = 0;
  state->j = 0;
  return state;
}

extern "C" void *arc4_crypt(arc4_state *state, void *output, const void *input, int32_t length) {
  uint8_t *out = static_cast<uint8_t *>(output);
  const uint8_t *in = static_cast<const uint8_t *>(input);
  for (int32_t n = 0; n < length; ++n) out[n] = in[n] ^ next_key_byte(state);
  return length > 0 ? out + length : out;
}

void arc4_skip(arc4_state *state, uint32_t length) {
  for (uint32_t n = 0; n < length; ++n) next_key_byte(state);
}
