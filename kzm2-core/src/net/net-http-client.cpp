// HTTP/1.1 client: one connection per client, kept open between requests
// when the previous response can be skipped, with the response head and
// body read step by step from a buffered stream over the socket.
#include <cstdarg>
#include <cstring>

#include "kzm-heap.h"
#include "kzm-http.h"
#include "kzm-log.h"
#include "kzm-net.h"
#include "kzm-param.h"
#include "kzm-printf.h"
#include "kzm-std-number.h"
#include "kzm-std.h"
#include "kzm-time.h"
#include "net/net-http.h"
#include "net/net.h"

namespace {

const char kModule[] = "httpac";

constexpr uint32_t kDefaultTimeout = 60000;
constexpr uint32_t kDefaultBuffer = 8192;
constexpr uint32_t kReconnectMargin = 500;
constexpr int32_t kHeaderArea = 1024;
constexpr int32_t kStreamArea = 1056;
constexpr int32_t kHeadLine = 256;  // lines of at most 255 bytes
constexpr int32_t kChunkLine = 32;  // chunk-size lines of at most 31 bytes

enum : uint8_t { kModeMask = 3, kModeSsl = 4 };
enum : uint8_t {
  kPhaseNew = 0,
  kPhaseClosed = 1,
  kPhaseSent = 2,
  kPhaseChunkSize = 3,
  kPhaseBody = 4,
  kPhaseFailed = 5
};
enum : uint8_t { kCachedStatus = 1, kCachedLength = 2 };

const char *const kMethods[] = {"GET", "HEAD", "POST"};

}  // namespace

struct httpac_client {
  url_object *url;
  uint8_t mode;
  uint8_t phase;
  uint8_t cached;
  uint8_t chunked;
  uint8_t length_known;
  uint8_t verbose;
  uint8_t head_request;
  int32_t socket;
  std_istream *stream;
  uint64_t last_request;
  uint32_t timeout;
  uint32_t send_buffer;
  uint32_t recv_buffer;
  int32_t body_length;
  int32_t body_read;
  int32_t status_code;
  char status_text[4];
  int32_t keep_alive_timeout;
  int32_t keep_alive_max;
  uint32_t last_modified;
  // The request head while it is built and sent, then the response lines.
  std_strlist *lines;
  int32_t head_used;
  bool head_full;
  alignas(8) char header_area[kHeaderArea];
  alignas(8) char stream_area[kStreamArea];
};

