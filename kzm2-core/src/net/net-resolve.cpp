// Host names to addresses and back: dotted texts are converted here, other
// names go through the address-info cache to the system resolver.
#include <string.h>

#include "kzm-log.h"
#include "kzm-net-resolve.h"
#include "kzm-time.h"
#include "net/net-addrinfo.h"
#include "net/net.h"

namespace {

// The lookups of the installed system record; none before the network boot.
int32_t system_gethostbyname(const char *name, uint32_t *address) {
  const kzm_net_sys_ops *sys = net_sys();
  return sys ? sys->gethostbyname(name, address) : NET_ERR(SC_OTHER);
}

int32_t system_gethostbyaddr(uint32_t address, char *name, uint32_t size) {
  const kzm_net_sys_ops *sys = net_sys();
  return sys ? sys->gethostbyaddr(address, name, size) : NET_ERR(SC_OTHER);
}

const addrinfo_system kDefaultSystem = {system_gethostbyname, system_gethostbyaddr,
                                        kzm_time_get_msec, kzm_net_is_booted};

const addrinfo_system *g_system = &kDefaultSystem;

bool is_hostname_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.';
}

bool is_hostname(const char *text) {
  for (; *text; ++text)
    if (!is_hostname_char(*text)) return false;
  return true;
}

int32_t resolve_forward(uint32_t *address, char *name, uint32_t) {
  return addrinfo_resolve_name(name, address);
}

// The name must fit the buffer whole and be a plain host name.
int32_t resolve_reverse(uint32_t *address, char *name, uint32_t size) {
  if (g_system->gethostbyaddr(*address, name, size) < 0) return 0;
  if (memchr(name, 0, size) == nullptr) return 0;
  return name[0] && is_hostname(name) ? 1 : 0;
}

}  // namespace

extern "C" {

void addrinfo_set_system(const addrinfo_system *system) {
  g_system = system ? system : &kDefaultSystem;
}

const addrinfo_system *addrinfo_get_system(void) { return g_system; }

int32_t addrinfo_parse_ip4(const char *text, uint8_t *out) {
  uint32_t number = 0;
  bool has_digit = false;
  int dots = 0;
  const char *s = text;
  for (; *s; ++s) {
    char c = *s;
    if (c >= '0' && c <= '9') {
      number = number * 10 + (uint32_t)(c - '0');
      if (number > 255) return 0;
      has_digit = true;
    } else if (c == '.') {
      if (!has_digit || dots == 3) return 0;
      out[dots++] = (uint8_t)number;
      number = 0;
      has_digit = false;
    } else {
      return is_hostname_char(c) ? -1 : 0;
    }
  }
  if (dots != 3 || !has_digit) return 0;
  out[3] = (uint8_t)number;
  return 1;
}

int32_t addrinfo_resolve_name(const char *name, uint32_t *address) {
  uint8_t bytes[4];
  int32_t parsed = addrinfo_parse_ip4(name, bytes);
  if (parsed == 1) {
    memcpy(address, bytes, 4);
    return 1;
  }
  uint32_t found = 0;
  if (g_system->gethostbyname(name, &found) < 0 || found == 0) return 0;
  *address = found;
  return 1;
}

int32_t kzm_net_addrinfobyname(const char *hostname, uint32_t *address, int32_t use_cache) {
  if (!hostname) {
    log_warning("net", "addrinfobyname: hostname==NULL");
    return 0;
  }
  if (!address) {
    log_warning("net", "addrinfobyname: addr==NULL");
    return 0;
  }
  if (!g_system->is_booted()) return 0;
  uint8_t bytes[4];
  int32_t parsed = addrinfo_parse_ip4(hostname, bytes);
  if (parsed == 1) memcpy(address, bytes, 4);
  if (parsed >= 0) return parsed;
  return addrinfo_cache_lookup(use_cache, nullptr, hostname, address, nullptr, 0,
                               resolve_forward);
}

int32_t kzm_net_addrinfobyaddr(uint32_t address, char *hostname, int32_t size,
                               int32_t use_cache) {
  if (!hostname) {
    log_warning("net", "addrinfobyaddr: hostname==NULL");
    return 0;
  }
  if (address == 0 || size <= 0) return 0;
  // The system lookups exist only once the network has booted.
  if (!g_system->is_booted()) return 0;
  return addrinfo_cache_lookup(use_cache, &address, nullptr, nullptr, hostname,
                               (uint32_t)size, resolve_reverse);
}

}  // extern "C"
