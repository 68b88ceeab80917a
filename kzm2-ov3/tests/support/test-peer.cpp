// The scripted RPC peer; see test-peer.h.
#include "test-peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "kzm-base64.h"
#include "kzm-cipher.h"
#include "kzm-cstream.h"
#include "kzm-mdigest.h"
#include "kzm-memfs.h"
#include "kzm-property.h"
#include "kzm-thread.h"

namespace ov3test {

const uint8_t kCipherConstant[26] = {0x5a, 0x3c, 0x91, 0x0e, 0x77, 0xd4, 0x28, 0xb6, 0x4f,
                                     0xe2, 0x13, 0x8a, 0x60, 0xc9, 0x35, 0xfb, 0x02, 0x9d,
                                     0x46, 0xae, 0x71, 0x1b, 0xe8, 0x57, 0xcd, 0x34};

namespace {

constexpr uint32_t kDocFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;
constexpr size_t kDocMemory = 1 << 20;

// A document's working memory or a text written from one, left unfilled:
// zeroing a mebibyte or two for every request made up most of a request's
// time under ThreadSanitizer, which tracks every byte written.
struct DocMemory {
  std::unique_ptr<uint8_t[]> bytes{new uint8_t[kDocMemory]};
  uint8_t *data() { return bytes.get(); }
};

std::string lower(std::string s) {
  for (char &c : s) c = (char)std::tolower((unsigned char)c);
  return s;
}

struct part_writer {
  std::vector<uint8_t> bytes;
  static int32_t write(uint32_t, const void *data, uint32_t size, void *stream);
};

thread_local part_writer *t_writer = nullptr;

int32_t part_writer::write(uint32_t, const void *data, uint32_t size, void *) {
  auto *p = static_cast<const uint8_t *>(data);
  t_writer->bytes.insert(t_writer->bytes.end(), p, p + size);
  return (int32_t)size;
}

std::vector<uint8_t> write_part(property doc, bool meta) {
  part_writer writer;
  t_writer = &writer;
  if (meta)
    property_part_write_meta(doc, nullptr, part_writer::write, 0);
  else
    property_part_write_data(doc, nullptr, part_writer::write, 0, nullptr, 0);
  t_writer = nullptr;
  return writer.bytes;
}

bool read_part(property doc, const std::vector<uint8_t> &bytes, bool meta) {
  int32_t file = kzm_memfs_open(const_cast<uint8_t *>(bytes.data()), (int32_t)bytes.size());
  if (file <= 0) return false;
  int32_t rc = meta ? property_read_meta(doc, nullptr, kzm_memfs_read, (uint32_t)file)
                    : property_read_data(doc, nullptr, kzm_memfs_read, (uint32_t)file);
  kzm_memfs_close((uint32_t)file);
  return rc >= 0;
}

std::string meta_key(const std::vector<uint8_t> &meta) {
  uint8_t digest[16];
  mdigest_calc(MDIGEST_MD5, meta.data(), (uint32_t)meta.size(), digest, 16);
  uint8_t size[3] = {(uint8_t)meta.size(), (uint8_t)(meta.size() >> 8), (uint8_t)(meta.size() >> 16)};
  char a[32], b[8];
  base64_encode(a, sizeof a, digest, 16);
  base64_encode(b, sizeof b, size, 3);
  return std::string(a) + b;
}

std::string first_word(const std::string &text) { return text.substr(0, text.find(' ')); }

uint32_t last_number(const std::string &text) {
  size_t at = text.rfind(' ');
  return at == std::string::npos ? 0 : (uint32_t)std::strtoul(text.c_str() + at + 1, nullptr, 10);
}

// Reads one request head and body; false at the end of the connection.
struct reader {
  int fd;
  const std::atomic<bool> *stop;
  std::string buffer;

  bool fill() {
    char chunk[4096];
    for (;;) {
      if (*stop) return false;
      ssize_t n = recv(fd, chunk, sizeof chunk, 0);
      if (n > 0) return buffer.append(chunk, (size_t)n), true;
      if (n == 0) return false;
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    }
  }

  bool read(PeerRequest *r) {
    size_t end;
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos)
      if (!fill()) return false;
    std::string head = buffer.substr(0, end);
    buffer.erase(0, end + 4);
    size_t line_end = head.find("\r\n");
    std::string first = head.substr(0, line_end);
    size_t a = first.find(' '), b = first.rfind(' ');
    r->method = first.substr(0, a);
    r->target = first.substr(a + 1, b - a - 1);
    r->version = first.substr(b + 1);
    while (line_end != std::string::npos) {
      size_t start = line_end + 2;
      line_end = head.find("\r\n", start);
      std::string line = head.substr(start, line_end == std::string::npos ? std::string::npos : line_end - start);
      size_t colon = line.find(": ");
      if (colon != std::string::npos) r->headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
    }
    size_t length = (size_t)std::strtoul(r->Header("Content-Length").c_str(), nullptr, 10);
    while (buffer.size() < length)
      if (!fill()) return false;
    r->body.assign(buffer.begin(), buffer.begin() + (long)length);
    buffer.erase(0, length);
    return true;
  }
};

void send_all(int fd, const std::string &data) {
  size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += (size_t)n;
  }
}

