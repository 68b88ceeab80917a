// One RPC exchange over HTTP: the target URL, the header lines, the
// context's connection, the send loop and the checks of the answer.
#include <cstdlib>
#include <cstring>

#include "kzm-thread.h"
#include "meta.h"
#include "ov3-core.h"
#include "wtrp.h"

namespace {

constexpr char kModule[] = "wtrp";
constexpr int32_t kHeaderArea = 192;
constexpr int kMaxHeaderLines = 6;

const char *info_header_name() {
  return wtrp_get_settings().use_x_info ? "X-Info" : "X-Orvamo-Info";
}

bool keep_char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::strchr("!'()*-._~", c) != nullptr;
}

// Appends formatted text at *used; false when it does not fit.
bool append(char *memory, int32_t size, int32_t *used, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
bool append(char *memory, int32_t size, int32_t *used, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  int32_t n = std_vsnprintf(memory + *used, size - *used, format, ap);
  va_end(ap);
  if (n < 0 || n >= size - *used) return false;
  *used += n;
  return true;
}

uint32_t url_scheme(url_object *url) {
  uint32_t scheme = 0;
  url_get(url, URL_GET_SCHEME, &scheme);
  return scheme;
}

const char *url_path(url_object *url) {
  const char *path = nullptr;
  url_get(url, URL_GET_PATH, &path);
  return path ? path : "";
}

}  // namespace

int32_t percent_encode(char *out, int32_t size, const char *text) {
  static const char kHex[] = "0123456789ABCDEF";
  int32_t used = 0;
  for (const unsigned char *p = (const unsigned char *)text; *p; ++p) {
    int32_t need = keep_char(*p) ? 1 : 3;
    if (used + need >= size) return -1;
    if (need == 1) {
      out[used++] = (char)*p;
    } else {
      out[used++] = '%';
      out[used++] = kHex[*p >> 4];
      out[used++] = kHex[*p & 15];
    }
  }
  if (used >= size) return -1;
  out[used] = 0;
  return used;
}

int32_t make_url_path(char *memory, int32_t size, const wtrp_call *call, const char *model,
                      bool path_form, bool esigned) {
  const char *extension = "";
  if (call->extend) extension = call->prefix ? call->prefix : call->module;
  const char *module = esigned ? "esign" : call->module;
  const char *method = esigned ? "request" : call->method;
  const char *format = path_form ? "%s%s/%s/%s/%s" : "%s%s?model=%s&f=%s.%s";
  int32_t n = std_snprintf(memory, size, format, url_path(call->target.url), extension, model,
                           module, method);
  if (n < 0 || n + 1 >= size) return -13;
  return n + 1;
}

int32_t make_url_query(char *memory, int32_t size, const char *sid, property_node module_node,
                       const wtrp_query_arg *args) {
  int32_t used = 0;
  char separator = '?';
  auto next = [&separator] {
    char c = separator;
    separator = '&';
    return c;
  };
  auto fail = [] {
    log_warning("wtr", "req: no more space for url.1.");
    return -1;
  };
  property doc = property_node_get_desc(module_node);
  uint32_t encoding = property_set_flag(doc, 0, 0) & PROP_FLAG_ENCODING;
  const char *encoding_name = encoding ? property_get_encode_name(encoding) : nullptr;
  if (encoding_name && !append(memory, size, &used, "%c__encoding=%s", next(), encoding_name))
    return fail();
  char tag[9];
  wtrp_tag_get(tag, sizeof tag);
  if (!append(memory, size, &used, "%c__tag=%s", next(), tag)) return fail();
  if (sid && !append(memory, size, &used, "%csid=%s", next(), sid)) return fail();
  for (const wtrp_query_arg *a = args; a && a->name; ++a) {
    property_node node = property_search(nullptr, module_node, a->path);
    if (!node) {
      if (a->optional) continue;
      log_warning("wtr", "req: no such node: %s (%s)", a->path, a->name);
      return fail();
    }
    int32_t type = property_node_type(node);
    if (type == PROP_TYPE_S32) {
      int32_t value = 0;
      if (property_node_read(node, PROP_TYPE_S32, &value, sizeof value) < 0) {
        log_warning("wtr", "req: can't get node value: %s (%s)", a->path, a->name);
        return fail();
      }
      if (!append(memory, size, &used, "%c%s=%d", next(), a->name, (int)value)) return fail();
    } else if (type == PROP_TYPE_STR || type == PROP_TYPE_ATTR) {
      char value[256];
      if (property_node_read(node, (uint32_t)type, value, sizeof value) < 0) return fail();
      if (!append(memory, size, &used, "%c%s=", next(), a->name)) return fail();
      int32_t n = percent_encode(memory + used, size - used, value);
      if (n < 0) return fail();
      used += n;
    } else {
      log_warning("wtr", "req: unsupported node type: %d (%s, %s)", (int)type, a->path, a->name);
      return fail();
    }
  }
  return used;
}

