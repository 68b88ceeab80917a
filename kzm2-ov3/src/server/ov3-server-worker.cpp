// The worker of one request: undoes cipher and compression, reads the
// request document (whole, or split into a meta and a data part), checks
// the caller and runs the message module's handler. Its last acts are to
// set the slot's next state and wake the server thread.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kzm-memfs.h"
#include "kzm-thread.h"
#include "ov3-core.h"
#include "server.h"

namespace {

constexpr const char *kModule = kServerModule;

// The first, second and fourth of exactly four space-separated fields.
bool wait_key(const char *value, char *key, size_t size) {
  char f[4][64];
  char extra[2];
  if (std::sscanf(value, "%63s %63s %63s %63s %1s", f[0], f[1], f[2], f[3], extra) != 4) return false;
  return std::snprintf(key, size, "%s %s %s", f[0], f[1], f[3]) < (int)size;
}

// Reads bytes as the meta or the data part of doc.
bool read_part(property doc, const void *bytes, int32_t length, bool meta) {
  int32_t file = kzm_memfs_open(const_cast<void *>(bytes), length);
  if (file <= 0) return log_warning(kModule, "kzm_memfs_open() failed."), false;
  int32_t rc = meta ? property_read_meta(doc, nullptr, kzm_memfs_read, (uint32_t)file)
                    : property_read_data(doc, nullptr, kzm_memfs_read, (uint32_t)file);
  kzm_memfs_close((uint32_t)file);
  if (rc < 0 || property_get_error(doc))
    return log_warning(kModule, "property error.%08x.", (unsigned)property_get_error(doc)), false;
  return true;
}

wait_data *find_wait(ov3_server *server, const char *key) {
  for (uint32_t i = 0; i < server->settings.nr_data; ++i)
    if (server->waits[i].key[0] && !std::strcmp(server->waits[i].key, key)) return &server->waits[i];
  return nullptr;
}

property part_document(client_t *c) {
  property doc = property_create(kServerDocFlags | PROP_FLAG_BINARY, wtrp_buf_work(c->buf), (uint32_t)c->buf->capacity);
  if (!doc) log_warning(kModule, "property_create() failed.");
  return doc;
}

// The meta part of data parked earlier: cached, then joined with the data.
int32_t request_from_meta(client_t *c) {
  ov3_server *server = c->server;
  wtrp_buf *buf = c->buf;
  char key[64];
  if (!wait_key(c->meta, key, sizeof key)) return CS_FAULT_100;
  property meta = property_create(kServerDocFlags | PROP_FLAG_BINARY, c->meta_memory, (uint32_t)c->meta_memory_size);
  if (!meta || !read_part(meta, wtrp_buf_data(buf), buf->data_length, true)) return CS_500;
  meta_cache_release(server->meta, meta_cache_put(server->meta, meta, wtrp_buf_work(buf), (uint32_t)buf->capacity));
  kzm_mutex_lock(server->wait_mutex);
  wait_data *w = find_wait(server, key);
  property doc = w ? part_document(c) : nullptr;
  bool ok = doc && read_part(doc, wtrp_buf_data(buf), buf->data_length, true) &&
            read_part(doc, w->area, w->length, false);
  if (w) w->key[0] = 0;
  kzm_mutex_unlock(server->wait_mutex);
  if (!w) log_warning(kModule, "wait_data: no such key: %s.", key);
  if (!ok) return CS_500;
  c->request = doc;
  return 0;
}

// A data part: with its meta part cached it is read at once, otherwise it
// is parked and the client asked for the meta part (204).
int32_t request_from_data(client_t *c) {
  ov3_server *server = c->server;
  wtrp_buf *buf = c->buf;
  property doc = part_document(c);
  if (!doc) return CS_500;
  char field[64];
  uint32_t size = 0;
  uint8_t digest[16];
  if (server_first_field(c->rpcmeta, field, sizeof field) && meta_key_decode(field, &size, digest) &&
      meta_cache_read(server->meta, digest, size, doc)) {
    if (!read_part(doc, wtrp_buf_data(buf), buf->data_length, false)) return CS_500;
    c->request = doc;
    return 0;
  }
  char key[64];
  if (!wait_key(c->rpcmeta, key, sizeof key)) return CS_FAULT_100;
  if ((uint32_t)buf->data_length > server->settings.max_data_size)
    return log_warning(kModule, "wait_data too big.%d>%d.", (int)buf->data_length, (int)server->settings.max_data_size), CS_500;
  kzm_mutex_lock(server->wait_mutex);
  wait_data *w = nullptr;
  for (uint32_t i = 0; i < server->settings.nr_data && !w; ++i)
    if (!server->waits[i].key[0]) w = &server->waits[i];
  if (w) {
    std_strlcpy(w->key, key, sizeof w->key);
    std::memcpy(w->area, wtrp_buf_data(buf), (size_t)buf->data_length);
    w->length = buf->data_length;
    w->stored_ms = ov3_now_ms();
  }
  kzm_mutex_unlock(server->wait_mutex);
  log_misc(kModule, "http 204.");
  return CS_204;
}

int32_t request_whole(client_t *c) {
  wtrp_buf *buf = c->buf;
  c->request = property_mem_read(wtrp_buf_data(buf), (uint32_t)buf->data_length, kServerDocFlags,
                                 wtrp_buf_work(buf), (uint32_t)buf->capacity);
  if (!c->request) return log_warning(kModule, "property_mem_read() failed."), CS_FAULT_100;
  return 0;
}

// The cipher level and info text of the info header, the compression.
int32_t take_transfer_headers(client_t *c, wtrp_xfer_state *state) {
  std::memset(state, 0, sizeof *state);
  if (c->info[0]) {
    char *end = nullptr;
    long level = std::strtol(c->info, &end, 10);
    if (end == c->info || *end != '-' || level < 0 || level > 255 || std::strlen(end + 1) > 63)
      return log_warning(kModule, "bad info: %s", c->info), CS_FAULT_100;
    c->cipher_level = (uint8_t)level;
    std_strlcpy(c->info_text, end + 1, sizeof c->info_text);
    std_strlcpy(state->info, c->info_text, sizeof state->info);
    state->info_length = std_strlen(state->info);
  }
  c->compression = -1;
  if (!std::strcmp(c->compress, "none")) c->compression = 0;
  if (!std::strcmp(c->compress, "lz77")) c->compression = 1;
  if (c->compress[0] && c->compression < 0) log_warning(kModule, "unknown X-Compress: %s", c->compress);
  state->cipher_level = c->cipher_level;
  state->compression = (int8_t)(c->compression == 1 ? 1 : 0);
  return 0;
}

bool read_attribute(property_node node, const char *name, char *out, uint32_t size) {
  return property_node_refer(nullptr, node, name, PROP_TYPE_ATTR, out, size) >= 0 && out[0];
}

// The caller's identity and the called module and method.
int32_t check_call(client_t *c) {
  property_node call = property_search(c->request, nullptr, "/call");
  if (!call) return log_warning(kModule, "no call node."), CS_FAULT_100;
  if (!read_attribute(call, "srcid@", c->srcid, sizeof c->srcid)) return log_warning(kModule, "no srcid."), CS_FAULT_100;
  if (!read_attribute(call, "model@", c->model, sizeof c->model)) return log_warning(kModule, "no model."), CS_FAULT_100;
  sic_model model;
  if (sic_model_parse(&model, c->model) < 0) return log_warning(kModule, "bad model: %s", c->model), CS_FAULT_100;
  if (!sic_condition_match(&c->server->filter, &model))
    return log_warning(kModule, "model forbidden: %s", c->model), CS_403;
  property_node imod = property_node_traversal(call, PROP_TRAVERSE_CHILD);
  if (!imod) return log_warning(kModule, "no module node."), CS_FAULT_100;
  if (property_node_name(imod, c->module, sizeof c->module) < 0 || !c->module[0])
    return c->module[0] = 0, log_warning(kModule, "no imod name."), CS_FAULT_100;
  if (!read_attribute(imod, "method@", c->method, sizeof c->method))
    return log_warning(kModule, "no method name"), CS_FAULT_100;
  return 0;
}

int32_t run_handler(client_t *c, const wtrp_message_methods &row, property_node imod) {
  if (row.cipher_level != c->cipher_level)
    return log_warning(kModule, "crypt_level mismatch.%d,%d.", (int)row.cipher_level, (int)c->cipher_level), CS_FAULT_100;
  if (!row.handler) return log_warning(kModule, "mtd->wtrp_cb_handler==NULL."), CS_500;
  int16_t status = row.handler(imod, c->omod);
  char text[8];
  if (property_node_refer(nullptr, c->omod, "status@", PROP_TYPE_ATTR, text, sizeof text) < 0) {
    std_snprintf(text, sizeof text, "%d", (int)status);
    if (!property_node_create(nullptr, c->omod, PROP_TYPE_ATTR, "status@", text))
      return log_warning(kModule, "can't create status@."), CS_500;
  }
  wtrp_buf_swap(c->buf);
  return CS_RESPONSE;
}

}  // namespace

