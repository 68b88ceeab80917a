// HTTP client against a scripted loopback server (plain and TLS): request
// heads, bodies by length and by chunks, connection reuse and errors.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kzm-http.h"
#include "kzm-time.h"
#include "net/net-fixture.h"
#include "support/kzm-test-folder.h"

namespace {

// When silent is set the other two fields are ignored: Serve returns without writing the bytes or
// looking at close_after.
struct Reply {
  std::string bytes;
  bool close_after = false;
  bool silent = false;  // answer nothing, keep the connection open
};

// Serves one connection at a time: every request (head and declared body)
// is recorded and answered with the next scripted reply.
class HttpServer {
 public:
  // The port stays 0 in the zeroed address, so the kernel picks a free one and getsockname reads
  // it back for Url. The socket is listening before the thread starts, so a client can connect as
  // soon as the constructor returns.
  explicit HttpServer(SSL_CTX *tls = nullptr) : tls_(tls) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, (sockaddr *)&sa, sizeof sa);
    listen(listener_, 8);
    socklen_t length = sizeof sa;
    getsockname(listener_, (sockaddr *)&sa, &length);
    port_ = ntohs(sa.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  // Wait sees stop_ within one 20 ms poll slice. The thread has to be joined before the listener
  // is closed, or Run could still poll or accept on a descriptor that is gone.
  ~HttpServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }

