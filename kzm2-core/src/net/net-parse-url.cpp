// URL objects: a narrow parser for the four schemes the system uses, into
// one reference-counted block holding the parts as terminated texts.
#include <stdarg.h>
#include <stddef.h>
#include <string.h>

#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-net-resolve.h"
#include "kzm-param.h"
#include "kzm-std.h"
#include "kzm-time.h"
#include "kzm-url.h"

// Text parts are offsets into the area after the header; offset 0 is a
// filler byte so that 0 can mean "none".
struct url_object {
  uint32_t address;
  uint32_t resolve_time;
  int32_t refs;
  uint8_t scheme;
  uint16_t port;
  uint16_t text_size;
  uint16_t scheme_text;
  uint16_t host;
  uint16_t path;
};

namespace {

const char kModule[] = "parse-url";
const char *const kSchemeNames[] = {nullptr, "file", "http", "https", "fscache"};
constexpr uint32_t kHeader = sizeof(url_object);
// Offsets are 16-bit.
constexpr uint32_t kMaxArea = 0xffff;
constexpr uint32_t kReresolveSeconds = 180;

enum char_class { CLASS_SCHEME, CLASS_HOST, CLASS_PATH };

bool is_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool in_class(char c, char_class cls) {
  if (is_alnum(c) || c == '-') return true;
  if (cls == CLASS_HOST) return c == '.';
  if (cls == CLASS_PATH) return c != 0 && strchr("%&+./=?_~", c) != nullptr;
  return false;
}

char *area_of(const url_object *url) {
  return reinterpret_cast<char *>(const_cast<url_object *>(url)) + kHeader;
}

const char *part(const url_object *url, uint16_t offset) {
  return offset ? area_of(url) + offset : nullptr;
}

struct url_builder {
  url_object *url;
  uint32_t block_size;
  uint32_t room;
  uint32_t used;
  const char *s;
};

// Copies the run of class characters at the cursor; false when the area is
// full. An empty run leaves *start 0.
bool copy_run(url_builder *b, char_class cls, uint16_t *start) {
  char *area = area_of(b->url);
  uint32_t begin = b->used;
  *start = 0;
  while (in_class(*b->s, cls)) {
    if (b->used + 1 >= b->room) return false;
    area[b->used++] = *b->s++;
  }
  if (b->used == begin) return true;
  area[b->used++] = 0;
  *start = (uint16_t)begin;
  return true;
}

bool append_text(url_builder *b, const char *text, uint16_t *start) {
  uint32_t size = (uint32_t)strlen(text) + 1;
  if (b->used + size > b->room) return false;
  memcpy(area_of(b->url) + b->used, text, size);
  *start = (uint16_t)b->used;
  b->used += size;
  return true;
}

uint8_t known_scheme(const char *name) {
  for (uint8_t n = 1; n <= URL_SCHEME_FSCACHE; ++n)
    if (strcmp(name, kSchemeNames[n]) == 0) return n;
  return URL_SCHEME_OTHER;
}

bool parse_scheme(url_builder *b) {
  uint16_t start;
  if (!copy_run(b, CLASS_SCHEME, &start)) return false;
  if (!start) {
    if (b->s[0] == '/' && b->s[1] == '/') b->s += 2;
    return true;
  }
  if (strncmp(b->s, "://", 3) != 0) return false;
  b->s += 3;
  char *name = area_of(b->url) + start;
  uint8_t scheme = known_scheme(name);
  if (scheme == URL_SCHEME_OTHER) {
    b->url->scheme_text = start;
    return true;
  }
  b->url->scheme = scheme;
  memset(name, 0, b->used - start);
  b->used = start;
  return true;
}

bool parse_port(url_builder *b) {
  if (*b->s != ':') return true;
  ++b->s;
  uint32_t value = 0;
  int digits = 0;
  for (; *b->s >= '0' && *b->s <= '9'; ++b->s, ++digits) {
    if (digits == 5) return false;
    value = value * 10 + (uint32_t)(*b->s - '0');
  }
  if (digits == 0 || value > 0xffff) return false;
  b->url->port = (uint16_t)value;
  return true;
}

bool parse_path(url_builder *b) {
  if (*b->s == 0) return true;
  if (*b->s != '/') return false;
  return copy_run(b, CLASS_PATH, &b->url->path);
}

// The step that failed, or null when every part parsed.
const char *parse_parts(url_builder *b) {
  if (!parse_scheme(b)) return "protocol";
  if (!copy_run(b, CLASS_HOST, &b->url->host)) return "host";
  if (!parse_port(b)) return "port";
  if (!parse_path(b)) return "path";
  return nullptr;
}

bool scheme_accepted(uint8_t scheme, uint32_t accept) {
  return scheme != URL_SCHEME_OTHER && (accept & (0x08u << scheme)) != 0;
}

bool has_required_parts(const url_object *url) {
  switch (url->scheme) {
    case URL_SCHEME_FILE:
      return url->path != 0;
    case URL_SCHEME_HTTP:
    case URL_SCHEME_HTTPS:
      return url->host != 0;
    case URL_SCHEME_FSCACHE:
      return url->host && url->port && url->path;
    default:
      return true;
  }
}

bool scheme_rules_pass(url_object *url, uint32_t flags) {
  uint32_t accept = flags & (URL_ACCEPT_FILE | URL_ACCEPT_HTTP | URL_ACCEPT_HTTPS |
                             URL_ACCEPT_FSCACHE);
  if (!accept) return true;
  if (url->scheme == URL_SCHEME_OTHER && !url->scheme_text &&
      (accept & (URL_ACCEPT_HTTP | URL_ACCEPT_HTTPS)))
    url->scheme = URL_SCHEME_HTTP;
  return scheme_accepted(url->scheme, accept) && has_required_parts(url);
}

uint32_t now_seconds() { return (uint32_t)(kzm_time_clock_get(0) / 1000); }

bool resolve_host(url_object *url) {
  const char *host = part(url, url->host);
  uint32_t address = 0;
  if (!kzm_net_addrinfobyname(host, &address, 1)) {
    log_info(kModule, "unresolve '%s'", host);
    return false;
  }
  url->address = address;
  url->resolve_time = now_seconds();
  return true;
}

// The step that failed ("host", "path"), "" for a refused URL, or null.
const char *finish(url_builder *b, uint32_t flags) {
  url_object *url = b->url;
  if (!scheme_rules_pass(url, flags)) return "";
  if (flags & URL_RESOLVE) {
    if (!url->host || !resolve_host(url)) return "";
  }
  if (url->scheme == URL_SCHEME_FILE && !url->host && !append_text(b, "localhost", &url->host))
    return "host";
  if (url->scheme == URL_SCHEME_HTTP || url->scheme == URL_SCHEME_HTTPS) {
    if (!url->port) url->port = url->scheme == URL_SCHEME_HTTP ? 80 : 443;
    if (!url->path && !append_text(b, "/", &url->path)) return "path";
  }
  return nullptr;
}

uint32_t round64(uint32_t size) { return (size + 63) & ~63u; }

// At least 8 bytes beyond the text: the terminators and the parts that
// finishing may add.
uint32_t block_size_for(uint32_t length) {
  uint32_t size = round64(kHeader + length);
  if (size - kHeader - length < 8) size += 64;
  return size < kHeader + kMaxArea ? size : kHeader + kMaxArea;
}

url_object *shrink(url_builder *b) {
  uint32_t needed = kHeader + b->used;
  if (round64(needed) >= b->block_size) return b->url;
  url_object *smaller = static_cast<url_object *>(kzm_heap_alloc(b->url, needed, 0));
  if (!smaller) return b->url;
  log_misc(kModule, "realloc %p(%u)->%p(%u)", (void *)b->url, b->block_size, (void *)smaller,
           needed);
  return smaller;
}

bool refer(url_object *url) {
  int32_t refs = __atomic_load_n(&url->refs, __ATOMIC_RELAXED);
  do {
    if (refs == 0) return false;
  } while (!__atomic_compare_exchange_n(&url->refs, &refs, refs + 1, true, __ATOMIC_ACQ_REL,
                                        __ATOMIC_RELAXED));
  return true;
}

url_object *copy_of(const url_object *url) {
  uint32_t size = kHeader + url->text_size;
  url_object *copy = static_cast<url_object *>(kzm_heap_alloc(nullptr, size, 0));
  if (!copy) return nullptr;
  memcpy(copy, url, size);
  copy->address = __atomic_load_n(&url->address, __ATOMIC_RELAXED);
  copy->resolve_time = __atomic_load_n(&url->resolve_time, __ATOMIC_RELAXED);
  copy->refs = 1;
  return copy;
}

const char *scheme_name(const url_object *url) {
  if (url->scheme <= URL_SCHEME_FSCACHE && url->scheme != URL_SCHEME_OTHER)
    return kSchemeNames[url->scheme];
  return part(url, url->scheme_text);
}

// Readers on other threads see the old or the new address, never a mix.
uint32_t url_address(url_object *url) {
  const char *host = part(url, url->host);
  if (!host) {
    __atomic_store_n(&url->address, 0u, __ATOMIC_RELAXED);
    return 0;
  }
  uint32_t now = now_seconds();
  if (now - __atomic_load_n(&url->resolve_time, __ATOMIC_RELAXED) > kReresolveSeconds) {
    uint32_t address = 0;
    if (kzm_net_addrinfobyname(host, &address, 1)) {
      __atomic_store_n(&url->address, address, __ATOMIC_RELAXED);
      __atomic_store_n(&url->resolve_time, now, __ATOMIC_RELAXED);
    } else {
      log_info(kModule, "unresolve '%s'", host);
      __atomic_store_n(&url->address, 0u, __ATOMIC_RELAXED);
    }
  }
  return __atomic_load_n(&url->address, __ATOMIC_RELAXED);
}

int32_t url_query(const url_object *url, const param_key *table, void *target,
                  param_unknown_handler unknown) {
  const char *path = part(url, url->path);
  const char *query = path ? strchr(path, '?') : nullptr;
  if (!query) return 0;
  param_settings settings = {unknown, 128, "&", nullptr};
  const char *texts[] = {query + 1};
  return parse_param(table, &settings, target, 1, texts) > 0 ? 1 : 0;
}

template <typename T>
int32_t put(va_list ap, T value) {
  T *out = va_arg(ap, T *);
  if (!out) return 0;
  *out = value;
  return 1;
}

int32_t get(url_object *url, uint32_t type, va_list ap) {
  switch (type) {
    case URL_GET_DUMP: {
      const char *module = va_arg(ap, const char *);
      uint32_t address = url_address(url);
      log_misc(module ? module : kModule, "proto='%s', host='%s(%{ip4})', port=%u, path='%s'",
               scheme_name(url), part(url, url->host), address, (unsigned)url->port,
               part(url, url->path));
      return 1;
    }
    case URL_GET_SCHEME_NAME:
      return put<const char *>(ap, scheme_name(url));
    case URL_GET_SCHEME:
      return put<uint32_t>(ap, url->scheme);
    case URL_GET_PORT:
      return put<uint16_t>(ap, url->port);
    case URL_GET_HOST:
      return put<const char *>(ap, part(url, url->host));
    case URL_GET_ADDRESS: {
      uint32_t *out = va_arg(ap, uint32_t *);
      if (!out) return 0;
      *out = url_address(url);
      return 1;
    }
    case URL_GET_PATH:
      return put<const char *>(ap, part(url, url->path));
    case URL_GET_QUERY: {
      const param_key *table = va_arg(ap, const param_key *);
      void *target = va_arg(ap, void *);
      param_unknown_handler unknown = va_arg(ap, param_unknown_handler);
      return url_query(url, table, target, unknown);
    }
    case URL_GET_COPY: {
      url_object **out = va_arg(ap, url_object **);
      if (!out) return 0;
      *out = copy_of(url);
      return *out != nullptr;
    }
    case URL_GET_REFER: {
      url_object **out = va_arg(ap, url_object **);
      if (!out || !refer(url)) return 0;
      *out = url;
      return 1;
    }
    default:
      log_warning(kModule, "invalid type %x", type);
      return 0;
  }
}

}  // namespace