namespace {

// Lines formatted one after another into the header area.
struct header_lines {
  const char **lines;
  char *area;
  int32_t used;
  int32_t count;

  bool add(const char *format, ...) __attribute__((format(printf, 2, 3))) {
    if (count == kMaxHeaderLines) return false;
    va_list ap;
    va_start(ap, format);
    int32_t n = std_vsnprintf(area + used, kHeaderArea - used, format, ap);
    va_end(ap);
    if (n < 0 || n >= kHeaderArea - used) return false;
    lines[count++] = area + used;
    used += n + 1;  // keep the terminator
    return true;
  }
};

}  // namespace

// Header lines in area (192 bytes); lines gets at most six and a null.
int32_t make_request_headers(const char **lines, char *area, const wtrp_call *call,
                             const wtrp_xfer_state *state, bool meta_resend) {
  header_lines h{lines, area, 0, 0};
  int32_t &count = h.count;
  if (state->send_host) lines[count++] = wtrp_get_settings().host_line;
  if (state->send_pcbid && !h.add("X-PCB-ID: %s", call->ctx->srcid)) return -1;
  if (state->compression == 0 && !h.add("X-Compress: none")) return -1;
  if (state->compression == 1 && !h.add("X-Compress: lz77")) return -1;
  if (state->compression < -1 || state->compression > 1) {
    log_warning(kModule, "unknown compress type %d. using none", (int)state->compression);
    return -1;
  }
  if (state->cipher_level &&
      !h.add("%s: %d-%s", info_header_name(), (int)state->cipher_level, state->info))
    return -1;
  if (state->meta_size > 0) {
    char key[29];
    if (!meta_key_encode(key, sizeof key, (uint32_t)state->meta_size, state->meta_digest)) return -1;
    char tag[9];
    wtrp_tag_get(tag, sizeof tag);
    if (!h.add("%s: %s %s:%u %u %u", meta_resend ? "X-Meta" : "X-RPCMeta", key, tag,
             (unsigned)call->ctx->number, (unsigned)state->meta_count, (unsigned)state->sequence))
      return -1;
    if (!h.add("User-Agent: ORVAMO.WTRP/1.1")) return -1;
  } else if (!h.add("User-Agent: ORVAMO.WTRP/1.0")) {
    return -1;
  }
  lines[count] = nullptr;
  return count;
}

// ---- Connections ----

static bool https_permitted(const wtrp_call *call) {
  const wtrp_settings &s = wtrp_get_settings();
  if (call->message_module) {
    if (s.server_ssl) return true;
  } else if (s.ssl && call->https) {
    return true;
  } else {
    log_warning(kModule, "comm: HTTPS demanded from services");
    if (call->privileged) return true;
  }
  log_warning(kModule, "comm: %s.%s has not been permitted", call->module, call->method);
  return false;
}

