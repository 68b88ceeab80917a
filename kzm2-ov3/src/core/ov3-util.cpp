// Heap and property helpers shared by the modules of the library.
#include <arpa/inet.h>

#include "kzm-heap.h"
#include "kzm-http.h"
#include "kzm-net.h"
#include "kzm-std.h"
#include "kzm-time.h"
#include "ov3-core.h"

extern "C" {

void *ov3_malloc(uint32_t size) { return kzm_heap_alloc(nullptr, size, 0); }

void ov3_free(void *block) {
  if (block) kzm_heap_free(block);
}

char *ov3_strdup(const char *text) { return text ? std_strdup(text) : nullptr; }

property_node ov3_property_search(property_node node, const char *path) {
  if (!node) return nullptr;
  return property_search(nullptr, node, path);
}

void ov3_get_loopback_addr(uint32_t *address) { *address = htonl(INADDR_LOOPBACK); }

int32_t ov3_socket_nonblock(int32_t fd) {
  uint8_t on = 1;
  return kzm_net_setsockopt(fd, KZM_NET_SO_NONBLOCK, &on, sizeof on);
}

int32_t ov3_http_status(httpac_client *client) { return httpac_ctl(client, HTTPAC_CTL_STATUS, nullptr); }

int32_t ov3_is_name(const char *text, int32_t dot) {
  if (!text || !*text) return 0;
  for (const char *p = text; *p; ++p)
    if (!std_isalnum(*p) && *p != '_' && !(dot && *p == '.')) return 0;
  return 1;
}

uint64_t ov3_now_ms(void) { return kzm_time_clock_get(0); }
}
