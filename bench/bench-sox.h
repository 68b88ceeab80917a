// libsox effect chains over samples held in memory: an input effect hands
// out `in`, an output effect keeps what reaches it in `out`, so a benchmark
// times only the effects between them.
#ifndef KZM_BENCH_SOX_H
#define KZM_BENCH_SOX_H

#include <sox.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

struct bench_sox_samples {
  std::vector<sox_sample_t> in, out;
  size_t at = 0;
};

inline bench_sox_samples g_bench_sox;

inline int bench_sox_drain(sox_effect_t *, sox_sample_t *obuf, size_t *osamp) {
  bench_sox_samples &s = g_bench_sox;
  size_t n = std::min(*osamp, s.in.size() - s.at);
  n -= n % 2;
  std::memcpy(obuf, s.in.data() + s.at, n * sizeof(sox_sample_t));
  s.at += n;
  *osamp = n;
  return n ? SOX_SUCCESS : SOX_EOF;
}

inline int bench_sox_keep(sox_effect_t *, const sox_sample_t *ibuf, sox_sample_t *, size_t *isamp,
                          size_t *osamp) {
  g_bench_sox.out.insert(g_bench_sox.out.end(), ibuf, ibuf + *isamp);
  *osamp = 0;
  return SOX_SUCCESS;
}

// Adds the effect to the chain, which copies it.
inline void bench_sox_add(sox_effects_chain_t *chain, sox_effect_t *e, sox_signalinfo_t *signal) {
  sox_add_effect(chain, e, signal, signal);
  free(e);
}

// Adds the named effect with its options.
inline void bench_sox_add(sox_effects_chain_t *chain, const char *name, std::vector<std::string> options,
                          sox_signalinfo_t *signal) {
  sox_effect_t *e = sox_create_effect(sox_find_effect(name));
  std::vector<char *> args;
  for (std::string &o : options) args.push_back(o.data());
  sox_effect_options(e, (int)args.size(), args.data());
  bench_sox_add(chain, e, signal);
}

// A chain of `bits`-bit stereo at 44.1 kHz whose input effect is in place;
// the samples start from the first.
inline sox_effects_chain_t *bench_sox_begin(sox_signalinfo_t *signal, unsigned bits) {
  static sox_effect_handler_t input = {"input", nullptr, SOX_EFF_MCHAN, nullptr, nullptr, nullptr,
                                       bench_sox_drain, nullptr, nullptr, 0};
  g_bench_sox.at = 0;
  g_bench_sox.out.clear();
  *signal = {44100.0, 2, bits, SOX_UNSPEC, nullptr};
  sox_encodinginfo_t encoding = {SOX_ENCODING_SIGN2, bits, 0, sox_option_default,
                                 sox_option_default, sox_option_default, sox_false};
  sox_effects_chain_t *chain = sox_create_effects_chain(&encoding, &encoding);
  bench_sox_add(chain, sox_create_effect(&input), signal);
  return chain;
}

// Adds the output effect, runs the chain and deletes it.
inline void bench_sox_run(sox_effects_chain_t *chain, sox_signalinfo_t *signal) {
  static sox_effect_handler_t output = {"output", nullptr, SOX_EFF_MCHAN, nullptr, nullptr,
                                        bench_sox_keep, nullptr, nullptr, nullptr, 0};
  bench_sox_add(chain, sox_create_effect(&output), signal);
  sox_flow_effects(chain, nullptr, nullptr);
  sox_delete_effects_chain(chain);
}

#endif
