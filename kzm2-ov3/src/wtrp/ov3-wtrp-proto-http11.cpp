// The split exchange: the data part travels with a key naming its meta
// part, which is sent only when the peer asks for it (204) and fetched with
// "__getmeta" when the answer names one the cache lacks.
#include <cstring>

#include "kzm-memfs.h"
#include "meta.h"
#include "ov3-core.h"
#include "wtrp.h"

namespace {

constexpr char kModule[] = "wtrp";
constexpr uint32_t kOpenFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE;

int32_t write_data_part(property doc, void *memory, int32_t size) {
  int32_t file = kzm_memfs_open(memory, size);
  if (file <= 0) return -1;
  int32_t written = property_part_write_data(doc, nullptr, kzm_memfs_write, (uint32_t)file, nullptr, 0);
  kzm_memfs_close((uint32_t)file);
  return written;
}

bool read_part(property doc, const void *bytes, int32_t length, bool meta) {
  int32_t file = kzm_memfs_open(const_cast<void *>(bytes), length);
  if (file <= 0) return false;
  int32_t rc = meta ? property_read_meta(doc, nullptr, kzm_memfs_read, (uint32_t)file)
                    : property_read_data(doc, nullptr, kzm_memfs_read, (uint32_t)file);
  kzm_memfs_close((uint32_t)file);
  return rc >= 0 && !property_get_error(doc);
}

// The state and target of one posted request with a meta header.
bool prepare(wtrp_call *call, wtrp_xfer_state *state, wtrp_meta_item *item, uint32_t sequence,
             const char **lines, char *area, bool resend) {
  wtrp_context *ctx = call->ctx;
  wtrp_buf *buf = ctx->buf;
  wtrp_xfer_reset(state, call);
  uint32_t size = 0;
  meta_cache_item_get(item, &size, state->meta_digest);
  state->meta_size = (int32_t)size;
  state->meta_count = ++ctx->meta_count;
  state->sequence = sequence;
  if (!ov3_wtrp_document_request_filter_post(buf, call->verbose, call->plain, call->module,
                                             call->method, call->compress, call->cipher_level,
                                             nullptr, state))
    return false;
  int32_t n = make_url_path(reinterpret_cast<char *>(wtrp_buf_work(buf)), buf->capacity, call,
                            ctx->model, wtrp_get_settings().url_slash, call->esign_ctx != nullptr);
  if (n < 0) return false;
  buf->work_length = n;
  return make_request_headers(lines, area, call, state, resend) >= 0;
}

// Fetches a meta part the cache lacks with a GET of "__getmeta".
bool get_meta(wtrp_call *call, uint32_t meta_size, const uint8_t digest[16], uint32_t sequence,
              property doc) {
  wtrp_context *ctx = call->ctx;
  url_object *ref = nullptr;
  url_get(call->target.url, URL_GET_REFER, &ref);
  httpac_client *conn = httpac_create(ref, HTTPAC_MODE_HTTP10);
  if (!conn) return url_release(ref), false;
  httpac_ctl(conn, HTTPAC_CTL_TIMEOUT, ctx->head.timeout);
  httpac_ctl(conn, HTTPAC_CTL_VERBOSE, (int)call->verbose);
  auto *body = static_cast<char *>(ov3_malloc((uint32_t)ctx->buf->capacity));
  bool ok = false;
  char key[29], target[320], header[128], tag[9];
  const char *path = "";
  url_get(call->target.url, URL_GET_PATH, &path);
  wtrp_tag_get(tag, sizeof tag);
  if (body && meta_key_encode(key, sizeof key, meta_size, digest) &&
      std_snprintf(target, sizeof target, "%s%c__method=__getmeta&metakey=%s", path,
                   std::strchr(path, '?') ? '&' : '?', key) < (int)sizeof target) {
    std_snprintf(header, sizeof header, "X-RPCMeta: %s %s:%u %u %u", key, tag, (unsigned)ctx->number,
                 (unsigned)++ctx->meta_count, (unsigned)sequence);
    const char *lines[3] = {header, "User-Agent: ORVAMO.WTRP/1.1", nullptr};
    char status[32] = "";
    if (httpac_request(conn, HTTPAC_METHOD_GET, target, lines) >= 0)
      httpac_header(conn, HTTPAC_STATUS_CODE, status, sizeof status);
    log_misc("test", "status3: %s", status);
    if (!std::strcmp(status, "200")) {
      int32_t got = 0, r;
      while ((r = httpac_header(conn, HTTPAC_BODY, body + got, ctx->buf->capacity - got)) > 0) got += r;
      log_info("test", "httpac_get_message s=%d.", (int)got);
      ok = read_part(doc, body, got, true);
      if (!ok) {
        log_misc(kModule, "%s: 3.5: 0x%08x", "get_meta", (unsigned)property_get_error(doc));
      } else if (ctx->meta) {
        meta_cache_release(ctx->meta, meta_cache_put(ctx->meta, doc, body, (uint32_t)ctx->buf->capacity));
      }
    }
  }
  httpac_destroy(conn);
  ov3_free(body);
  return ok;
}

// Decodes the answer: deciphered and inflated bytes are the data part of a
// document whose meta part the answer's key names.
property decode_answer(wtrp_call *call, wtrp_xfer_state *state, uint32_t sequence) {
  wtrp_context *ctx = call->ctx;
  wtrp_buf *buf = ctx->buf;
  if (!ov3_wtrp_document_response_filter_pre(buf, call->verbose, call->module, call->method, nullptr, state))
    return nullptr;
  property doc = property_create(ctx->doc_flags | kOpenFlags | PROP_FLAG_BINARY, wtrp_buf_work(buf),
                                 (uint32_t)buf->capacity);
  if (!doc) return nullptr;
  bool meta = meta_cache_read(ctx->meta, state->meta_digest, (uint32_t)state->meta_size, doc) ||
              get_meta(call, (uint32_t)state->meta_size, state->meta_digest, sequence, doc);
  if (!meta || !read_part(doc, wtrp_buf_data(buf), buf->data_length, false)) {
    property_destroy(doc);
    return nullptr;
  }
  wtrp_buf_swap(buf);
  return doc;
}

}  // namespace