struct worker_arg {
  TestPeer *peer;
  int fd;
  int connection;
};

intptr_t worker_entry(void *arg) {
  auto *w = static_cast<worker_arg *>(arg);
  w->peer->Serve(w->fd, w->connection);
  delete w;
  return 0;
}

intptr_t accept_entry(void *arg) {
  static_cast<TestPeer *>(arg)->AcceptLoop();
  return 0;
}

std::string call_from_path(const std::string &target) {
  std::string path = target.substr(0, target.find('?'));
  size_t last = path.rfind('/');
  size_t before = last == std::string::npos || last == 0 ? std::string::npos : path.rfind('/', last - 1);
  if (before == std::string::npos) return "";
  return path.substr(before + 1, last - before - 1) + "." + path.substr(last + 1);
}

std::string call_from_document(const std::string &xml) {
  DocMemory memory;
  property doc = property_mem_read(xml.data(), (uint32_t)xml.size(), kDocFlags, memory.data(), kDocMemory);
  if (!doc) return "";
  std::string call;
  property_node root = property_search(doc, nullptr, "/call");
  property_node module = root ? property_node_traversal(root, PROP_TRAVERSE_CHILD) : nullptr;
  char name[64] = "", method[64] = "";
  if (module && property_node_name(module, name, sizeof name) >= 0 &&
      property_node_refer(nullptr, module, "method@", PROP_TYPE_ATTR, method, sizeof method) >= 0)
    call = std::string(name) + "." + method;
  property_destroy(doc);
  return call;
}

}  // namespace

std::string PeerRequest::Header(const std::string &name) const {
  for (const auto &h : headers)
    if (lower(h.first) == lower(name)) return h.second;
  return "";
}

bool PeerRequest::HasHeader(const std::string &name) const {
  for (const auto &h : headers)
    if (lower(h.first) == lower(name)) return true;
  return false;
}

std::vector<uint8_t> MessageKeyBlock(const std::string &id) {
  std::vector<uint8_t> block;
  for (size_t i : {0, 2, 4, 6, 9, 11}) block.push_back((uint8_t)std::stoul(id.substr(i, 2), nullptr, 16));
  block.insert(block.end(), kCipherConstant, kCipherConstant + 26);
  return block;
}

std::vector<uint8_t> Cipher(const std::vector<uint8_t> &bytes, const std::string &id) {
  std::vector<uint8_t> block = MessageKeyBlock(id);
  uint8_t key[16];
  mdigest_calc(MDIGEST_MD5, block.data(), (uint32_t)block.size(), key, 16);
  arc4_state state;
  arc4_init(&state, key, 16);
  std::vector<uint8_t> out(bytes.size());
  if (!bytes.empty()) arc4_crypt(&state, out.data(), bytes.data(), (int32_t)bytes.size());
  return out;
}

std::vector<uint8_t> Lz77(const std::vector<uint8_t> &bytes, bool deflate) {
  cstream *s = cstream_create(deflate ? CSTREAM_KIND_LZ77_DEFLATE : CSTREAM_KIND_LZ77_INFLATE);
  std::vector<uint8_t> out(bytes.size() * 9 + 1024);
  s->in = bytes.data();
  s->in_left = bytes.empty() ? -1 : (int32_t)bytes.size();
  s->out = out.data();
  s->out_left = (int32_t)out.size();
  if (!cstream_operate(s)) {
    s->in = nullptr;
    s->in_left = -1;
    cstream_operate(s);
  }
  out.resize(out.size() - (size_t)s->out_left);
  cstream_finish(s);
  cstream_destroy(s);
  return out;
}

std::vector<uint8_t> DocumentBytes(const std::string &xml, bool binary) {
  DocMemory memory, out;
  property doc = property_mem_read(xml.data(), (uint32_t)xml.size(), kDocFlags, memory.data(), kDocMemory);
  if (!doc) return {};
  property_set_flag(doc, binary ? PROP_FLAG_BINARY : 0, binary ? 0 : PROP_FLAG_BINARY | PROP_FLAG_JSON);
  int32_t n = property_mem_write(doc, out.data(), (uint32_t)kDocMemory);
  property_destroy(doc);
  return std::vector<uint8_t>(out.data(), out.data() + (n > 0 ? n : 0));
}