int32_t ov3_server_work(client_t *c) {
  wtrp_xfer_state state;
  int32_t next = take_transfer_headers(c, &state);
  if (next) return next;
  int16_t status = 0;
  if (!ov3_wtrp_document_response_filter_pre(c->buf, 0, kModule, "request", &status, &state))
    return log_warning(kModule, "filter failed. status=%d.", (int)status), CS_FAULT_100;
  bool wtrp11 = c->meta[0] || c->rpcmeta[0];
  next = c->meta[0] ? request_from_meta(c) : c->rpcmeta[0] ? request_from_data(c) : request_whole(c);
  if (next) return next;
  c->encoding = property_set_flag(c->request, 0, 0) & PROP_FLAG_ENCODING;
  c->input_format = wtrp11 ? (uint32_t)PROP_FLAG_BINARY : property_mode_input_type(c->request);
  if ((next = check_call(c))) return next;
  property_node imod = property_node_traversal(property_search(c->request, nullptr, "/call"), PROP_TRAVERSE_CHILD);
  wtrp_buf_swap(c->buf);
  log_info(kModule, "%s.%s, model=%s, addr=%{ip4}, srcid=%s, WTRP/%s", c->module, c->method, c->model,
           c->address, c->srcid, wtrp11 ? "1.1" : "1.0");
  if (!server_make_response(c)) return CS_500;
  if (!c->omod) return log_warning(kModule, "No omod."), CS_500;
  wtrp_message_methods row;
  int32_t found = wtrp_message_module_lookup(c->module, c->method, c->model, &row);
  if (found == 2) return run_handler(c, row, imod);
  wtrp_buf_swap(c->buf);
  return found == 1 ? CS_FAULT_201 : CS_FAULT_200;
}

