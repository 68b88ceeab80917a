// Package server for the file-share tests: serves a folder over HTTP/1.1
// on 127.0.0.1 (or the address given) with an ephemeral port (printed as
// "port N" on its standard output), honours Range and If-Modified-Since,
// stamps Last-Modified from the file's time, writes one line per request to
// its log, and misbehaves per path as its command line asks:
//   --root DIR  --log FILE  --address IPV4  --fault PATH=KIND  (repeatable)
// KIND: forbid-once, forbid, unavailable, ignore-range, no-last-modified,
// close-after:N, star-total (a Content-Range total of "*"). It ends when
// its standard input closes.
// With --tls-cert FILE --tls-key FILE it speaks TLS. A POST is an upload:
// its body is kept as DIR/post-N (--save DIR, N from 1) and it is answered
// 200 with "X-Orvamo-Uploader-Status" as --upload-status PATH=VALUE scripts
// it (VALUE "none" leaves the header out; unscripted paths answer 200).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <openssl/ssl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

struct path_faults {
  bool forbid_once = false;
  bool forbid = false;
  bool unavailable = false;
  bool ignore_range = false;
  bool no_last_modified = false;
  bool star_total = false;
  long close_after = -1;
  int forbidden_sent = 0;
};

std::string g_root = ".";
std::string g_save_dir;
std::map<std::string, std::string> g_upload_status;
int g_uploads = 0;
SSL_CTX *g_tls = nullptr;

// One accepted connection, plain or TLS.
struct connection {
  int fd;
  SSL *ssl;
};

ssize_t conn_recv(connection *c, char *buffer, size_t size) {
  if (!c->ssl) return recv(c->fd, buffer, size, 0);
  int n = SSL_read(c->ssl, buffer, (int)size);
  return n > 0 ? n : -1;
}

ssize_t conn_send(connection *c, const char *data, size_t size) {
  if (!c->ssl) return send(c->fd, data, size, MSG_NOSIGNAL);
  int n = SSL_write(c->ssl, data, (int)size);
  return n > 0 ? n : -1;
}
std::map<std::string, path_faults> g_faults;
std::mutex g_mutex;  // faults' counters and the log
FILE *g_log = stderr;

bool add_fault(const std::string &arg) {
  size_t eq = arg.find('=');
  if (eq == std::string::npos) return false;
  path_faults &f = g_faults[arg.substr(0, eq)];
  std::string kind = arg.substr(eq + 1);
  if (kind == "forbid-once") f.forbid_once = true;
  else if (kind == "forbid") f.forbid = true;
  else if (kind == "unavailable") f.unavailable = true;
  else if (kind == "ignore-range") f.ignore_range = true;
  else if (kind == "no-last-modified") f.no_last_modified = true;
  else if (kind == "star-total") f.star_total = true;
  else if (kind.rfind("close-after:", 0) == 0) f.close_after = std::atol(kind.c_str() + 12);
  else return false;
  return true;
}

std::string http_date(time_t t) {
  char text[64];
  struct tm tm;
  gmtime_r(&t, &tm);
  strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return text;
}

bool parse_http_date(const std::string &text, time_t *out) {
  struct tm tm = {};
  if (!strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm)) return false;
  *out = timegm(&tm);
  return true;
}

bool send_all(connection *fd, const char *data, size_t size) {
  while (size > 0) {
    ssize_t n = conn_send(fd, data, size);
    if (n <= 0) return false;
    data += n, size -= (size_t)n;
  }
  return true;
}

struct request {
  std::string method, path, query;  // the query is logged, never served
  std::map<std::string, std::string> headers;  // lower-case names
};

// Reads one request head; false at the end of the connection.
bool read_request(connection *fd, std::string *pending, request *req) {
  size_t end;
  while ((end = pending->find("\r\n\r\n")) == std::string::npos) {
    char buffer[4096];
    ssize_t n = conn_recv(fd, buffer, sizeof buffer);
    if (n <= 0 || pending->size() > 65536) return false;
    pending->append(buffer, (size_t)n);
  }
  std::istringstream head(pending->substr(0, end));
  pending->erase(0, end + 4);
  std::string line;
  std::getline(head, line);
  std::istringstream first(line);
  first >> req->method >> req->path;
  size_t question = req->path.find('?');
  if (question != std::string::npos) {
    req->query = req->path.substr(question);
    req->path.erase(question);
  }
  while (std::getline(head, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon), value = line.substr(colon + 1);
    for (char &c : name) c = (char)std::tolower((unsigned char)c);
    value.erase(0, value.find_first_not_of(' '));
    req->headers[name] = value;
  }
  return !req->method.empty();
}

