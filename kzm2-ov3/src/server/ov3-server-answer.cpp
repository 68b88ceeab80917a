// The answers of the server: fault documents, the 200 answer with its
// compression, cipher and meta key, the meta part of a "__getmeta" and the
// fixed answers without a body.
#include <cstdarg>
#include <cstring>

#include "kzm-memfs.h"
#include "ov3-core.h"
#include "server.h"

namespace {

constexpr const char *kModule = kServerModule;

// Header lines written one after another into the work half.
struct header_writer {
  wtrp_buf *buf;
  int32_t used;

  bool line(const char *format, ...) __attribute__((format(printf, 2, 3))) {
    char *at = reinterpret_cast<char *>(wtrp_buf_work(buf)) + used;
    int32_t room = buf->capacity - used;
    va_list ap;
    va_start(ap, format);
    int32_t n = std_vsnprintf(at, room, format, ap);
    va_end(ap);
    if (n < 0 || n >= room) return log_warning(kModule, "no space for response header."), false;
    used += n;
    return true;
  }
  // The body from the data half after the header; then the halves swap.
  bool finish() {
    int32_t length = buf->data_length;
    if (length > buf->capacity - used) return log_warning(kModule, "no more space for response."), false;
    std::memcpy(wtrp_buf_work(buf) + used, wtrp_buf_data(buf), (size_t)length);
    buf->work_length = used + length;
    wtrp_buf_swap(buf);
    return true;
  }
};

// Writes a part of doc into the work half; its length or a negative code.
int32_t write_part(property doc, wtrp_buf *buf, bool meta) {
  int32_t file = kzm_memfs_open(wtrp_buf_work(buf), buf->capacity);
  if (file <= 0) return log_warning(kModule, "kzm_memfs_open() failed."), -1;
  int32_t n = meta ? property_part_write_meta(doc, nullptr, kzm_memfs_write, (uint32_t)file)
                   : property_part_write_data(doc, nullptr, kzm_memfs_write, (uint32_t)file, nullptr, 0);
  kzm_memfs_close((uint32_t)file);
  return n;
}

void choose_format(client_t *c) {
  if (c->input_format == PROP_FLAG_BINARY) {
    property_set_flag(c->response, PROP_FLAG_BINARY, PROP_FLAG_JSON);
    c->binary_answer = 1;
  } else if (c->input_format == PROP_FLAG_JSON) {
    property_set_flag(c->response, PROP_FLAG_JSON, PROP_FLAG_BINARY);
  } else {
    property_set_flag(c->response, 0, PROP_FLAG_BINARY | PROP_FLAG_JSON);
  }
}

// Serialises the response into the work half and swaps; the meta key of a
// split answer goes to key (empty otherwise).
bool serialise(client_t *c, char *key, int32_t size) {
  wtrp_buf *buf = c->buf;
  key[0] = 0;
  int32_t n;
  if (c->rpcmeta[0] || c->meta[0]) {
    wtrp_meta_item *item = meta_cache_put(c->server->meta, c->response, wtrp_buf_work(buf), (uint32_t)buf->capacity);
    uint32_t meta_size = 0;
    uint8_t digest[16];
    meta_cache_item_get(item, &meta_size, digest);
    meta_cache_release(c->server->meta, item);
    if (!item || !meta_key_encode(key, size, meta_size, digest)) return log_warning(kModule, "meta_cache_put() failed."), false;
    n = write_part(c->response, buf, false);
    if (n <= 0) return log_warning(kModule, "property_part_write_data() failed.%08x.", (unsigned)n), false;
  } else {
    n = property_mem_write(c->response, wtrp_buf_work(buf), (uint32_t)buf->capacity);
    if (n < 0) return log_warning(kModule, "property_mem_write() failed.%08x.", (unsigned)n), false;
  }
  buf->work_length = n;
  wtrp_buf_swap(buf);
  return true;
}

}  // namespace