// *reused: the connection was kept from an earlier call.
httpac_client *wtrp_connection_get(wtrp_call *call, bool persistent, bool fresh, bool *reused) {
  wtrp_context *ctx = call->ctx;
  *reused = false;
  url_object *url = call->target.url;
  if (url_scheme(url) == URL_SCHEME_HTTPS && !https_permitted(call)) return nullptr;
  uint32_t address = 0;
  uint16_t port = 0;
  if (!url_get(url, URL_GET_ADDRESS, &address) || !address) return nullptr;
  url_get(url, URL_GET_PORT, &port);
  uint16_t mode = persistent ? 2 : 1;
  wtrp_slot &slot = ctx->slot;
  if (persistent && !fresh && slot.connection) {
    if (slot.address == address && slot.port == port && slot.mode == mode) {
      log_misc(kModule, "reuse(%{ip4}:%u,%u)", address, (unsigned)port, (unsigned)mode);
      *reused = true;
    } else {
      log_misc(kModule, "re-connection(%{ip4}:%u,%u -> %{ip4}:%u,%u)", slot.address,
               (unsigned)slot.port, (unsigned)slot.mode, address, (unsigned)port, (unsigned)mode);
    }
  }
  if (!*reused) {
    if (slot.connection) httpac_destroy(slot.connection);
    slot = {};
    log_misc(kModule, "connect(%{ip4}:%u,%u)", address, (unsigned)port, (unsigned)mode);
    url_object *ref = nullptr;
    url_get(url, URL_GET_REFER, &ref);
    slot.connection = httpac_create(ref, (uint8_t)mode);
    if (!slot.connection) {
      url_release(ref);
      return nullptr;
    }
  }
  httpac_ctl(slot.connection, HTTPAC_CTL_TIMEOUT, ctx->head.timeout);
  httpac_ctl(slot.connection, HTTPAC_CTL_VERBOSE, (int)call->verbose);
  slot.address = address;
  slot.port = port;
  slot.mode = mode;
  return slot.connection;
}

void wtrp_connection_release(wtrp_call *call, bool failed) {
  wtrp_slot &slot = call->ctx->slot;
  if (slot.mode == 2 && !failed) return;
  if (slot.connection) httpac_destroy(slot.connection);
  slot = {};
}

// ---- Send and receive ----

static int net_send(wtrp_call *call, httpac_client *conn, const char *const *headers) {
  wtrp_buf *buf = call->ctx->buf;
  const char *target = reinterpret_cast<const char *>(wtrp_buf_work(buf));
  int32_t r = call->method_type == WTRP_METHOD_QUERY
                  ? httpac_request(conn, HTTPAC_METHOD_GET, target, headers)
                  : httpac_request(conn, HTTPAC_METHOD_POST, target, headers,
                                   (const void *)wtrp_buf_data(buf), buf->data_length);
  if (r >= 0) return 1;
  log_misc(kModule, "comm: httpac request failed. %d", (int)r);
  call->st.status = -11;
  call->st.subcode = (int16_t)(1000 - r);
  return 2;
}

// The info header: the cipher level and the peer's id text.
static int check_info_header(wtrp_call *call, const char *value, int32_t n, wtrp_xfer_state *state) {
  if (n >= 64) {
    log_misc(kModule, "comm: %s too long", info_header_name());
    call->st.status = -21;
    return 0;
  }
  if (value) {
    char *end = nullptr;
    long level = std::strtol(value, &end, 10);
    state->cipher_level = (uint8_t)level;
    if (level == call->cipher_level && *end == '-') {
      std_strlcpy(state->info, end + 1, sizeof state->info);
      state->info_length = std_strlen(state->info);
    }
  }
  if (!state->answered_204 && state->cipher_level != call->cipher_level) {
    log_misc(kModule, "comm: crypt level not match");
    call->st.status = -22;
    return 0;
  }
  return 1;
}

static int check_compress_header(wtrp_call *call, const char *value, int32_t n, wtrp_xfer_state *state) {
  if (!value) return 1;
  if (n >= 32) {
    log_warning(kModule, "comm: x-compress too long");
    call->st.status = -12;
    return 0;
  }
  if (!std_strcasecmp(value, "none")) {
    state->compression = 0;
  } else if (!std_strcasecmp(value, "lz77")) {
    state->compression = 1;
  } else {
    log_warning(kModule, "comm: x-compress unknown type");
    call->st.status = -23;
    return 0;
  }
  return 1;
}

