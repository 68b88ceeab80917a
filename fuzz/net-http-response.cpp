// Feeds arbitrary bytes to the HTTP client as the response to a request,
// served in pieces whose size the first byte picks; the second byte picks
// the body buffer size. Every header query and body read must end, stay in
// its bounds and give a byte count or a client result.
#include <cstring>
#include <initializer_list>

#include "fuzz-support.h"
#include "kzm-http.h"
#include "net/net-http.h"

namespace {

int32_t read_response(int32_t, void *buffer, int32_t size, std_istream *) {
  return fuzz_read_input(0, buffer, (uint32_t)size, nullptr);
}

bool is_result(int32_t r) { return r >= -24; }

void query_head(httpac_client *c) {
  char text[64];
  for (int32_t type : {HTTPAC_STATUS_VERSION, HTTPAC_STATUS_CODE, HTTPAC_STATUS_REASON}) {
    int32_t r = httpac_header(c, type, text, sizeof text);
    check(is_result(r) && r < (int32_t)sizeof text && std::strlen(text) < sizeof text);
  }
  for (int32_t i = 0; i < 4; ++i)
    check(is_result(httpac_header(c, HTTPAC_HEADER_LINE, text, 8, i)));
  check(is_result(httpac_header(c, HTTPAC_HEADER_VALUE, text, sizeof text, "Content-Length")));
  int32_t timeout, max;
  uint32_t modified;
  check(httpac_ctl(c, HTTPAC_CTL_KEEP_ALIVE, &timeout, &max) >= -1);
  check(httpac_ctl(c, HTTPAC_CTL_LAST_MODIFIED, &modified) >= -1);
  check(httpac_ctl(c, HTTPAC_CTL_STATUS, text) >= -1);
}

void read_body(httpac_client *c, int32_t size, size_t input) {
  static char buffer[256];
  size_t total = 0;
  // Every call that delivers bytes consumes input, so this ends.
  for (;;) {
    int32_t r = httpac_header(c, HTTPAC_BODY, buffer, size);
    check(is_result(r) && r <= size);
    if (r <= 0) break;
    total += (size_t)r;
    check(total <= input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  boot_heap();
  static url_object *url = url_parse("http://127.0.0.1:80/", 0);
  check(url != nullptr);
  static const uint32_t kPieces[] = {1, 2, 3, 7, 64, 511, 512, 0xffffffff};
  g_fuzz_input = {data + 2, size - 2, 0, kPieces[data[0] & 7]};
  httpac_client *c = httpac_create_on_stream(url, HTTPAC_MODE_KEEP_ALIVE, read_response, 0);
  check(c != nullptr);
  if (data[1] & 0x80) query_head(c);
  read_body(c, 1 + (data[1] & 0x7f) * 2, size);
  httpac_destroy(c);
  return 0;
}