std::string header_of(const request &req, const char *name) {
  auto it = req.headers.find(name);
  return it == req.headers.end() ? std::string() : it->second;
}

void log_request(const request &req, int status) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::fprintf(g_log, "%s %s%s range=%s ims=%s status=%d\n", req.method.c_str(), req.path.c_str(), req.query.c_str(),
               header_of(req, "range").c_str(), header_of(req, "if-modified-since").c_str(),
               status);
  std::fflush(g_log);
}

// The faults of a path, with forbid-once counted; a copy to use unlocked.
path_faults faults_for(const std::string &path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_faults.find(path);
  if (it == g_faults.end()) return {};
  path_faults copy = it->second;
  if (it->second.forbid_once && it->second.forbidden_sent++ == 0) copy.forbid = true;
  return copy;
}

bool send_status(connection *fd, int status, const char *text, const std::string &extra = "") {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + text +
                     "\r\nContent-Length: 0\r\n" + extra + "\r\n";
  return send_all(fd, head.data(), head.size());
}

// Takes an upload's body (Content-Length bytes after the head) and keeps it.
bool receive_upload(connection *fd, std::string *pending, const request &req) {
  size_t length = (size_t)std::strtoul(header_of(req, "content-length").c_str(), nullptr, 10);
  while (pending->size() < length) {
    char buffer[16384];
    ssize_t n = conn_recv(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending->append(buffer, (size_t)n);
  }
  std::string body = pending->substr(0, length);
  pending->erase(0, length);
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string name = g_save_dir + "/post-" + std::to_string(++g_uploads);
  std::ofstream(name, std::ios::binary) << body;
  std::ofstream(name + ".type") << header_of(req, "content-type");
  return true;
}

bool answer_upload(connection *fd, std::string *pending, const request &req) {
  if (!receive_upload(fd, pending, req)) return false;
  std::string status = "200";
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_upload_status.find(req.path);
    if (it != g_upload_status.end()) status = it->second;
  }
  log_request(req, 200);
  return send_status(fd, 200, "OK", status == "none" ? "" : "X-Orvamo-Uploader-Status: " + status + "\r\n");
}

// Answers one request; false when the connection must close.
bool answer(connection *fd, std::string *pending, const request &req) {
  if (req.method == "POST") return answer_upload(fd, pending, req);
  path_faults faults = faults_for(req.path);
  std::string file = g_root + req.path;
  struct stat st;
  if (faults.forbid) return log_request(req, 403), send_status(fd, 403, "Forbidden");
  if (faults.unavailable) return log_request(req, 503), send_status(fd, 503, "Service Unavailable");
  if (req.path.find("..") != std::string::npos || stat(file.c_str(), &st) != 0 ||
      !S_ISREG(st.st_mode))
    return log_request(req, 404), send_status(fd, 404, "Not Found");

  time_t since;
  std::string ims = header_of(req, "if-modified-since");
  if (!ims.empty() && parse_http_date(ims, &since) && st.st_mtime <= since)
    return log_request(req, 304), send_status(fd, 304, "Not Modified");

  long size = (long)st.st_size, from = 0, to = size - 1;
  int status = 200;
  std::string range = header_of(req, "range");
  if (!range.empty() && !faults.ignore_range) {
    char *end = nullptr;
    if (range.rfind("bytes=", 0) == 0) from = std::strtol(range.c_str() + 6, &end, 10);
    if (!end || *end != '-' || from < 0 || from >= size)
      return log_request(req, 416), send_status(fd, 416, "Range Not Satisfiable");
    if (end[1]) to = std::min(to, std::strtol(end + 1, nullptr, 10));
    status = 206;
  }
  std::string head = "HTTP/1.1 " + std::to_string(status) +
                     (status == 206 ? " Partial Content" : " OK") +
                     "\r\nContent-Length: " + std::to_string(to - from + 1) + "\r\n";
  if (status == 206)
    head += "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(to) + "/" +
            (faults.star_total ? std::string("*") : std::to_string(size)) + "\r\n";
  if (!faults.no_last_modified) head += "Last-Modified: " + http_date(st.st_mtime) + "\r\n";
  head += "\r\n";
  log_request(req, status);
  if (!send_all(fd, head.data(), head.size())) return false;
  if (req.method == "HEAD") return true;

  std::ifstream in(file, std::ios::binary);
  in.seekg(from);
  long left = to - from + 1, sent = 0;
  char buffer[16384];
  while (left > 0) {
    long chunk = std::min<long>(left, (long)sizeof buffer);
    if (faults.close_after >= 0) chunk = std::min(chunk, faults.close_after - sent);
    if (chunk <= 0) return false;
    in.read(buffer, chunk);
    if (in.gcount() != chunk || !send_all(fd, buffer, (size_t)chunk)) return false;
    left -= chunk, sent += chunk;
  }
  return true;
}

