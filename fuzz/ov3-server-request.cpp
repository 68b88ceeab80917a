// One request's bytes into a slot of the local RPC server: header lines,
// body, meta headers, cipher, LZ77, the request document and the message
// module's handler, up to the answer. The slot reads from the input instead
// of a socket and the worker's part runs inline.
#include <cstring>
#include <string>

#include "ov3-core.h"
#include "ov3-fuzz-boot.h"
#include "server.h"
#include "wtrp.h"

namespace {

struct input {
  const uint8_t *data;
  size_t size, at;
} g_input;

int32_t read_input(int32_t, void *buffer, int32_t size, std_istream *) {
  size_t n = std::min(g_input.size - g_input.at, (size_t)size);
  std::memcpy(buffer, g_input.data + g_input.at, n);
  g_input.at += n;
  return (int32_t)n;
}

int16_t echo(property_node request, property_node answer) {
  char name[64] = "";
  if (property_node search = property_search(nullptr, request, "a/name"))
    property_node_read(search, PROP_TYPE_STR, name, sizeof name);
  property_node_create(nullptr, answer, PROP_TYPE_STR, "reply", name);
  return 0;
}

const wtrp_message_methods kEcho[] = {{"hello", nullptr, nullptr, nullptr, echo, 0, 0, 1},
                                      {"secret", nullptr, nullptr, nullptr, echo, 1, 1, 1},
                                      {"none", nullptr, nullptr, nullptr, nullptr, 0, 0, 1},
                                      {nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0}};

ov3_server *build() {
  wtrp_crypt_reset();
  wtrp_message_module_boot();
  check(wtrp_message_module_add("echo", kEcho, "-") == 0);
  server_settings s{};
  s.max_socks = 1;
  s.bufsiz = 4096;
  s.send_timeout = s.recv_timeout = s.data_timeout = 30000;
  std::strcpy(s.filter, "*:{J,K}:*:*:*");
  s.nr_worker = s.max_thread_per_client = s.max_client = 1;
  s.max_data_size = 1024;
  s.nr_data = 2;
  s.meta_nr_item = 4;
  s.meta_max_bytes = 16384;
  return ov3_server_build(&s);
}

bool answered_http(client_t *c) {
  return c->buf->data_length >= 9 && !std::memcmp(wtrp_buf_data(c->buf), "HTTP/1.0 ", 9);
}

}  // namespace

ov3_server *g_server = nullptr;
// The server block lies in the platform heap, which the leak checker does
// not look into: its metadata cache is held from here as well.
wtrp_meta_cache *g_meta = nullptr;

// The server lives for the whole run: built before the inputs are counted.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  ov3_fuzz_boot();
  g_server = build();
  check(g_server != nullptr);
  g_meta = g_server->meta;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ov3_server *server = g_server;
  g_input = {data, size, 0};
  client_t *c = &server->slots[0];
  c->stream = std_istream_open(c->stream_memory, 1024, read_input, 0);
  c->content_length = -1;
  c->compression = -1;
  wtrp_lap_start(c->lap);
  kzm_net_pollfd readable = {0, KZM_NET_POLL_IN, KZM_NET_POLL_IN, 0};
  int32_t state = CS_RECV_INIT;
  // The reader never blocks: a state repeated a few times has seen the end.
  for (int repeats = 0; state != CS_FREE && state != CS_SEND_INIT && repeats < 4;) {
    c->poll = &readable;
    int32_t next = state == CS_WORK ? ov3_server_work(c) : server_run_state(c, state);
    repeats = next == state ? repeats + 1 : 0;
    c->state = state = next;
  }
  if (state == CS_SEND_INIT) check(answered_http(c));
  if (state != CS_FREE) server_free_slot(c);
  return 0;
}