  // Replies are handed out in the order they were added, across connections too: a client that
  // reconnects gets the next one, not the first again.
  void Add(const std::string &bytes, bool close_after = false) {
    std::lock_guard<std::mutex> guard(lock_);
    replies_.push_back({bytes, close_after, false});
  }
  void AddSilent() {
    std::lock_guard<std::mutex> guard(lock_);
    replies_.push_back({"", false, true});
  }
  // Returns a copy made under the lock, because the server thread may append while the test looks
  // at the result.
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
  }
  // An index past the end yields a marker text, so a missing request shows up as a failed
  // comparison and not as a read outside the vector.
  std::string Request(size_t i) {
    auto all = Requests();
    return i < all.size() ? all[i] : "<none>";
  }
  // Counts accepted sockets, including those whose TLS handshake then fails.
  int Connections() const { return connections_; }
  uint16_t port() const { return port_; }
  std::string Url(const char *path = "/p", const char *host = "127.0.0.1") const {
    return std::string(tls_ ? "https://" : "http://") + host + ":" + std::to_string(port_) + path;
  }

 private:
  // Polls in short slices so that stop_ is noticed. A hang-up or socket error also makes poll
  // return a positive value; the read that follows then reports it. False means that the server is
  // stopping.
  bool Wait(int fd) {
    while (!stop_) {
      pollfd p = {fd, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  void Run() {
    sigset_t pipe;
    // With SIGPIPE blocked in this thread, writing to a socket the client has closed returns an
    // error; by default the signal would end the whole test process.
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    // The next connection is accepted after Serve has returned for the current one; until then it
    // waits in the listen backlog.
    while (Wait(listener_)) {
      int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      connections_++;
      SSL *ssl = nullptr;
      if (tls_) {
        ssl = SSL_new(tls_);
        SSL_set_fd(ssl, fd);
        // A client that rejects the certificate ends up here. The connection is dropped and the
        // loop goes on, with no request recorded.
        if (SSL_accept(ssl) != 1) {
          SSL_free(ssl);
          close(fd);
          continue;
        }
      }
      Serve(fd, ssl);
      if (ssl) SSL_free(ssl);
      close(fd);
    }
  }

  int Read(int fd, SSL *ssl, char *buffer, int size) {
    // Bytes already decrypted inside the SSL object do not make the socket readable, so polling
    // while some are pending could wait for data that has already arrived.
    if (ssl && SSL_pending(ssl) == 0 && !Wait(fd)) return -1;
    if (!ssl && !Wait(fd)) return -1;
    return ssl ? SSL_read(ssl, buffer, size) : (int)read(fd, buffer, (size_t)size);
  }

  void Write(int fd, SSL *ssl, const std::string &bytes) {
    if (bytes.empty()) return;
    if (ssl)
      SSL_write(ssl, bytes.data(), (int)bytes.size());
    else
      (void)!write(fd, bytes.data(), bytes.size());
  }

  // One request from the connection's bytes, or false at its end.
  bool NextRequest(int fd, SSL *ssl, std::string *pending, std::string *request) {
    // Bytes read beyond the current request stay in pending, which Serve keeps for the life of the
    // connection, so the search for the head's end comes before the first read.
    size_t end;
    char buffer[4096];
    while ((end = pending->find("\r\n\r\n")) == std::string::npos) {
      int n = Read(fd, ssl, buffer, sizeof buffer);
      if (n <= 0) return false;
      pending->append(buffer, (size_t)n);
    }
    // The 4 covers the blank line that ends the head, and 16 is the length of "Content-Length: ".
    // A match behind the head's end belongs to a body and is ignored. For the POST of "a=b&c" the
    // total is the head plus 5 bytes.
    size_t total = end + 4;
    size_t at = pending->find("Content-Length: ");
    if (at != std::string::npos && at < end) total += std::stoul(pending->substr(at + 16));
    // The body may arrive in later reads than the head, so reading goes on until the declared
    // length is there.
    while (pending->size() < total) {
      int n = Read(fd, ssl, buffer, sizeof buffer);
      if (n <= 0) return false;
      pending->append(buffer, (size_t)n);
    }
    *request = pending->substr(0, total);
    // Takes off just this request; the start of a following one remains for the next call.
    pending->erase(0, total);
    return true;
  }

  // Answers requests until the connection ends, the script runs out or a reply asks for the close.
  // Returning is what closes the connection, since Run closes the socket right after.
  void Serve(int fd, SSL *ssl) {
    std::string pending, request;
    while (NextRequest(fd, ssl, &pending, &request)) {
      Reply reply;
      {
        // The request is recorded before its reply is written, so a test that has seen the
        // response also finds the request. The block ends the lock before the socket write, which
        // may take time.
        std::lock_guard<std::mutex> guard(lock_);
        requests_.push_back(request);
        if (replies_.empty()) return;
        reply = replies_.front();
        replies_.pop_front();
      }
      // Reads and drops bytes until the client closes or the server stops. The request text serves
      // as the one-byte buffer; it holds at least the blank line, so element 0 exists.
      if (reply.silent) {
        while (Wait(fd) && Read(fd, ssl, &request[0], 1) > 0) {
        }
        return;
      }
      Write(fd, ssl, reply.bytes);
      if (reply.close_after) return;
    }
  }

  // Borrowed from the caller, who must keep it alive as long as the server and free it afterwards.
  SSL_CTX *tls_;
  int listener_;
  uint16_t port_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  // Guards replies_ and requests_, which the test thread and the server thread both use. The two
  // atomics above do without it.
  std::mutex lock_;
  std::deque<Reply> replies_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// The extra text must consist of complete lines, each with its own line end, because the blank
// line follows it directly. Response("ok") declares a length of 2 and ends in a blank line and
// "ok".
std::string Response(const std::string &body, const std::string &extra = "") {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra +
         "\r\n" + body;
}

// Two chunks of 5 and 3 bytes that join to "helloabc", then the zero chunk and the closing empty
// line.
const char kChunked58[] =
    "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n3\r\nabc\r\n0\r\n\r\n";

// Holds one client at a time in client_, which the helper methods below all work on. A request
// just sends; the response is read by the first status, header or body call, so errors in a
// response appear there and not in the result of Get.
class HttpTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    BootNet();
  }
  void TearDown() override {
    // The client goes first, while what the base fixture set up still stands.
    httpac_destroy(client_);
    NetTest::TearDown();
  }

  // Replaces the client of an earlier call, so one test can go through several. The check is an
  // EXPECT because an ASSERT cannot be used in a function that returns a value.
  httpac_client *Client(const std::string &url, uint8_t mode = HTTPAC_MODE_KEEP_ALIVE) {
    httpac_destroy(client_);
    client_ = httpac_create_url(url.c_str(), mode);
    EXPECT_NE(client_, nullptr) << url;
    return client_;
  }

  // With a null path the request uses the path of the client's URL.
  int32_t Get(const char *path = nullptr, const char *const *headers = nullptr) {
    return httpac_request(client_, HTTPAC_METHOD_GET, path, headers);
  }

  // Gives the number of bytes stored, 0 at the end of the body, or a negative error.
  int32_t Body(char *buffer, int32_t size) {
    return httpac_header(client_, HTTPAC_BODY, buffer, size);
  }

  // Reads with pieces of `size` bytes; each call's result is recorded.
  std::vector<int32_t> BodyCalls(int32_t size, std::string *text, int calls) {
    // Makes a fixed number of calls and does not stop at the end of the body, so a test can also
    // check what comes after the last byte. Ten bytes read with size 4 and 4 calls give 4, 4, 2,
    // 0.
    std::vector<int32_t> results;
    std::vector<char> buffer((size_t)size);
    for (int i = 0; i < calls; ++i) {
      int32_t r = Body(buffer.data(), size);
      results.push_back(r);
      if (r > 0) text->append(buffer.data(), (size_t)r);
    }
    return results;
  }

  // The last argument of httpac_header depends on the type: a name for HTTPAC_HEADER_VALUE, an
  // integer otherwise, which for HTTPAC_HEADER_LINE is the line's index. An error becomes text
  // such as "error -21", so one string comparison covers value and failure.
  std::string Header(int32_t type, const char *name = nullptr, int32_t size = 64) {
    std::vector<char> buffer((size_t)size);
    int32_t r = type == HTTPAC_HEADER_VALUE
                    ? httpac_header(client_, type, buffer.data(), size, name)
                    : httpac_header(client_, type, buffer.data(), size, 0);
    return r < 0 ? "error " + std::to_string(r) : std::string(buffer.data());
  }

  int32_t Status() { return httpac_ctl(client_, HTTPAC_CTL_STATUS, nullptr); }

  // Flushes first, so that lines the logger still holds back are found too.
  bool FlushedLogged(const std::string &text) {
    log_ctl(nullptr, LOG_CTL_FLUSH);
    return Logged(text);
  }

  httpac_client *client_ = nullptr;
};

// The line end is part of the search, so a value has to match to its last character: "Keep-Alive:
// 5" is not found in "Keep-Alive: 50".
bool Has(const std::string &request, const std::string &line) {
  return request.find(line + "\r\n") != std::string::npos;
}

}  // namespace