void serve(int fd) {
  connection c = {fd, g_tls ? SSL_new(g_tls) : nullptr};
  bool ready = !g_tls || (c.ssl && SSL_set_fd(c.ssl, fd) == 1 && SSL_accept(c.ssl) == 1);
  std::string pending;
  request req;
  while (ready && read_request(&c, &pending, &req) && answer(&c, &pending, req) &&
         header_of(req, "connection") != "close")
    req = request();
  if (c.ssl) {
    SSL_shutdown(c.ssl);
    SSL_free(c.ssl);
  }
  close(fd);
}

bool set_upload_status(const std::string &arg) {
  size_t eq = arg.find('=');
  if (eq == std::string::npos) return false;
  g_upload_status[arg.substr(0, eq)] = arg.substr(eq + 1);
  return true;
}

bool load_identity(const std::string &cert, const std::string &key) {
  g_tls = SSL_CTX_new(TLS_server_method());
  return g_tls && SSL_CTX_use_certificate_file(g_tls, cert.c_str(), SSL_FILETYPE_PEM) == 1 &&
         SSL_CTX_use_PrivateKey_file(g_tls, key.c_str(), SSL_FILETYPE_PEM) == 1;
}

int listen_on(const std::string &address, uint16_t *port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) return -1;
  socklen_t length = sizeof addr;
  if (fd < 0 || bind(fd, (sockaddr *)&addr, sizeof addr) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, (sockaddr *)&addr, &length) != 0)
    return -1;
  *port = ntohs(addr.sin_port);
  return fd;
}

}  // namespace

int main(int argc, char **argv) {
  std::string address = "127.0.0.1", cert, key;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i], value = argv[i + 1];
    if (option == "--root") g_root = value;
    else if (option == "--save") g_save_dir = value;
    else if (option == "--tls-cert") cert = value;
    else if (option == "--tls-key") key = value;
    else if (option == "--upload-status" && set_upload_status(value)) continue;
    else if (option == "--log") g_log = std::fopen(value.c_str(), "a");
    else if (option == "--address") address = value;
    else if (option != "--fault" || !add_fault(value)) {
      std::fprintf(stderr, "bad option %s %s\n", argv[i], argv[i + 1]);
      return 2;
    }
  }
  if (!cert.empty() && !load_identity(cert, key)) return 1;
  if (g_save_dir.empty()) g_save_dir = g_root;
  uint16_t port = 0;
  int listener = listen_on(address, &port);
  if (listener < 0 || !g_log) return 1;
  std::printf("port %u\n", port);
  std::fflush(stdout);
  std::thread([listener] {
    for (int fd; (fd = accept(listener, nullptr, nullptr)) >= 0;) std::thread(serve, fd).detach();
  }).detach();
  char c;
  while (read(0, &c, 1) > 0) {
  }
  // Connection threads may still run: leave without destroying what they use.
  std::lock_guard<std::mutex> lock(g_mutex);
  std::fflush(g_log);
  std::_Exit(0);
}