bool server_first_field(const char *value, char *out, size_t size) {
  size_t n = std::strcspn(value, " ");
  if (!n || n >= size) return false;
  std::memcpy(out, value, n);
  out[n] = 0;
  return true;
}

bool server_make_response(client_t *c) {
  wtrp_buf *buf = c->buf;
  c->omod = c->response_node = nullptr;
  c->response = property_create(kServerDocFlags | c->encoding, wtrp_buf_work(buf), (uint32_t)buf->capacity);
  if (!c->response) return log_warning(kModule, "property_create() failed."), false;
  c->response_node = property_node_create(c->response, nullptr, PROP_TYPE_VOID, "response");
  if (!c->response_node) return log_warning(kModule, "property_node_create(response) failed."), false;
  if (!property_node_create(nullptr, c->response_node, PROP_TYPE_ATTR, "dstid@", c->srcid))
    return log_warning(kModule, "property_set_attribute(dstid) failed."), false;
  if (!c->module[0]) return true;
  c->omod = property_node_create(c->response, c->response_node, PROP_TYPE_VOID, c->module);
  if (!c->omod) return log_warning(kModule, "property_node_create(%s) failed.", c->module), false;
  return true;
}

intptr_t ov3_server_worker(void *slot) {
  auto *c = static_cast<client_t *>(slot);
  int32_t next = ov3_server_work(c);
  c->next_state.store(next);
  uint8_t zero = 0;
  kzm_net_send(c->server->loopback_writer, &zero, 1);
  return 0;
}