TEST_F(HttpTest, RequestHeadByModeAndCallerLines) {
  HttpServer server;
  for (int i = 0; i < 6; ++i) server.Add(Response(""));
  Client(server.Url());
  ASSERT_EQ(Get(), 0);
  EXPECT_EQ(Status(), 200);
  std::string first = server.Request(0);
  // rfind with position 0 can match at the very start alone, which makes this a prefix test.
  EXPECT_EQ(first.rfind("GET /p HTTP/1.1\r\n", 0), 0u) << first;
  EXPECT_TRUE(Has(first, "Host: 127.0.0.1")) << first;
  EXPECT_TRUE(Has(first, "User-Agent: ORVAMO.Httpac/1.1")) << first;
  // The default time-out as the client announces it, in seconds. The 5000 ms set below turn the
  // line into "Keep-Alive: 5".
  EXPECT_TRUE(Has(first, "Keep-Alive: 60")) << first;
  EXPECT_EQ(first.substr(first.size() - 4), "\r\n\r\n");

  // Caller lines replace the client's own, names compared without case.
  const char *lines[] = {"host: x", "User-Agent: mine", "X-Extra: 1", nullptr};
  ASSERT_EQ(httpac_ctl(client_, HTTPAC_CTL_TIMEOUT, 5000u), 0);
  ASSERT_EQ(Get("/q?a=1", lines), 0);
  EXPECT_EQ(Status(), 200);
  std::string second = server.Request(1);
  EXPECT_EQ(second.find("Host: 127.0.0.1"), std::string::npos) << second;
  EXPECT_EQ(second.find("ORVAMO.Httpac"), std::string::npos) << second;
  for (const char *line :
       {"GET /q?a=1 HTTP/1.1", "host: x", "User-Agent: mine", "X-Extra: 1", "Keep-Alive: 5"})
    EXPECT_TRUE(Has(second, line)) << line << "\n" << second;

  // POST carries its body; a negative length sends nothing.
  const char body[] = "a=b&c";
  ASSERT_EQ(httpac_request(client_, HTTPAC_METHOD_POST, nullptr, nullptr, body, 5), 0);
  EXPECT_EQ(Status(), 200);
  std::string post = server.Request(2);
  EXPECT_TRUE(Has(post, "Content-Length: 5")) << post;
  // The last 9 characters are the 4 of the blank line and the 5 of the body, so nothing follows
  // the body.
  EXPECT_EQ(post.substr(post.size() - 9), "\r\n\r\na=b&c");
  // A negative length, and a null body with a length of 3, are refused before anything is sent,
  // which is why the server still counts three requests.
  EXPECT_EQ(httpac_request(client_, HTTPAC_METHOD_POST, nullptr, nullptr, body, -1), -9);
  EXPECT_EQ(httpac_request(client_, HTTPAC_METHOD_POST, nullptr, nullptr, nullptr, 3), -9);
  EXPECT_EQ(server.Requests().size(), 3u);
  EXPECT_EQ(httpac_request(client_, 3, nullptr, nullptr), -9);

  // HTTP/1.0: no Keep-Alive line, a new connection per request.
  Client(server.Url("/ten"), HTTPAC_MODE_HTTP10);
  // The keep-alive client above has already used a connection, so the new ones are counted as a
  // difference.
  int before = server.Connections();
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(httpac_request(client_, HTTPAC_METHOD_HEAD, nullptr, nullptr), 0);
    EXPECT_EQ(Status(), 200);
  }
  // Index 3 is the first HEAD, after the three requests of the first client.
  std::string ten = server.Request(3);
  EXPECT_EQ(ten.rfind("HEAD /ten HTTP/1.0\r\n", 0), 0u) << ten;
  EXPECT_TRUE(Has(ten, "User-Agent: ORVAMO.Httpac/1.0")) << ten;
  EXPECT_EQ(ten.find("Keep-Alive"), std::string::npos) << ten;
  EXPECT_EQ(server.Connections() - before, 2);
}