static int check_meta_header(wtrp_call *call, const char *value, bool resend, wtrp_xfer_state *state) {
  if (!value) return 1;
  log_misc(kModule, resend ? "%s: recv meta=%s" : "%s: recv rpcmeta=%s", "net_recv", value);
  // The key is the value's first word; what follows it may be cut.
  char key[32];
  std_strlcpy(key, value, sizeof key);
  if (char *space = std::strchr(key, ' ')) *space = 0;
  uint32_t size = 0;
  if (!meta_key_decode(key, &size, state->meta_digest)) {
    call->st.status = -15;
    return 0;
  }
  state->meta_size = (int32_t)size;
  return 1;
}

int wtrp_check_answer_headers(wtrp_call *call, wtrp_xfer_state *state, const wtrp_answer_headers &h) {
  return check_info_header(call, h.info, h.info_length, state) &&
         check_compress_header(call, h.compress, h.compress_length, state) &&
         check_meta_header(call, h.meta, true, state) && check_meta_header(call, h.rpcmeta, false, state);
}

// A header's value read into buffer; null when absent. *n: its full length.
static const char *header(httpac_client *conn, const char *name, char *buffer, int32_t size, int32_t *n) {
  *n = httpac_header(conn, HTTPAC_HEADER_VALUE, buffer, size, name);
  return *n >= 0 ? buffer : nullptr;
}

static int read_body(wtrp_call *call, httpac_client *conn) {
  wtrp_buf *buf = call->ctx->buf;
  uint8_t *data = wtrp_buf_data(buf);
  int32_t got = 0;
  for (;;) {
    int32_t r = httpac_header(conn, HTTPAC_BODY, reinterpret_cast<char *>(data) + got,
                              buf->capacity - got);
    if (r < 0) {
      log_misc(kModule, "comm: httpac get body failed. %s,%d", call->ctx->slot.mode == 1 ? "10" : "11",
               (int)r);
      call->st.status = -11;
      call->st.subcode = (int16_t)(1000 - r);
      return 0;
    }
    if (r == 0 || got + r >= buf->capacity) {
      got += r;
      break;
    }
    got += r;
  }
  buf->data_length = got;
  if (call->verbose) log_misc(kModule, "%s.%s: recv xml size %d", call->module, call->method, (int)got);
  return 1;
}

// 1 accepted, 0 refused, 2 no status (a retry may help).
static int net_recv(wtrp_call *call, httpac_client *conn, wtrp_xfer_state *state) {
  wtrp_xfer_reset(state, call);
  int32_t code = ov3_http_status(conn);
  if (code <= 0) {
    log_misc(kModule, "comm: httpac get status code failed. %d", (int)code);
    call->st.status = -11;
    call->st.subcode = (int16_t)(1000 - code);
    return 2;
  }
  if (code == 204) {
    state->answered_204 = 1;
  } else if (code != 200) {
    log_misc(kModule, "comm: httpac status not ok(%d)", (int)code);
    call->st.status = -11;
    call->st.subcode = (int16_t)(2000 + code % 1000);
    return 0;
  }
  char info[64], compress[32], meta[32], rpcmeta[32];
  wtrp_answer_headers h{};
  int32_t unused = 0;
  h.info = header(conn, info_header_name(), info, sizeof info, &h.info_length);
  h.compress = header(conn, "X-Compress", compress, sizeof compress, &h.compress_length);
  h.meta = header(conn, "X-Meta", meta, sizeof meta, &unused);
  h.rpcmeta = header(conn, "X-RPCMeta", rpcmeta, sizeof rpcmeta, &unused);
  if (!wtrp_check_answer_headers(call, state, h)) return 0;
  return read_body(call, conn);
}

// Two attempts at most. A request that was sent completely is tried again
// only when it went out on a kept connection (the peer may have closed it
// before reading); otherwise the peer may have applied it already.
bool wtrp_comm(wtrp_call *call, const char *const *headers, wtrp_xfer_state *state) {
  bool persistent = wtrp_get_settings().http11;
  int result = 2;
  for (int attempt = 0; attempt < 2 && result == 2; ++attempt) {
    if (attempt) kzm_thread_delay(100);
    bool reused = false;
    httpac_client *conn = wtrp_connection_get(call, persistent, attempt > 0, &reused);
    if (!conn) {
      log_misc(kModule, "comm: httpac_create failed");
      call->st.status = -13;
      return false;
    }
    result = net_send(call, conn, headers);
    if (result == 1) {
      wtrp_record_last_request();
      result = net_recv(call, conn, state);
      if (result == 1) wtrp_record_last_success();
      if (result == 2 && !reused) result = 0;
    }
    wtrp_connection_release(call, result != 1);
    if (result == 2) {
      log_misc(kModule, "comm: retrying");
      call->st.status = -15;
      call->st.subcode = 0;
    }
  }
  return result == 1;
}

