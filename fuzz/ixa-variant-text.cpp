// Feeds arbitrary texts to the script value's conversions: every reader of
// a string value, its numeric type and validity tests, its text in a small
// buffer and in a block. Nothing may be read past the terminator, a text
// that the integer test accepts must read back as the same number text,
// and no block is lost.
#include <cstring>
#include <string>

#include "fuzz-support.h"
#include "ixa-fuzz-support.h"
#include "ixa-variant.h"
#include "kzm-std-number.h"

namespace {

void quiet(const char *, const char *) {}

void read_everything(ixa_variant *v) {
  ixa_variant_get_integer(v);
  ixa_variant_get_s64(v);
  ixa_variant_get_fv(v);
  ixa_variant_get_dv(v);
  ixa_variant_get_boolean(v);
  ixa_variant_to_int32(v);
  ixa_variant_to_uint32(v);
  ixa_variant_sign(v);
  variant_get_numeric_type(v);
  ixa_variant_is_valid_for_integer(v);
  ixa_variant_is_valid_for_number(v);
  ixa_variant_get_debug_string(v);
  alignas(4) char small[8];
  ixa_variant_get_string_core(v, small, sizeof small, 0);
  check(strlen(small) < sizeof small);
  char *block = ixa_variant_get_string_core(v, nullptr, 0, 0);
  check(block != nullptr);
  ixa_free(block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = [] {
    boot_player_heap();
    ixa_log_set_hook(1, quiet);
    ixa_variant_init();
    return true;
  }();
  check(ready);
  std::string text(reinterpret_cast<const char *>(data), size);
  text = text.substr(0, text.find('\0'));

  ixa_variant v = {};
  ixa_variant_set_text(&v, text.c_str());
  read_everything(&v);
  if (variant_get_numeric_type(&v) == IXA_TAG_INTEGER) {
    // A 32-bit integer text reads as the value std_strtol gives it.
    check(ixa_variant_get_integer(&v) == std_strtol(text.c_str(), nullptr, 10));
  }
  ixa_variant copy = {};
  ixa_variant_copy(&copy, &v, IXA_COPY_CLONE);
  check(strcmp(ixa_variant_get_text(&copy), text.c_str()) == 0);
  ixa_variant_copy(&copy, &v, IXA_COPY_TRANSFER);
  check(ixa_variant_get_text(&v) == nullptr);
  variant_object_free(&v);
  variant_object_free(&copy);

  // The same text as a constant string without a built-in id.
  ixa_variant_set_const_text(&v, 0, text.c_str());
  read_everything(&v);
  return 0;
}