std::string DocumentText(const std::vector<uint8_t> &bytes) {
  if (bytes.empty()) return "";
  DocMemory memory, out;
  property doc = property_mem_read(bytes.data(), (uint32_t)bytes.size(), kDocFlags, memory.data(), kDocMemory);
  if (!doc) return "";
  property_set_flag(doc, 0, PROP_FLAG_BINARY | PROP_FLAG_JSON);
  int32_t n = property_mem_write(doc, out.data(), (uint32_t)kDocMemory);
  property_destroy(doc);
  return n > 0 ? std::string(out.data(), out.data() + n) : "";
}

TestPeer::TestPeer() {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  int on = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address);
  listen(listener_, 64);
  socklen_t length = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = kzm_thread_create(accept_entry, this, 65536, KZM_THREAD_PRIORITY_NORMAL);
}

TestPeer::~TestPeer() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stop_ = true;
    released_.notify_all();
  }
  if (thread_ > 0) {
    kzm_thread_join(thread_, nullptr);
    kzm_thread_destroy(thread_);
  }
  std::vector<int32_t> workers;
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (int fd : sockets_) shutdown(fd, SHUT_RDWR);
    workers = workers_;
  }
  for (int32_t w : workers) {
    kzm_thread_join(w, nullptr);
    kzm_thread_destroy(w);
  }
  close(listener_);
}

std::string TestPeer::Url(const std::string &path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestPeer::Script(const std::string &call, const PeerReply &reply) {
  std::lock_guard<std::mutex> guard(lock_);
  replies_[call] = reply;
}

void TestPeer::ScriptDefault(const PeerReply &reply) {
  std::lock_guard<std::mutex> guard(lock_);
  default_reply_ = reply;
}

std::vector<PeerRequest> TestPeer::Requests() {
  std::lock_guard<std::mutex> guard(lock_);
  return requests_;
}

int TestPeer::Connections() {
  std::lock_guard<std::mutex> guard(lock_);
  return connections_;
}

bool TestPeer::WaitRequests(size_t n) {
  for (int i = 0; i < 6000; ++i) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (requests_.size() >= n) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

void TestPeer::Hold(bool held) {
  std::lock_guard<std::mutex> guard(lock_);
  held_ = held;
  released_.notify_all();
}

PeerReply TestPeer::ReplyFor(const std::string &call, bool consume_reset) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = replies_.find(call);
  PeerReply reply = it == replies_.end() ? default_reply_ : it->second;
  if (reply.reset_before_answer && reply.resets > 0) {
    int &done = resets_done_[call];
    if (done >= reply.resets) reply.reset_before_answer = false;
    else if (consume_reset) ++done;
  }
  return reply;
}

void TestPeer::Record(const PeerRequest &request) {
  std::lock_guard<std::mutex> guard(lock_);
  requests_.push_back(request);
}

void TestPeer::AcceptLoop() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) continue;
    timeval tv{0, 100000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::lock_guard<std::mutex> guard(lock_);
    int connection = ++connections_;
    sockets_.push_back(fd);
    int32_t w = kzm_thread_create(worker_entry, new worker_arg{this, fd, connection}, 65536,
                                  KZM_THREAD_PRIORITY_NORMAL);
    if (w > 0) workers_.push_back(w);
  }
}

void TestPeer::Serve(int fd, int connection) {
  reader in{fd, &stop_, {}};
  for (;;) {
    PeerRequest request;
    request.connection = connection;
    if (!in.read(&request)) break;
    bool keep = Answer(fd, &request);
    if (!request.answered) Record(request);
    if (!keep) break;
  }
  shutdown(fd, SHUT_RDWR);
}