// GET calls carry the cipher's id in the info header and nothing enciphered.
bool wtrp_get_cipher_setup(wtrp_call *call, wtrp_xfer_state *state) {
  state->send_pcbid = 1;
  state->compression = 0;
  state->cipher_level = call->cipher_level;
  if (!call->cipher_level) return true;
  const wtrp_crypt_ops *ops = wtrp_crypt_lookup(call->cipher_level);
  if (!ops) {
    log_misc(kModule, "unknown crypt level(%u)", (unsigned)call->cipher_level);
    call->st.status = -20;
    return false;
  }
  void *ctx = ops->create(call->cipher_level);
  if (!ctx) {
    log_misc(kModule, "crypt new failed");
    call->st.status = -13;
    return false;
  }
  state->info_length = ops->make_id(ctx, state->info, sizeof state->info);
  ops->destroy(ctx);
  return true;
}

// The GET target: path form and the query from the request document.
bool wtrp_build_get_target(wtrp_call *call, property_node request) {
  wtrp_buf *buf = call->ctx->buf;
  char *url = reinterpret_cast<char *>(wtrp_buf_work(buf));
  int32_t n = make_url_path(url, buf->capacity, call, call->ctx->model, true, false);
  int32_t q = n < 0 ? -1
                    : make_url_query(url + n - 1, buf->capacity - n + 1,
                                     call->has_sid ? call->sid : nullptr, request, call->args);
  if (q < 0) {
    log_misc(kModule, "make_url_query() failed.");
    call->st.status = -13;
    return false;
  }
  buf->work_length = n + q;
  if (call->verbose) log_misc(kModule, "path: %s", url);
  return true;
}

property wtrp_http_exchange(wtrp_call *call, property_node request, wtrp_xfer_state *state,
                            wtrp_lap *lap) {
  wtrp_buf *buf = call->ctx->buf;
  property doc = property_node_get_desc(request);
  wtrp_xfer_reset(state, call);
  const char *lines[kMaxHeaderLines + 1];
  char area[kHeaderArea];
  bool ok;
  if (call->method_type == WTRP_METHOD_QUERY) {
    ok = wtrp_get_cipher_setup(call, state) && wtrp_build_get_target(call, request);
    property_destroy(doc);
  } else {
    int32_t n = property_mem_write(doc, wtrp_buf_work(buf), (uint32_t)buf->capacity);
    property_destroy(doc);
    ok = n >= 0;
    if (!ok) {
      log_misc(kModule, "property_mem_write() failed");
      call->st.status = -15;
    } else {
      buf->work_length = n;
      wtrp_buf_swap(buf);
      ok = ov3_wtrp_document_request_filter_post(buf, call->verbose, call->plain, call->module,
                                                 call->method, call->compress, call->cipher_level,
                                                 &call->st.status, state);
    }
    if (ok) {
      int32_t len = make_url_path(reinterpret_cast<char *>(wtrp_buf_work(buf)), buf->capacity, call,
                                  call->ctx->model, wtrp_get_settings().url_slash,
                                  call->esign_ctx != nullptr);
      if (len < 0) call->st.status = -13;
      ok = len >= 0;
      buf->work_length = len;
    }
  }
  if (ok) ok = make_request_headers(lines, area, call, state, false) >= 0;
  wtrp_lap_mark(lap, "pkt");
  if (!ok) return log_misc(kModule, "construct_document failed"), nullptr;
  bool answered = wtrp_comm(call, lines, state);
  wtrp_lap_mark(lap, "comm");
  if (!answered) return log_misc(kModule, "comm failed"), nullptr;
  if (!ov3_wtrp_document_response_filter_pre(buf, call->verbose, call->module, call->method,
                                             &call->st.status, state))
    return nullptr;
  return document_read_response(call);
}
