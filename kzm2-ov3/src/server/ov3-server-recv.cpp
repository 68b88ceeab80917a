// Receiving one request: header lines into the work half, each matched
// against the known header names, then the body.
#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "ov3-core.h"
#include "server.h"

namespace {

constexpr const char *kModule = kServerModule;

// Copies value into a field of size bytes; false (after the warning) when
// it does not fit.
bool copy_value(char *field, size_t size, const char *value, const char *too_long) {
  if (std::strlen(value) >= size) return log_warning(kModule, "%s", too_long), false;
  std::memcpy(field, value, std::strlen(value) + 1);
  return true;
}

bool on_get(client_t *c, const char *value) {
  c->content_length = 0;
  const char *query = std::strchr(value, '?');
  if (query && std::strstr(query, "__method=__getmeta")) c->getmeta = 1;
  return true;
}

// Only a plain decimal length is taken: a negative or malformed one would
// drive the body reader with a bad length.
bool on_content_length(client_t *c, const char *value) {
  char *end = nullptr;
  long length = std::strtol(value, &end, 10);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (end == value || *end || *value == '-' || *value == '+')
    return log_warning(kModule, "bad content length."), false;
  if (length > c->buf->capacity) return log_warning(kModule, "content too long."), false;
  c->content_length = (int32_t)length;
  return true;
}

bool on_x_info(client_t *c, const char *value) {
  c->short_info_name = 1;
  return copy_value(c->info, sizeof c->info, value, "x-info too long.");
}

bool on_x_orvamo_info(client_t *c, const char *value) {
  c->short_info_name = 0;
  return copy_value(c->info, sizeof c->info, value, "x-orvamo-info too long.");
}

bool on_x_compress(client_t *c, const char *value) {
  return copy_value(c->compress, sizeof c->compress, value, "header too long.");
}

bool on_user_agent(client_t *c, const char *value) {
  if (!copy_value(c->user_agent, sizeof c->user_agent, value, "user-agent too long.")) return false;
  if (std::strncmp(value, "ORVAMO.", 7)) return log_warning(kModule, "bad user-agent."), false;
  return true;
}

bool on_x_rpcmeta(client_t *c, const char *value) {
  return copy_value(c->rpcmeta, sizeof c->rpcmeta, value, "header too long.");
}

bool on_x_meta(client_t *c, const char *value) {
  return copy_value(c->meta, sizeof c->meta, value, "header too long.");
}

struct header_rule {
  const char *name;
  bool (*handle)(client_t *c, const char *value);
};

const header_rule kHeaders[] = {
    {"GET ", on_get},          {"Content-Length:", on_content_length}, {"X-Info:", on_x_info},
    {"X-Orvamo-Info:", on_x_orvamo_info}, {"X-Compress:", on_x_compress}, {"User-Agent:", on_user_agent},
    {"X-RPCMeta:", on_x_rpcmeta}, {"X-Meta:", on_x_meta}};

// false when a handler refused the line.
bool take_line(client_t *c, const char *line) {
  for (const header_rule &rule : kHeaders) {
    size_t n = std::strlen(rule.name);
    if (strncasecmp(line, rule.name, n)) continue;
    const char *value = line + n;
    while (*value == ' ' || *value == '\t') ++value;
    return rule.handle(c, value);
  }
  return true;
}

// The header lines that have arrived; -1 once the empty line ended them.
int32_t read_header(client_t *c) {
  wtrp_buf *buf = c->buf;
  for (;;) {
    char *line = reinterpret_cast<char *>(wtrp_buf_work(buf)) + c->position;
    int32_t room = buf->capacity - c->position;
    int32_t rc = std_istream_gets(c->stream, line, room);
    if (rc == kServerWouldBlock) return CS_RECV;
    if (rc < 0) return log_warning(kModule, "std_istream_gets() failed.%08x.", (unsigned)rc), CS_STEP;
    if (rc == 0) return log_warning(kModule, "end of header not found."), CS_STEP;
    c->position += rc;
    line = reinterpret_cast<char *>(wtrp_buf_work(buf));
    if (line[c->position - 1] != '\n') {
      // A NUL ends the read early: such a line is no header line.
      if (std::memchr(line, 0, (size_t)c->position)) return log_warning(kModule, "bad header."), CS_400;
      if (buf->capacity - c->position > 1) return CS_RECV;
      return log_warning(kModule, "too long header."), CS_400;
    }
    line[--c->position] = 0;
    if (c->position && line[c->position - 1] == '\r') line[--c->position] = 0;
    bool empty = c->position == 0;
    c->position = 0;
    if (empty) return c->header_done = 1, -1;
    if (!take_line(c, line)) return CS_500;
  }
}

int32_t read_body(client_t *c) {
  wtrp_buf *buf = c->buf;
  for (;;) {
    if (c->content_length >= 0 && c->position >= c->content_length) break;
    int32_t want = (c->content_length >= 0 ? c->content_length : buf->capacity) - c->position;
    if (want <= 0) return log_warning(kModule, "read buffer overflow."), CS_400;
    int32_t rc = std_istream_read(c->stream, wtrp_buf_work(buf) + c->position, want);
    if (rc == kServerWouldBlock) return CS_RECV;
    if (rc < 0) return log_warning(kModule, "std_istream_read() failed.%08x.", (unsigned)rc), CS_STEP;
    if (rc == 0 && c->content_length >= 0)
      return log_warning(kModule, "short data.%d<%d.", (int)c->position, (int)c->content_length), CS_400;
    if (rc == 0) break;
    c->position += rc;
  }
  buf->work_length = c->position;
  c->position = 0;
  wtrp_buf_swap(buf);
  wtrp_lap_mark(c->lap, "recv");
  return c->getmeta ? CS_GETMETA : CS_WORK;
}

}  // namespace

int32_t server_recv(client_t *c) {
  uint64_t now = ov3_now_ms();
  if (now - c->recv_start >= c->server->settings.recv_timeout) return log_warning(kModule, "recv timeout"), CS_STEP;
  if (c->poll && c->poll->error) return log_warning(kModule, "socket error: %08x.", (unsigned)c->poll->error), CS_STEP;
  if (!c->poll || !(c->poll->revents & KZM_NET_POLL_IN)) return CS_RECV;
  c->recv_start = now;
  if (!c->header_done) {
    int32_t next = read_header(c);
    if (next >= 0) return next;
  }
  return read_body(c);
}