// Answers one request; false when the connection ends with it.
bool TestPeer::Answer(int fd, PeerRequest *r) {
  bool keep = r->version == "HTTP/1.1" && lower(r->Header("Connection")) != "close";
  std::string info_name = r->HasHeader("X-Info") ? "X-Info" : "X-Orvamo-Info";
  std::string info = r->Header(info_name);
  int level = info.empty() ? 0 : std::atoi(info.c_str());
  std::string id = info.find('-') == std::string::npos ? "" : info.substr(info.find('-') + 1);
  std::vector<uint8_t> body = r->body;
  if (level && !body.empty() && id.size() >= 13) body = Cipher(body, id);
  if (lower(r->Header("X-Compress")) == "lz77") body = Lz77(body, false);
  std::string meta_header = r->HasHeader("X-Meta") ? r->Header("X-Meta") : r->Header("X-RPCMeta");
  bool split = !meta_header.empty() && r->method == "POST";
  std::string response_head;
  auto respond = [&](int status, const std::string &headers, const std::vector<uint8_t> &payload) {
    char line[64];
    std::snprintf(line, sizeof line, "HTTP/1.1 %d %s\r\n", status, status == 200 ? "OK" : "Status");
    std::string out = line + headers + "Content-Length: " + std::to_string(payload.size()) + "\r\n";
    if (!keep) out += "Connection: close\r\n";
    out += "\r\n";
    out.append(payload.begin(), payload.end());
    // Logged before the answer leaves: a test that has its answer sees it.
    r->answered = true;
    Record(*r);
    send_all(fd, out);
  };
  if (r->target.find("__method=__getmeta") != std::string::npos) {
    std::string key = r->target.substr(r->target.find("metakey=") + 8);
    r->call = "__getmeta";
    std::vector<uint8_t> meta;
    bool found;
    {
      std::lock_guard<std::mutex> guard(lock_);
      auto it = metas_.find(key);
      found = it != metas_.end();
      if (found) meta = it->second;
    }
    respond(found ? 200 : 404, "", meta);
    return keep;
  }
  if (split) {
    std::string key = first_word(meta_header);
    uint32_t sequence = last_number(meta_header);
    std::vector<uint8_t> meta, data;
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (r->HasHeader("X-Meta")) {
        metas_[key] = body;
        data = pending_data_[sequence];
      } else {
        data = body;
        pending_data_[sequence] = body;
      }
      auto it = metas_.find(key);
      if (it != metas_.end()) meta = it->second;
    }
    if (meta.empty()) {
      r->call = "(meta unknown)";
      respond(204, "", {});
      return keep;
    }
    DocMemory memory;
    property doc = property_create(kDocFlags | PROP_FLAG_BINARY, memory.data(), kDocMemory);
    if (read_part(doc, meta, true) && read_part(doc, data, false)) {
      DocMemory text;
      property_set_flag(doc, 0, PROP_FLAG_BINARY);
      int32_t n = property_mem_write(doc, text.data(), (uint32_t)kDocMemory);
      if (n > 0) r->document.assign(text.data(), text.data() + n);
    }
    property_destroy(doc);
  } else if (!body.empty()) {
    r->document = DocumentText(body);
  }
  r->call = r->method == "GET" ? call_from_path(r->target) : call_from_document(r->document);
  PeerReply reply = ReplyFor(r->call, true);
  {
    std::unique_lock<std::mutex> guard(lock_);
    released_.wait(guard, [this] { return !held_ || stop_; });
  }
  if (reply.delay_ms) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delay_ms));
  if (reply.reset_before_answer) return false;
  if (reply.http_status != 200) {
    respond(reply.http_status, "", {});
    return keep;
  }
  std::string headers;
  std::vector<uint8_t> payload;
  if (!reply.raw_body.empty()) {
    payload.assign(reply.raw_body.begin(), reply.raw_body.end());
  } else {
    std::string module = r->call.substr(0, r->call.find('.'));
    std::string xml = reply.document.empty() ? "<response><" + module + " status=\"0\"/></response>" : reply.document;
    if (split) {
      DocMemory memory;
      std::vector<uint8_t> bytes = DocumentBytes(xml, true);
      property doc = property_mem_read(bytes.data(), (uint32_t)bytes.size(), kDocFlags, memory.data(), kDocMemory);
      property_set_flag(doc, PROP_FLAG_BINARY, 0);
      std::vector<uint8_t> meta = write_part(doc, true);
      payload = write_part(doc, false);
      property_destroy(doc);
      std::string key = meta_key(meta);
      {
        std::lock_guard<std::mutex> guard(lock_);
        metas_[key] = meta;
      }
      headers += "X-RPCMeta: " + key + " peer:0 0 0\r\n";
    } else {
      payload = DocumentBytes(xml, false);
    }
  }
  if (!reply.compress_override.empty()) {
    headers += "X-Compress: " + reply.compress_override + "\r\n";
  } else if (reply.compress) {
    std::vector<uint8_t> packed = Lz77(payload, true);
    bool smaller = packed.size() < payload.size();
    if (smaller) payload = packed;
    headers += std::string("X-Compress: ") + (smaller ? "lz77" : "none") + "\r\n";
  } else {
    headers += "X-Compress: none\r\n";
  }
  int answer_level = reply.cipher_level < 0 ? level : reply.cipher_level;
  if (!reply.info_override.empty()) {
    headers += info_name + ": " + reply.info_override + "\r\n";
  } else if (answer_level && !reply.omit_info) {
    char answer_id[16];
    std::snprintf(answer_id, sizeof answer_id, "%08x-%04x", (unsigned)time(nullptr), (unsigned)(rand() & 0xffff));
    payload = Cipher(payload, answer_id);
    headers += info_name + ": " + std::to_string(answer_level) + "-" + answer_id + "\r\n";
  }
  respond(200, headers, payload);
  return keep;
}

}  // namespace ov3test