TEST_F(HttpTest, RequestHeadThatDoesNotFitIsRefused) {
  HttpServer server;
  Client(server.Url());
  // One caller line of 7 + 1100 = 1107 characters. The head is refused as a whole: the server must
  // not see a complete request.
  std::string big = "X-Big: " + std::string(1100, 'b');
  const char *lines[] = {big.c_str(), nullptr};
  EXPECT_EQ(Get(nullptr, lines), -20);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpTest, ContentLengthBodyHeadersAndReuse) {
  HttpServer server;
  server.Add(Response("0123456789",
                      "X-Compress: none\r\nX-Bad:novalue\r\nKeep-Alive: timeout=5, max=100\r\n"
                      "Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n"));
  server.Add(Response("second body"));
  server.Add(Response("third"));
  Client(server.Url());
  ASSERT_EQ(Get(), 0);
  // Room for the three digits of the status code and the terminating zero.
  char text[4] = {};
  EXPECT_EQ(httpac_ctl(client_, HTTPAC_CTL_STATUS, text), 200);
  EXPECT_STREQ(text, "200");
  EXPECT_EQ(Header(HTTPAC_STATUS_VERSION), "HTTP/1.1");
  EXPECT_EQ(Header(HTTPAC_STATUS_CODE), "200");
  EXPECT_EQ(Header(HTTPAC_STATUS_REASON), "OK");
  EXPECT_EQ(Header(HTTPAC_HEADER_LINE), "HTTP/1.1 200 OK");
  EXPECT_EQ(Header(HTTPAC_HEADER_VALUE, "x-compress"), "none");
  // The name may be given with its colon and in other letter case.
  EXPECT_EQ(Header(HTTPAC_HEADER_VALUE, "X-Compress:"), "none");
  // "X-Bad:novalue" has no space after its colon, and the lookup answers as for a header that is
  // not there.
  EXPECT_EQ(Header(HTTPAC_HEADER_VALUE, "X-Bad"), "error -21");
  EXPECT_EQ(Header(HTTPAC_HEADER_VALUE, "X-Missing"), "error -21");
  char small[4];
  // The result is the full length, 15 for "HTTP/1.1 200 OK", even though the 4-byte buffer takes 3
  // characters and the terminating zero. A result not below the buffer size therefore means a cut
  // text.
  EXPECT_EQ(httpac_header(client_, HTTPAC_HEADER_LINE, small, 4, 0), 15);
  EXPECT_STREQ(small, "HTT");
  EXPECT_EQ(httpac_header(client_, HTTPAC_HEADER_LINE, small, 4, 99), -21);
  EXPECT_EQ(httpac_header(client_, 6, small, 4), -9);
  EXPECT_EQ(httpac_header(client_, HTTPAC_BODY, small, 0), -9);
  int32_t timeout = 0, max = 0;
  EXPECT_EQ(httpac_ctl(client_, HTTPAC_CTL_KEEP_ALIVE, &timeout, &max), 0);
  EXPECT_EQ(timeout, 5);
  EXPECT_EQ(max, 100);
  uint32_t modified = 0;
  EXPECT_EQ(httpac_ctl(client_, HTTPAC_CTL_LAST_MODIFIED, &modified), 0);
  // The date in the Last-Modified line as seconds since 1970.
  EXPECT_EQ(modified, 784111777u);
  int32_t length = 0, read = -1;
  EXPECT_EQ(httpac_ctl(client_, HTTPAC_CTL_CONTENT_LENGTH, &length, &read), 0);
  // The head has been parsed but no body byte has been handed out, so the declared length is known
  // and the read count is still 0.
  EXPECT_EQ(length, 10);
  EXPECT_EQ(read, 0);

  std::string body;
  EXPECT_EQ(BodyCalls(4, &body, 4), (std::vector<int32_t>{4, 4, 2, 0}));
  EXPECT_EQ(body, "0123456789");
  // Either output may be null when the caller wants just the other.
  EXPECT_EQ(httpac_ctl(client_, HTTPAC_CTL_CONTENT_LENGTH, nullptr, &read), 0);
  EXPECT_EQ(read, 10);

  // The second body is left unread: the next request skips it on the same
  // connection.
  ASSERT_EQ(Get(), 0);
  EXPECT_EQ(Status(), 200);
  ASSERT_EQ(Get(), 0);
  body.clear();
  EXPECT_EQ(BodyCalls(100, &body, 2), (std::vector<int32_t>{5, 0}));
  EXPECT_EQ(body, "third");
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(HttpTest, ResponseWithoutBodyKeepsTheConnection) {
  HttpServer server;
  server.Add("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n");  // answer to HEAD
  // A 304, like the answer to a HEAD, has no body whatever its Content-Length says. A client that
  // waited for the 10 bytes would take them from the next response on the connection.
  server.Add("HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n");
  server.Add(Response("ok"));
  Client(server.Url());
  ASSERT_EQ(httpac_request(client_, HTTPAC_METHOD_HEAD, nullptr, nullptr), 0);
  EXPECT_EQ(Status(), 200);
  char buffer[16];
  EXPECT_EQ(Body(buffer, sizeof buffer), 0);
  ASSERT_EQ(Get(), 0);
  EXPECT_EQ(Status(), 304);
  ASSERT_EQ(Get(), 0);
  // No status call comes first: the body read itself reads and parses the head.
  EXPECT_EQ(Body(buffer, sizeof buffer), 2);
  EXPECT_EQ(server.Connections(), 1);
}

TEST_F(HttpTest, ChunkedBodies) {
  HttpServer server;
  server.Add(kChunked58);
  server.Add(kChunked58);
  // The first chunk is followed by "XX" where its line end belongs. The capital in "Chunked" also
  // checks that the coding name is compared without case.
  server.Add(
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n5\r\nhelloXX3\r\nabc\r\n0\r\n\r\n");
  Client(server.Url());

  ASSERT_EQ(Get(), 0);
  std::string body;
  // A single call joins both chunks, 5 + 3 = 8 bytes, because the buffer has room for them.
  EXPECT_EQ(BodyCalls(100, &body, 1), (std::vector<int32_t>{8}));
  EXPECT_EQ(body, "helloabc");
  int32_t length = 0, read = 0;
  EXPECT_EQ(httpac_ctl(client_, HTTPAC_CTL_CONTENT_LENGTH, &length, &read), 0);
  EXPECT_EQ(length, 8);
  EXPECT_EQ(read, 8);

  // A chunked response ends its connection: the next request makes a new one.
  ASSERT_EQ(Get(), 0);
  body.clear();
  EXPECT_EQ(BodyCalls(5, &body, 2), (std::vector<int32_t>{5, 3}));
  EXPECT_EQ(body, "helloabc");
  EXPECT_EQ(server.Connections(), 2);
  // Past the last chunk the empty line is no chunk-size line.
  char buffer[8];
  EXPECT_EQ(Body(buffer, sizeof buffer), -22);
  // After a body error the client accepts no further request; a new one has to be created, as
  // below.
  EXPECT_EQ(Get(), -9);

  Client(server.Url());
  ASSERT_EQ(Get(), 0);
  // A chunk without its line end has its own code, -23, apart from the -22 of a bad chunk-size
  // line.
  EXPECT_EQ(Body(buffer, sizeof buffer), -23);
  EXPECT_EQ(Get(), -9);
}

TEST_F(HttpTest, MalformedResponsesCloseTheClient) {
  struct Case {
    std::string reply;
    int32_t first;  // result of the first httpac_header call (status code)
  };
  // In turn: an unsupported transfer coding, a header line of over 300 characters, a length that
  // is no number, a length above the 32-bit maximum of 2147483647, and a head that is cut off.
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\nxx", -22},
      {"HTTP/1.1 200 OK\r\nX-Long: " + std::string(300, 'l') + "\r\n\r\n", -22},
      {"HTTP/1.1 200 OK\r\nContent-Length: many\r\n\r\n", -22},
      {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n", -22},
      {"HTTP/1.1 200", -22},  // the connection ends inside the head
  };
  for (const Case &c : cases) {
    HttpServer server;
    server.Add(c.reply, true);
    Client(server.Url());
    // Sending succeeds in each case; the malformed response is noticed by the header call that
    // follows.
    ASSERT_EQ(Get(), 0);
    EXPECT_EQ(Header(HTTPAC_STATUS_CODE), "error " + std::to_string(c.first)) << c.reply;
    EXPECT_EQ(Get(), -9) << c.reply;
  }
  // So many header lines that the header area is full.
  std::string many = "HTTP/1.1 200 OK\r\n";
  // The lines are short, 19 or 20 bytes with their line ends, but together with the status line
  // they come to 2007 bytes. Unlike the X-Long case, no single line is too long.
  for (int i = 0; i < 100; ++i) many += "X-Header-" + std::to_string(i) + ": value\r\n";
  HttpServer server;
  server.Add(many + "\r\n", true);
  Client(server.Url());
  ASSERT_EQ(Get(), 0);
  // The status call reports a plain -1; the -22 behind it can be seen in the log.
  EXPECT_EQ(Status(), -1);
  EXPECT_TRUE(FlushedLogged("not found status code(or timeout), -22"));
}

TEST_F(HttpTest, RedirectIsReturnedNotFollowed) {
  HttpServer server;
  server.Add(
      "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/elsewhere\r\nContent-Length: 0\r\n\r\n");
  Client(server.Url());
  ASSERT_EQ(Get(), 0);
  EXPECT_EQ(Status(), 302);
  // The target comes back as an ordinary header value, and following it is left to the caller.
  EXPECT_EQ(Header(HTTPAC_HEADER_VALUE, "Location"), "http://127.0.0.1:1/elsewhere");
  char buffer[8];
  EXPECT_EQ(Body(buffer, sizeof buffer), 0);
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(HttpTest, ConnectionErrorsAndArguments) {
  uint16_t port = 0;
  // Binding and then closing a listener yields a port number on which a connection is refused.
  int32_t listener = Listener(&port);
  kzm_net_close(listener);  // nobody listens there now
  Client("http://127.0.0.1:" + std::to_string(port) + "/");
  EXPECT_EQ(Get(), -13);
  EXPECT_TRUE(FlushedLogged("connection fail 127.0.0.1:" + std::to_string(port)));

  EXPECT_EQ(httpac_create_url("ftp://127.0.0.1/", 2), nullptr);
  EXPECT_EQ(httpac_create_url("", 2), nullptr);
  EXPECT_EQ(httpac_create(nullptr, 2), nullptr);
  EXPECT_EQ(httpac_request(nullptr, 0, "/", nullptr), -9);
  char buffer[4];
  EXPECT_EQ(httpac_header(nullptr, HTTPAC_BODY, buffer, 4), -9);
  EXPECT_EQ(httpac_ctl(nullptr, HTTPAC_CTL_VERBOSE, 1), -9);
  // Destroying a null client must simply return; TearDown and Client rely on this when no client
  // was made.
  httpac_destroy(nullptr);

  // Nothing received yet: no length, no body.
  EXPECT_EQ(httpac_ctl(client_, HTTPAC_CTL_CONTENT_LENGTH, nullptr, nullptr), -1);
  EXPECT_EQ(httpac_ctl(client_, 7), -1);
  EXPECT_TRUE(FlushedLogged("invalid command 7"));
  EXPECT_EQ(httpac_ctl(client_, HTTPAC_CTL_BUFFER_SIZE, 0u, 16384u), 0);

  // A URL object whose host has no address: the client fails for good.
  url_object *url = url_parse("http://0.0.0.0:80/", 0);
  ASSERT_NE(url, nullptr);
  httpac_client *client = httpac_create(url, 2);
  // The client is used after this release, so it must not depend on the caller's hold on the URL
  // object.
  url_release(url);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(httpac_request(client, 0, nullptr, nullptr), -10);
  // The first failure reports its cause, -10; later calls get the general -9 of a client that can
  // no longer be used.
  EXPECT_EQ(httpac_request(client, 0, nullptr, nullptr), -9);
  EXPECT_EQ(httpac_header(client, HTTPAC_BODY, buffer, 4), -9);
  httpac_destroy(client);
}

TEST_F(HttpTest, TimeOutsAndIdleReconnect) {
  HttpServer server;
  server.Add(Response("a"));
  server.Add(Response("b"));
  server.AddSilent();
  Client(server.Url());
  ASSERT_EQ(httpac_ctl(client_, HTTPAC_CTL_TIMEOUT, 1000u), 0);
  ASSERT_EQ(Get(), 0);
  EXPECT_EQ(Status(), 200);
  // Idle, by the clock the client reads, for the time-out less its 500 ms
  // margin; the request went out before this reading.
  uint64_t requested = kzm_time_get_msec();
  // Waits on the client's own clock rather than for a fixed sleep, so that two clocks running
  // slightly apart cannot end the wait too early. With a time-out of 1000 ms the limit is 1000 -
  // 500 = 500 ms.
  while (kzm_time_get_msec() - requested < 500)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(Get(), 0);
  EXPECT_EQ(Status(), 200);
  char buffer[4];
  EXPECT_EQ(Body(buffer, sizeof buffer), 1);
  // The unread body "a" went with the old connection; this byte comes from the second response.
  EXPECT_EQ(buffer[0], 'b');
  EXPECT_EQ(server.Connections(), 2);

  // The server keeps silent: the status read gives up after the time-out.
  ASSERT_EQ(httpac_ctl(client_, HTTPAC_CTL_TIMEOUT, 300u), 0);
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Get(), 0);
  EXPECT_EQ(Status(), -1);
  // A wide bound, so a loaded machine passes, yet below the 60 seconds a new client announces by
  // default: it shows that the 300 ms setting took effect.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_TRUE(FlushedLogged("not found status code(or timeout)"));
  EXPECT_EQ(Get(), -9);
}

TEST_F(HttpTest, VerboseLogsTheExchange) {
  HttpServer server;
  server.Add(kChunked58);
  Client(server.Url());
  // Switched on before the request, because the request's own line is among those expected.
  ASSERT_EQ(httpac_ctl(client_, HTTPAC_CTL_VERBOSE, 1), 0);
  ASSERT_EQ(Get(), 0);
  char buffer[16];
  EXPECT_EQ(Body(buffer, sizeof buffer), 8);
  log_ctl(nullptr, LOG_CTL_FLUSH);
  for (const char *line :
       {"request path='/p', method=0 : phase=0", "header: HTTP/1.1 200 OK",
        "found Transfer-Encoding : chunked", "chunk=5", "get type=2, len=16 : phase=2"})
    EXPECT_TRUE(Logged(line)) << line;
}

// ---- TLS ----

namespace {

// Owns both objects. The OpenSSL free functions accept null, so a half-filled identity can be
// destroyed too. Pass it by pointer or reference: a copy would free the same objects twice.
struct Identity {
  EVP_PKEY *key = nullptr;
  X509 *cert = nullptr;
  ~Identity() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

// Self-signed certificate for "localhost".
void MakeIdentity(Identity *id) {
  id->key = EVP_EC_gen("P-256");
  ASSERT_NE(id->key, nullptr);
  id->cert = X509_new();
  // The value 2 stands for X.509 version 3, which the extensions below need.
  X509_set_version(id->cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(id->cert), std::rand() & 0x7fffffff);
  // Valid from a day ago until 30 days ahead, so a small clock difference does not matter.
  X509_gmtime_adj(X509_getm_notBefore(id->cert), -86400L);
  X509_gmtime_adj(X509_getm_notAfter(id->cert), 30 * 86400L);
  X509_set_pubkey(id->cert, id->key);
  X509_NAME *name = X509_get_subject_name(id->cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char *>("localhost"), -1, -1, 0);
  // Issuer and subject are the same name, as a self-signed certificate requires.
  X509_set_issuer_name(id->cert, name);
  // CA:TRUE lets the certificate serve as its own trust anchor in the CA file. The alternative
  // name is what the host is checked against, so the TLS tests connect to "localhost" and not to
  // 127.0.0.1.
  for (auto [nid, value] : {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                            std::pair{NID_subject_alt_name, "DNS:localhost"}}) {
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, id->cert, id->cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    ASSERT_NE(ext, nullptr);
    // The certificate takes a copy, so the extension is still ours to free.
    X509_add_ext(id->cert, ext, -1);
    X509_EXTENSION_free(ext);
  }
  // Signing comes last because the signature covers everything set above.
  ASSERT_GT(X509_sign(id->cert, id->key, EVP_sha256()), 0);
}

class HttpTlsTest : public HttpTest {
 protected:
  void SetUp() override {
    // Calls the base set-up directly: HttpTest::SetUp would boot the network at once, before
    // ssl_ca_file is filled in.
    NetTest::SetUp();
    MakeIdentity(&trusted_);
    // Same name and form as trusted_, but not written to the CA file, so trust is the one thing it
    // lacks.
    MakeIdentity(&other_);
    trust_path_ = kzm_test::program_folder().file("net-http-test.pem");
    FILE *file = std::fopen(trust_path_.c_str(), "w");
    PEM_write_X509(file, trusted_.cert);
    std::fclose(file);
    std::snprintf(config_net_.ssl_ca_file, sizeof config_net_.ssl_ca_file, "%s",
                  trust_path_.c_str());
    BootNet();
  }
  void TearDown() override {
    std::remove(trust_path_.c_str());
    // The servers that borrow these contexts are locals of the test bodies and are gone by now.
    for (SSL_CTX *ctx : contexts_) SSL_CTX_free(ctx);
    HttpTest::TearDown();
  }
  SSL_CTX *Context(const Identity &id) {
    SSL_CTX *ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx, id.cert);
    SSL_CTX_use_PrivateKey(ctx, id.key);
    // Kept for TearDown to free, since HttpServer does not take ownership.
    contexts_.push_back(ctx);
    return ctx;
  }

  Identity trusted_, other_;
  std::string trust_path_;
  std::vector<SSL_CTX *> contexts_;
};

}  // namespace

TEST_F(HttpTlsTest, TrustedServerKeepsOneConnection) {
  HttpServer server(Context(trusted_));
  server.Add(Response("secret"));
  server.Add(kChunked58);
  Client(server.Url("/s", "localhost"));
  ASSERT_EQ(Get(), 0);
  EXPECT_EQ(Status(), 200);
  std::string body;
  EXPECT_EQ(BodyCalls(3, &body, 3), (std::vector<int32_t>{3, 3, 0}));
  EXPECT_EQ(body, "secret");
  ASSERT_EQ(Get(), 0);
  body.clear();
  EXPECT_EQ(BodyCalls(64, &body, 1), (std::vector<int32_t>{8}));
  EXPECT_EQ(body, "helloabc");
  // Both requests share one connection, hence one TLS handshake.
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_TRUE(Has(server.Request(0), "Host: localhost")) << server.Request(0);
}

TEST_F(HttpTlsTest, UntrustedServerIsRefused) {
  HttpServer server(Context(other_));
  server.Add(Response("secret"));
  Client(server.Url("/s", "localhost"));
  // The same code as for a refused connection. The handshake fails before the request is written,
  // so the server has none to record.
  EXPECT_EQ(Get(), -13);
  EXPECT_TRUE(server.Requests().empty());
}