namespace {

bool http10(const httpac_client *c) { return (c->mode & kModeMask) == HTTPAC_MODE_HTTP10; }
bool keep_alive(const httpac_client *c) {
  return (c->mode & kModeMask) == HTTPAC_MODE_KEEP_ALIVE;
}

// Empty, ready for response lines.
void reset_header_area(httpac_client *c) {
  c->lines = std_strlist_init(c->header_area, kHeaderArea);
  c->head_used = 0;
  c->head_full = false;
}

// The request head is plain text over the same area; the line list is
// made again once it is sent.
void start_head(httpac_client *c) {
  c->head_used = 0;
  c->head_full = false;
}

void set_socket_timeouts(int32_t fd, uint32_t ms) {
  uint64_t value = ms;
  kzm_net_setsockopt(fd, KZM_NET_SO_SNDTIMEO, &value, sizeof value);
  kzm_net_setsockopt(fd, KZM_NET_SO_RCVTIMEO, &value, sizeof value);
}

void set_socket_buffers(int32_t fd, uint32_t send, uint32_t recv) {
  kzm_net_setsockopt(fd, KZM_NET_SO_SNDBUF, &send, sizeof send);
  kzm_net_setsockopt(fd, KZM_NET_SO_RCVBUF, &recv, sizeof recv);
}

int32_t socket_reader(int32_t fd, void *buffer, int32_t size, std_istream *) {
  return kzm_net_recv(fd, buffer, (uint32_t)size);
}

// ---- Connection ----

void httpac_disconnect(httpac_client *c) {
  if (c->stream) {
    std_istream_close(c->stream);
    c->stream = nullptr;
    c->socket = 0;
    c->phase = kPhaseClosed;
  }
  c->last_request = 0;
}

void close_failed_socket(httpac_client *c, int32_t fd) {
  kzm_net_close(fd);
  httpac_disconnect(c);
}

bool is_ip4_literal(const char *host) {
  uint32_t address = 0;
  int32_t port = 0;
  return std_parse_ip4(&address, &port, host) == 1 && port < 0;
}

int32_t open_socket(httpac_client *c, int32_t *out) {
  bool ssl = (c->mode & kModeSsl) != 0;
  int32_t fd = kzm_net_socket(ssl ? KZM_NET_PROTOCOL_SSL : KZM_NET_PROTOCOL_TCP);
  if (fd <= 0) return HTTPAC_ERR_SOCKET;
  if (kzm_net_bind(fd, 0, 0) < 0) {
    close_failed_socket(c, fd);
    return HTTPAC_ERR_SOCKET;
  }
  // The certificate must name the host we asked for, not just its address.
  const char *host = nullptr;
  if (ssl && url_get(c->url, URL_GET_HOST, &host) && host && !is_ip4_literal(host) &&
      kzm_net_ssl_set_hostname(fd, host) < 0) {
    close_failed_socket(c, fd);
    return HTTPAC_ERR_SOCKET;
  }
  if (keep_alive(c)) {
    uint8_t on = 1;
    kzm_net_setsockopt(fd, KZM_NET_SO_KEEPALIVE, &on, 1);
  }
  set_socket_timeouts(fd, c->timeout);
  set_socket_buffers(fd, c->send_buffer, c->recv_buffer);
  *out = fd;
  return 0;
}

int32_t httpac_connect(httpac_client *c) {
  int32_t fd = 0;
  int32_t r = open_socket(c, &fd);
  if (r < 0) return r;
  uint32_t address = 0;
  uint16_t port = 0;
  url_get(c->url, URL_GET_ADDRESS, &address);
  if (!address) {
    close_failed_socket(c, fd);
    return HTTPAC_ERR_NO_ADDRESS;
  }
  url_get(c->url, URL_GET_PORT, &port);
  if (!port) {
    log_info(kModule, "bad port");
    close_failed_socket(c, fd);
    return HTTPAC_ERR_PORT;
  }
  if (kzm_net_connect(fd, address, port) < 0) {
    log_info(kModule, "connection fail %{ip4}:%u", address, (uint32_t)port);
    close_failed_socket(c, fd);
    return HTTPAC_ERR_CONNECT;
  }
  c->stream = std_istream_open(c->stream_area, kStreamArea, socket_reader, fd);
  if (!c->stream) {
    close_failed_socket(c, fd);
    return HTTPAC_ERR_SOCKET;
  }
  c->socket = fd;
  return 0;
}

// ---- Request head ----

// A line that does not fit is cut so that the area still ends with CR LF.
void httpac_put_line(httpac_client *c, const char *format, ...) {
  if (c->head_full) return;
  int32_t room = kHeaderArea - c->head_used;
  va_list ap;
  va_start(ap, format);
  int32_t n = std_vsnprintf(c->header_area + c->head_used, room, format, ap);
  va_end(ap);
  if (n < 0) n = 0;
  if (n + 2 >= room) {
    c->head_full = true;
    if (room < 2) return;
    n = room - 2;
  }
  std::memcpy(c->header_area + c->head_used + n, "\r\n", 2);
  c->head_used += n + 2;
}

bool caller_sets(const char *const *headers, const char *name) {
  int32_t n = std_strlen(name);
  for (; headers && *headers; ++headers)
    if (!std_strncasecmp(*headers, name, n) && !std::strncmp(*headers + n, ": ", 2)) return true;
  return false;
}

struct post_body {
  const void *data;
  int32_t length;
};

int32_t build_head(httpac_client *c, int32_t method, const char *path,
                   const char *const *headers, const post_body &body) {
  const char *version = http10(c) ? "1.0" : "1.1";
  httpac_put_line(c, "%s %s HTTP/%s", kMethods[method], path, version);
  if (!caller_sets(headers, "Host")) {
    const char *host = nullptr;
    url_get(c->url, URL_GET_HOST, &host);
    httpac_put_line(c, "Host: %s", host ? host : "");
  }
  if (!caller_sets(headers, "User-Agent"))
    httpac_put_line(c, "User-Agent: ORVAMO.Httpac/%s", version);
  if (method == HTTPAC_METHOD_POST) {
    if (!body.data || body.length < 0) return HTTPAC_ERR_INVAL;
    httpac_put_line(c, "Content-Length: %d", body.length);
  }
  for (; headers && *headers; ++headers) httpac_put_line(c, "%s", *headers);
  if (keep_alive(c))
    httpac_put_line(c, "Keep-Alive: %u", (c->timeout ? c->timeout : kDefaultTimeout) / 1000);
  httpac_put_line(c, "");
  return c->head_full ? HTTPAC_ERR_HEAD_TOO_LONG : 0;
}

// ---- Response head ----

int32_t fail(httpac_client *c, int32_t code) {
  httpac_disconnect(c);
  return code;
}

// The line without its line end, or a negative result for a line that was
// cut, short or unreadable.
int32_t read_line(httpac_client *c, char *line, int32_t size) {
  int32_t n = std_istream_gets(c->stream, line, size);
  if (n < 2 || line[n - 1] != '\n') return HTTPAC_ERR_MALFORMED;
  line[--n] = 0;
  if (n > 0 && line[n - 1] == '\r') line[--n] = 0;
  return n;
}

const char *find_value(const httpac_client *c, const char *name) {
  int32_t n = std_strlen(name);
  if (n > 0 && name[n - 1] == ':') --n;
  for (uint32_t i = 1; i < c->lines->count; ++i) {
    const char *line = c->lines->texts[i];
    if (!std_strncasecmp(line, name, n) && !std::strncmp(line + n, ": ", 2)) return line + n + 2;
  }
  return nullptr;
}

// A decimal length that fits an int32_t, or -1.
int32_t parse_length(const char *text, int base) {
  if (!std_isxdigit(text[0]) || (base == 10 && (text[0] < '0' || text[0] > '9'))) return -1;
  char *end = nullptr;
  uint64_t value = std_strtoul(text, &end, base);
  if (end - text > 16 || value > 0x7fffffffu) return -1;
  return (int32_t)value;
}

// Such responses end with their head whatever length they declare; reading
// a body would wait for bytes that never come.
bool has_no_body(const httpac_client *c) {
  if (c->head_request) return true;
  const char *line = c->lines->count ? c->lines->texts[0] : "";
  const char *code = std_strchr(line, ' ');
  return code && (!std::strncmp(code + 1, "204", 3) || !std::strncmp(code + 1, "304", 3));
}

int32_t finish_head(httpac_client *c) {
  c->body_length = c->body_read = 0;
  c->chunked = c->length_known = 0;
  if (const char *encoding = find_value(c, "Transfer-Encoding")) {
    if (c->verbose) log_info(kModule, "found %s : %.32s", "Transfer-Encoding", encoding);
    if (std_strncasecmp(encoding, "chunk", 5)) return fail(c, HTTPAC_ERR_MALFORMED);
    c->chunked = 1;
  } else if (const char *length = find_value(c, "Content-Length")) {
    c->body_length = parse_length(length, 10);
    if (c->body_length < 0) return fail(c, HTTPAC_ERR_MALFORMED);
    c->cached |= kCachedLength;
    c->length_known = 1;
    if (c->verbose) log_info(kModule, "found %s : %s", "Content-Length", length);
  }
  if (has_no_body(c)) {
    c->chunked = 0;
    c->body_length = 0;
    c->length_known = 1;
  }
  c->phase = c->chunked ? kPhaseChunkSize : kPhaseBody;
  return 0;
}

int32_t read_head(httpac_client *c) {
  char line[kHeadLine];
  for (;;) {
    int32_t n = read_line(c, line, sizeof line);
    if (n < 0) return fail(c, n);
    if (n == 0) return finish_head(c);
    if (c->verbose) log_info(kModule, "header: %s", line);
    if (std_strlist_add(c->lines, line) < 0) return fail(c, HTTPAC_ERR_MALFORMED);
  }
}

// ---- Header values ----

int32_t copy_out(char *buffer, int32_t size, const char *text, int32_t length) {
  int32_t n = length < size - 1 ? length : size - 1;
  std::memcpy(buffer, text, (size_t)n);
  buffer[n] = 0;
  return n;
}

int32_t copy_text(char *buffer, int32_t size, const char *text) {
  int32_t length = std_strlen(text);
  copy_out(buffer, size, text, length);
  return length;
}

int32_t status_word(const httpac_client *c, int32_t type, char *buffer, int32_t size) {
  if (c->lines->count < 1) return HTTPAC_ERR_NOT_FOUND;
  const char *line = c->lines->texts[0];
  const char *first = std_strchr(line, ' ');
  if (!first) return HTTPAC_ERR_NOT_FOUND;
  if (type == HTTPAC_STATUS_VERSION) return copy_out(buffer, size, line, (int32_t)(first - line));
  const char *second = std_strchr(first + 1, ' ');
  if (type == HTTPAC_STATUS_CODE) {
    int32_t length = second ? (int32_t)(second - first - 1) : std_strlen(first + 1);
    return copy_out(buffer, size, first + 1, length);
  }
  if (!second) return HTTPAC_ERR_NOT_FOUND;
  return copy_out(buffer, size, second + 1, std_strlen(second + 1));
}

// ---- Body ----

int32_t httpac_read_chunk_size(httpac_client *c) {
  char line[kChunkLine];
  int32_t n = std_istream_gets(c->stream, line, sizeof line);
  if (n < 3 || line[n - 1] != '\n') return fail(c, HTTPAC_ERR_MALFORMED);
  int32_t size = parse_length(line, 16);
  if (size < 0) return fail(c, HTTPAC_ERR_MALFORMED);
  return size;
}

// The line after a chunk's data must be exactly CR LF.
bool read_chunk_end(httpac_client *c) {
  char end[3];
  return std_istream_gets(c->stream, end, sizeof end) == 2 && !std::strcmp(end, "\r\n");
}

// 1 when a chunk follows, 0 at the last chunk, or a negative result.
int32_t next_chunk(httpac_client *c) {
  int32_t size = httpac_read_chunk_size(c);
  if (c->verbose) log_misc(kModule, "chunk=%d", size);
  if (size <= 0) return size;
  if (size > 0x7fffffff - c->body_length) return fail(c, HTTPAC_ERR_MALFORMED);
  c->body_length += size;
  c->cached |= kCachedLength;
  c->length_known = 1;
  c->phase = kPhaseBody;
  return 1;
}

int32_t read_body(httpac_client *c, char *buffer, int32_t size) {
  int32_t delivered = 0;
  for (;;) {
    if (c->phase == kPhaseChunkSize) {
      int32_t r = next_chunk(c);
      if (r <= 0) return r < 0 ? r : delivered;
    }
    if (c->phase != kPhaseBody) return delivered;
    int32_t want = size - delivered;
    if (c->length_known && c->body_length - c->body_read < want)
      want = c->body_length - c->body_read;
    if (want <= 0) return delivered;
    int32_t r = std_istream_read(c->stream, buffer + delivered, want);
    if (r < 0) return fail(c, HTTPAC_ERR_UNAVAILABLE);
    if (r == 0) return delivered;
    delivered += r;
    c->body_read += r;
    bool complete = c->length_known && c->body_read == c->body_length;
    if (!complete || !c->chunked) return delivered;
    if (!read_chunk_end(c)) return fail(c, HTTPAC_ERR_CHUNK_END);
    c->phase = kPhaseChunkSize;
  }
}

// ---- Skipping an unread response before the next request ----

// True when the connection can carry the next request.
bool skip_previous_response(httpac_client *c) {
  if (http10(c)) return false;
  if (c->phase == kPhaseSent) {
    char code[8];
    if (httpac_header(c, HTTPAC_STATUS_CODE, code, sizeof code) < 0) return false;
  }
  // A chunked body ends in a size-0 line or an error, and both close the
  // connection; a body without a length runs to the connection's end.
  if (c->chunked || !c->length_known) return false;
  int32_t left = c->body_length - c->body_read;
  return left <= 0 || std_istream_read(c->stream, nullptr, left) == left;
}

// True when a reconnect is needed, or a negative result.
int32_t prepare_connection(httpac_client *c) {
  if (c->last_request && kzm_time_get_msec() - c->last_request + kReconnectMargin >= c->timeout)
    return 1;
  switch (c->phase) {
    case kPhaseNew: {
      uint32_t address = 0;
      url_get(c->url, URL_GET_ADDRESS, &address);
      if (address) return 0;
      c->phase = kPhaseFailed;
      return HTTPAC_ERR_NO_ADDRESS;
    }
    case kPhaseClosed:
    case kPhaseFailed:
      return HTTPAC_ERR_INVAL;
    default:
      return skip_previous_response(c) ? 0 : 1;
  }
}

int32_t send_request(httpac_client *c, int32_t method, const post_body &body) {
  kzm_net_iovec iov[2] = {{c->header_area, (uint32_t)c->head_used, 0},
                          {const_cast<void *>(body.data), (uint32_t)body.length, 0}};
  int32_t count = method == HTTPAC_METHOD_POST && body.length > 0 ? 2 : 1;
  int32_t total = c->head_used + (count == 2 ? body.length : 0);
  int32_t sent = kzm_net_sendv(c->socket, iov, count);
  if (sent == total) {
    // The stream counts down what it may still deliver; a long-lived
    // connection must not run out of it.
    std_istream_set_limit(c->stream, 0x7fffffff);
    c->last_request = kzm_time_get_msec();
    c->phase = kPhaseSent;
    c->head_request = method == HTTPAC_METHOD_HEAD;
    return 0;
  }
  log_misc(kModule, "%s: kzm_net_sendv()=0x%08x.", "request", (uint32_t)sent);
  httpac_disconnect(c);
  return sent < 0 ? HTTPAC_ERR_SEND : HTTPAC_ERR_SHORT_SEND;
}

int32_t request(httpac_client *c, int32_t method, const char *path, const char *const *headers,
                const post_body &body) {
  int32_t reconnect = prepare_connection(c);
  if (reconnect < 0) return reconnect;
  start_head(c);
  int32_t r = build_head(c, method, path, headers, body);
  if (r < 0) return r;
  if (reconnect) httpac_disconnect(c);
  if (!c->stream) {
    r = httpac_connect(c);
    if (r < 0) return r;
  }
  return send_request(c, method, body);
}

uint8_t store_s32(void *target, uint32_t index, int32_t value, const param_key *) {
  static_cast<int32_t *>(target)[index] = value;
  return 1;
}

const param_key kKeepAliveKeys[] = {
    {"timeout", reinterpret_cast<param_handler>(store_s32), PARAM_TYPE_S32, 0},
    {"max", reinterpret_cast<param_handler>(store_s32), PARAM_TYPE_S32, 1},
    {nullptr, nullptr, 0, 0},
};

// The header's value in buffer, or -1 after the warning.
int32_t header_value_for_ctl(httpac_client *c, const char *name, char *buffer, int32_t size) {
  int32_t r = httpac_header(c, HTTPAC_HEADER_VALUE, buffer, size, name);
  if (r < 0) {
    log_warning(kModule, "not found %s, %d", name, r);
    return -1;
  }
  if (r >= size) {
    log_warning(kModule, "%s too long", name);
    return -1;
  }
  return 0;
}

// A sign in the status text must not make the code negative.
int32_t decimal_prefix(const char *text) {
  int32_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + (*text - '0');
  return value;
}

int32_t ctl_status(httpac_client *c, char *text) {
  if (!(c->cached & kCachedStatus)) {
    char code[4];
    int32_t r = httpac_header(c, HTTPAC_STATUS_CODE, code, sizeof code);
    if (r <= 0) {
      log_warning(kModule, "not found %s, %d", "status code(or timeout)", r);
      return -1;
    }
    std::memcpy(c->status_text, code, sizeof code);
    c->status_code = decimal_prefix(code);
    c->cached |= kCachedStatus;
  }
  if (text) std::memcpy(text, c->status_text, sizeof c->status_text);
  return c->status_code;
}

int32_t ctl_keep_alive(httpac_client *c, int32_t *timeout, int32_t *max) {
  char value[32];
  if (header_value_for_ctl(c, "Keep-Alive", value, sizeof value) < 0) return -1;
  int32_t parsed[2] = {0, 0};
  param_settings settings = {nullptr, sizeof value, ",", nullptr};
  const char *texts[] = {value};
  if (parse_param(kKeepAliveKeys, &settings, parsed, 1, texts) != 2) {
    log_warning(kModule, "bad header. '%s %s'", "Keep-Alive", value);
    return -1;
  }
  c->keep_alive_timeout = parsed[0];
  c->keep_alive_max = parsed[1];
  if (timeout) *timeout = parsed[0];
  if (max) *max = parsed[1];
  return 0;
}

int32_t ctl_last_modified(httpac_client *c, uint32_t *out) {
  char value[64];
  if (header_value_for_ctl(c, "Last-Modified", value, sizeof value) < 0) return -1;
  uint32_t t = 0;
  if (!std_parse_date(&t, value)) return -1;
  c->last_modified = t;
  if (out) *out = t;
  return 0;
}

int32_t ctl_content_length(const httpac_client *c, int32_t *length, int32_t *read) {
  if (!c->length_known) return -1;
  if (length) *length = c->body_length;
  if (read) *read = c->body_read;
  return 0;
}

void ctl_timeout(httpac_client *c, uint32_t ms) {
  c->timeout = ms;
  if (c->socket) set_socket_timeouts(c->socket, ms);
}

void ctl_buffer_size(httpac_client *c, uint32_t send, uint32_t recv) {
  c->send_buffer = send ? send : kDefaultBuffer;
  c->recv_buffer = recv ? recv : kDefaultBuffer;
  if (c->socket) set_socket_buffers(c->socket, c->send_buffer, c->recv_buffer);
}

int32_t run_ctl(httpac_client *c, int32_t command, va_list ap) {
  switch (command) {
    case HTTPAC_CTL_TIMEOUT:
      ctl_timeout(c, va_arg(ap, uint32_t));
      return 0;
    case HTTPAC_CTL_CONTENT_LENGTH: {
      int32_t *length = va_arg(ap, int32_t *);
      return ctl_content_length(c, length, va_arg(ap, int32_t *));
    }
    case HTTPAC_CTL_STATUS:
      return ctl_status(c, va_arg(ap, char *));
    case HTTPAC_CTL_KEEP_ALIVE: {
      int32_t *timeout = va_arg(ap, int32_t *);
      return ctl_keep_alive(c, timeout, va_arg(ap, int32_t *));
    }
    case HTTPAC_CTL_VERBOSE:
      c->verbose = va_arg(ap, int) != 0;
      return 0;
    case HTTPAC_CTL_BUFFER_SIZE: {
      uint32_t send = va_arg(ap, uint32_t);
      ctl_buffer_size(c, send, va_arg(ap, uint32_t));
      return 0;
    }
    case HTTPAC_CTL_LAST_MODIFIED:
      return ctl_last_modified(c, va_arg(ap, uint32_t *));
    default:
      log_warning(kModule, "invalid command %x", (uint32_t)command);
      return -1;
  }
}

}  // namespace

