// Model identifiers, model filters and meta keys from arbitrary text: the
// parsers end, refuse or accept, and what they accept holds together.
#include <string>

#include "fuzz-support.h"
#include "meta.h"
#include "sic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  size_t cut = text.find('\n');
  // Without a newline the whole text is the model and the filter is empty. Either way the parsers
  // read only up to the first NUL.
  std::string model = text.substr(0, cut), filter = cut == std::string::npos ? "" : text.substr(cut + 1);
  sic_model m{};
  sic_condition c{};
  bool model_ok = sic_model_parse(&m, model.c_str()) == 0;
  bool filter_ok = sic_condition_parse(&c, filter.c_str()) == 0;
  if (model_ok) {
    check(m.word[0] == 0);
    check(ov3_model_dest(&m) >= 11 && ov3_model_dest(&m) <= 36);
    sic_condition all{};
    // The filter "-" must parse and match every model that was accepted.
    check(sic_condition_parse(&all, "-") == 0 && sic_condition_match(&all, &m));
    if (filter_ok) sic_condition_match(&c, &m);
  }
  // Each mask has bits 11 to 36 set, the same range as the destination above. A filter with a
  // start date must therefore name games or narrow at least one mask.
  if (filter_ok && c.date_from) check(c.games[0] || c.destinations != 0x1FFFFFF800ull ||
                                      c.specifications != 0x1FFFFFF800ull || c.revisions != 0x1FFFFFF800ull);
  uint32_t meta_size = 0;
  uint8_t digest[16];
  // The first line is also tried as a meta key, whether or not it parsed as a model. Only the
  // decoded size and digest must survive the round trip; the key texts aren't compared.
  if (meta_key_decode(model.c_str(), &meta_size, digest)) {
    char key[29];
    check(meta_key_encode(key, sizeof key, meta_size, digest));
    uint32_t again = 0;
    uint8_t digest2[16];
    check(meta_key_decode(key, &again, digest2) && again == meta_size && !std::memcmp(digest, digest2, 16));
  }
  return 0;
}