property wtrp_http11_exchange(wtrp_call *call, property_node request, wtrp_xfer_state *state,
                              wtrp_lap *lap) {
  wtrp_context *ctx = call->ctx;
  wtrp_buf *buf = ctx->buf;
  property doc = property_node_get_desc(request);
  uint32_t sequence = wtrp_next_sequence();
  const char *lines[7];
  char area[192];
  wtrp_meta_item *item = nullptr;
  property answer = nullptr;
  bool ok;
  if (call->method_type == WTRP_METHOD_QUERY) {
    wtrp_xfer_state local{};
    wtrp_xfer_reset(&local, call);
    local.meta_size = 1;
    ok = wtrp_get_cipher_setup(call, &local) && wtrp_build_get_target(call, request);
    property_destroy(doc);
    ok = ok && make_request_headers(lines, area, call, &local, false) >= 0;
    ok = ok && wtrp_comm(call, lines, state);
    wtrp_lap_mark(lap, "dc");
  } else {
    if (!(property_set_flag(doc, 0, 0) & PROP_FLAG_BINARY)) {
      log_warning(kModule, "Property must be binary mode for wtrp11.");
      property_set_flag(doc, PROP_FLAG_BINARY, PROP_FLAG_JSON);
    }
    item = meta_cache_put(ctx->meta, doc, wtrp_buf_work(buf), (uint32_t)buf->capacity);
    int32_t n = item ? write_data_part(doc, wtrp_buf_work(buf), buf->capacity) : -1;
    property_destroy(doc);
    ok = n >= 0;
    if (ok) {
      buf->work_length = n;
      wtrp_buf_swap(buf);
      ok = prepare(call, state, item, sequence, lines, area, false);
      wtrp_lap_mark(lap, "dm");
    }
    ok = ok && wtrp_comm(call, lines, state);
    wtrp_lap_mark(lap, "dc");
    if (ok && state->answered_204) {
      uint32_t size = 0;
      const void *bytes = meta_cache_item_get(item, &size, nullptr);
      ok = (int32_t)size <= buf->capacity;
      if (ok) {
        std::memcpy(wtrp_buf_work(buf), bytes, size);
        buf->work_length = (int32_t)size;
        wtrp_buf_swap(buf);
        ok = prepare(call, state, item, sequence, lines, area, true) && wtrp_comm(call, lines, state);
      }
    }
  }
  if (ok) answer = decode_answer(call, state, sequence);
  meta_cache_release(ctx->meta, item);
  if (!answer) call->st.status = -13;
  return answer;
}