extern "C" {

httpac_client *httpac_create(url_object *url, uint8_t mode) {
  url_object *held = nullptr;
  if (!url || !url_get(url, URL_GET_REFER, &held)) return nullptr;
  auto *c = static_cast<httpac_client *>(kzm_heap_alloc(nullptr, sizeof(httpac_client), 8));
  if (!c) {
    url_release(held);
    return nullptr;
  }
  std::memset(c, 0, sizeof *c);
  reset_header_area(c);
  if (!c->lines) {
    kzm_heap_free(c);
    url_release(held);
    return nullptr;
  }
  uint32_t scheme = 0;
  url_get(held, URL_GET_SCHEME, &scheme);
  // Only the scheme decides on TLS: a stray mode bit must not turn it on.
  c->mode = (uint8_t)((mode & kModeMask) | (scheme == URL_SCHEME_HTTPS ? kModeSsl : 0));
  c->phase = kPhaseNew;
  c->timeout = kDefaultTimeout;
  c->send_buffer = c->recv_buffer = kDefaultBuffer;
  c->url = held;
  return c;
}

httpac_client *httpac_create_url(const char *text, uint8_t mode) {
  url_object *url = url_parse(text, URL_RESOLVE | URL_ACCEPT_HTTP | URL_ACCEPT_HTTPS);
  if (!url) return nullptr;
  httpac_client *c = httpac_create(url, mode);
  url_release(url);
  return c;
}

void httpac_destroy(httpac_client *c) {
  if (!c) return;
  url_release(c->url);
  if (c->stream) std_istream_close(c->stream);
  kzm_heap_free(c);
}

int32_t httpac_request(httpac_client *c, int32_t method, const char *path,
                       const char *const *headers, ...) {
  if (!c) return HTTPAC_ERR_INVAL;
  if (!path) url_get(c->url, URL_GET_PATH, &path);
  if (c->verbose)
    log_misc(kModule, "request path='%s', method=%d : phase=%d", path ? path : "", method,
             c->phase);
  if (!path || method < HTTPAC_METHOD_GET || method > HTTPAC_METHOD_POST) return HTTPAC_ERR_INVAL;
  post_body body = {nullptr, 0};
  if (method == HTTPAC_METHOD_POST) {
    va_list ap;
    va_start(ap, headers);
    body.data = va_arg(ap, const void *);
    body.length = va_arg(ap, int32_t);
    va_end(ap);
  }
  int32_t r = request(c, method, path, headers, body);
  c->cached = 0;
  reset_header_area(c);
  return r;
}

int32_t httpac_header(httpac_client *c, int32_t type, char *buffer, int32_t size, ...) {
  if (!c || type < HTTPAC_HEADER_LINE || type > HTTPAC_STATUS_REASON || !buffer || size <= 0)
    return HTTPAC_ERR_INVAL;
  if (c->verbose) log_misc(kModule, "get type=%d, len=%d : phase=%d", type, size, c->phase);
  if (c->phase == kPhaseFailed) return HTTPAC_ERR_INVAL;
  if (c->phase == kPhaseSent) {
    int32_t r = read_head(c);
    if (r < 0) return r;
  }
  va_list ap;
  va_start(ap, size);
  int32_t result = HTTPAC_ERR_NOT_FOUND;
  if (type == HTTPAC_HEADER_LINE) {
    int32_t index = va_arg(ap, int32_t);
    if (index >= 0 && (uint32_t)index < c->lines->count)
      result = copy_text(buffer, size, c->lines->texts[index]);
  } else if (type == HTTPAC_HEADER_VALUE) {
    const char *name = va_arg(ap, const char *);
    const char *value = name ? find_value(c, name) : nullptr;
    if (value) result = copy_text(buffer, size, value);
  } else if (type == HTTPAC_BODY) {
    bool open = c->phase == kPhaseChunkSize || c->phase == kPhaseBody;
    result = open ? read_body(c, buffer, size) : 0;
  } else {
    result = status_word(c, type, buffer, size);
  }
  va_end(ap);
  return result;
}

int32_t httpac_ctl(httpac_client *c, int32_t command, ...) {
  if (!c) return HTTPAC_ERR_INVAL;
  va_list ap;
  va_start(ap, command);
  int32_t r = run_ctl(c, command, ap);
  va_end(ap);
  return r;
}

}  // extern "C"

httpac_client *httpac_create_on_stream(url_object *url, uint8_t mode, std_istream_read_func read,
                                       int32_t handle) {
  httpac_client *c = httpac_create(url, mode);
  if (!c) return nullptr;
  c->stream = std_istream_open(c->stream_area, kStreamArea, read, handle);
  if (!c->stream) {
    httpac_destroy(c);
    return nullptr;
  }
  c->phase = kPhaseSent;
  return c;
}