extern "C" {

url_object *url_parse(const char *text, uint32_t flags) {
  uint32_t length = (uint32_t)std_strlen(text);
  if (length == 0) return nullptr;
  url_builder b = {};
  b.block_size = block_size_for(length);
  b.url = static_cast<url_object *>(kzm_heap_alloc(nullptr, b.block_size, 0));
  if (!b.url) return nullptr;
  memset(b.url, 0, b.block_size);
  b.room = b.block_size - kHeader;
  b.used = 1;
  b.s = text;
  const char *failed = parse_parts(&b);
  if (!failed) failed = finish(&b, flags);
  if (failed) {
    if (*failed) log_info(kModule, "invalid %s. url='%s'", failed, text);
    kzm_heap_free(b.url);
    return nullptr;
  }
  url_object *url = shrink(&b);
  url->text_size = (uint16_t)b.used;
  url->refs = 1;
  return url;
}

void url_release(url_object *url) {
  if (url && __atomic_sub_fetch(&url->refs, 1, __ATOMIC_ACQ_REL) == 0) kzm_heap_free(url);
}

int32_t url_get(url_object *url, uint32_t type, ...) {
  if (!url) return 0;
  va_list ap;
  va_start(ap, type);
  int32_t result = get(url, type, ap);
  va_end(ap);
  return result;
}

int32_t url_compare(const url_object *a, const url_object *b) {
  if (!a || !b) return a ? 1 : b ? -1 : 0;
  if (a->scheme != b->scheme) return (int32_t)a->scheme - (int32_t)b->scheme;
  int32_t d = std_strcmp(scheme_name(a), scheme_name(b));
  if (d) return d;
  d = std_strcmp(part(a, a->host), part(b, b->host));
  if (d) return d;
  return std_strcmp(part(a, a->path), part(b, b->path));
}

}  // extern "C"