int32_t server_answer_fault(client_t *c, int32_t state) {
  if (!server_make_response(c)) return CS_500;
  property_node target = c->omod;
  if (state == CS_FAULT_100 && !target) target = c->response_node;
  if (!target) return log_warning(kModule, state == CS_FAULT_100 ? "resp==NULL." : "omod==NULL."), CS_500;
  const char *code = state == CS_FAULT_100 ? "100" : state == CS_FAULT_200 ? "200" : "201";
  if (!property_node_create(nullptr, target, PROP_TYPE_ATTR, "fault@", code)) {
    if (state == CS_FAULT_100) return log_warning(kModule, "property_set_attribute(fault=100) failed."), CS_500;
    return log_warning(kModule, "property_node_create(fault=%s) failed.", code), CS_500;
  }
  wtrp_buf_swap(c->buf);
  return CS_RESPONSE;
}

// Every enciphered answer names its cipher info, whatever the level: a
// client cannot read it otherwise.
int32_t server_answer_200(client_t *c) {
  wtrp_buf *buf = c->buf;
  choose_format(c);
  char key[32];
  if (!serialise(c, key, sizeof key)) return CS_500;
  wtrp_xfer_state *state = &c->response_state;
  std::memset(state, 0, sizeof *state);
  int16_t status = 0;
  if (!ov3_wtrp_document_request_filter_post(buf, 0, 0, c->module, c->method, c->compression != -1 ? 1 : 0,
                                             c->cipher_level, &status, state))
    return log_warning(kModule, "ov3_wtrp_document_request_filter_post() failed.%d.", (int)status), CS_500;
  header_writer h{buf, 0};
  bool ok = h.line("HTTP/1.0 200 OK\r\n") && (!key[0] || h.line("X-RPCMeta: %s\r\n", key));
  if (ok && c->cipher_level) {
    ok = h.line("%s: %d-%s\r\n", c->short_info_name ? "X-Info" : "X-Orvamo-Info", (int)c->cipher_level, state->info);
    c->binary_answer = 1;
  }
  if (ok) ok = h.line(state->compression == 1 ? "X-Compress: lz77\r\n" : "X-Compress: none\r\n");
  if (state->compression == 1) c->binary_answer = 1;
  ok = ok && h.line("Content-Length: %d\r\n", (int)buf->data_length) &&
       h.line("Content-Type: %s\r\n", c->binary_answer ? "x-rpc/data" : "text/plain") && h.line("\r\n") && h.finish();
  if (!ok) return CS_500;
  wtrp_lap_mark(c->lap, "make");
  return CS_SEND_INIT;
}

int32_t server_answer_meta(client_t *c) {
  wtrp_buf *buf = c->buf;
  char key[64];
  uint32_t size = 0;
  uint8_t digest[16];
  property doc = property_create(kServerDocFlags | PROP_FLAG_BINARY, wtrp_buf_work(buf), (uint32_t)buf->capacity);
  if (!doc || !server_first_field(c->rpcmeta, key, sizeof key) || !meta_key_decode(key, &size, digest) ||
      !meta_cache_read(c->server->meta, digest, size, doc))
    return log_warning(kModule, "no such meta: %s", c->rpcmeta), CS_500;
  wtrp_buf_swap(buf);
  int32_t n = write_part(doc, buf, true);
  if (n <= 0) return log_warning(kModule, "property_part_write_meta() failed.%08x.", (unsigned)n), CS_500;
  buf->work_length = n;
  wtrp_buf_swap(buf);
  header_writer h{buf, 0};
  bool ok = h.line("HTTP/1.0 200 OK\r\n") && h.line("X-Meta: %s\r\n", key) &&
            h.line("Content-Length: %d\r\n", (int)buf->data_length) && h.line("Content-Type: x-rpc/meta\r\n") &&
            h.line("\r\n") && h.finish();
  if (!ok) return CS_500;
  wtrp_lap_mark(c->lap, "getmeta");
  return CS_SEND_INIT;
}

int32_t server_answer_fixed(client_t *c, int32_t state) {
  static const char *const kTexts[] = {"HTTP/1.0 204 No Content\r\n\r\n", "HTTP/1.0 400 Bad Request\r\n\r\n",
                                       "HTTP/1.0 403 Forbidden\r\n\r\n", "HTTP/1.0 500 Internal Error\r\n\r\n"};
  wtrp_buf *buf = c->buf;
  buf->data_length = 0;
  header_writer h{buf, 0};
  if (!h.line("%s", kTexts[state - CS_204]) || !h.finish()) return state == CS_500 ? CS_STEP : CS_500;
  return CS_SEND_INIT;
}
