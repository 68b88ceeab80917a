// Tag and condition texts from outside (a configured filter, an iterator's
// pattern): parsing never reads past the text, a parsed tag formats back to
// the same tag, and matching works on whatever was parsed.
#include <cstring>
#include <string>

#include "find-circle-tag.h"
#include "fuzz-support.h"
#include "ov3-fuzz-boot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  ov3_fuzz_boot();
  std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  find_circle_tag tag;
  if (find_circle_tag_parse(text.c_str(), &tag) == 0) {
    char formatted[kFindCircleTagText];
    int32_t n = find_circle_tag_format(&tag, formatted, sizeof formatted);
    check(n > 0 && find_circle_tag_is_valid(&tag));
    find_circle_tag again;
    check(find_circle_tag_parse(formatted, &again) == 0 && std::memcmp(&tag, &again, sizeof tag) == 0);
  }
  find_circle_tag_condition cond;
  if (find_circle_condition_parse(text.c_str(), &cond) == 0) {
    find_circle_tag probe;
    std::memset(&probe, data[0], sizeof probe);
    find_circle_tag_match(&probe, &cond);
    find_circle_tag own;
    check(find_circle_tag_parse("JRM:J:A:A:2026121700:GRP", &own) == 0);
    find_circle_tag_condition instance;
    char list[kFindCircleMcodeList];
    int32_t length = find_circle_instance_condition(&cond, &own, &instance, list);
    check(length < 0 || (length <= kFindCircleMcodeList && list[length - 1] == 0));
  }
  uint32_t bits = 0;
  if (find_circle_event_mask_parse(text.c_str(), data[0] & 1, &bits) == 0) check(bits <= 0x3F);
  return 0;
}
