// The local RPC server over real sockets: round trips of the library's
// client in every form, and the answers to malformed or refused requests.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <thread>
#include <vector>

#include "kzm-memfs.h"
#include "kzm-thread.h"
#include "server-fixture.h"

namespace ov3test {
namespace {

// Waits, within a generous bound, until the log holds n copies of text.
bool LoggedTimes(const std::string &text, size_t n) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (count_of(text) < n) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

struct round_trip {
  const char *method;
  int16_t handler_status;
};

// Plain, LZ77, the built-in cipher, a test cipher of level 2 (whose answer
// must name its info too) and a handler's status.
const round_trip kRoundTrips[] = {
    {"echo.hello", 0}, {"echo.packed", 0}, {"echo.secret", 0}, {"echo.level2", 0}, {"echo.hello", 7}};

void RoundTrips(ServerTest *test, wtrp_context *ctx) {
  for (const round_trip &c : kRoundTrips) {
    SCOPED_TRACE(c.method);
    g_handler_status = c.handler_status;
    EchoData data;
    data.name = std::string(300, 'n');  // big enough for LZ77 to pay
    wtrp_status st{};
    ASSERT_EQ(wtrp_apply_wait(ctx, c.method, test->url().c_str(), &data, &st, nullptr), 0);
    if (c.handler_status) {
      EXPECT_EQ(st.status, -18);
      EXPECT_EQ(st.status_code, c.handler_status);
      continue;
    }
    EXPECT_EQ(st.status, 0);
    EXPECT_EQ(data.reply, "echo:" + data.name);
  }
}

TEST_F(ServerTest, WholeDocumentRoundTrips) {
  StartServer();
  ASSERT_EQ(wtrp_crypt_register(2, &kXorCipher), 0);
  RoundTrips(this, Context());
  EXPECT_TRUE(has_line("WTRP/1.0"));
}

TEST_F(ServerTest, SplitRoundTripsAskForTheMetaPartOnce) {
  TransportSettings s;
  s.wtrp11 = true;
  StartServer("", s);
  ASSERT_EQ(wtrp_crypt_register(2, &kXorCipher), 0);
  RoundTrips(this, Context(8, 16384));
  EXPECT_EQ(count_of("http 204."), 1u);
  EXPECT_TRUE(has_line("WTRP/1.1"));
}

TEST_F(ServerTest, MalformedAndRefusedRequests) {
  StartServer();
  const std::string hello = CallXml("echo", "hello");
  std::string exact = hello;
  exact.resize(4096, ' ');  // a body of exactly the buffer's capacity
  struct Case {
    const char *what;
    std::string request;
    std::string status;  // the answer's first line, or "" for none
    std::string body_has;
  } cases[] = {
      {"xml call without user agent", Post(hello, ""), "HTTP/1.0 200 OK", "echo:raw"},
      {"foreign user agent", Post(hello, "User-Agent: Mozilla/5.0\r\n"), "HTTP/1.0 500 Internal Error", ""},
      {"unknown module", Post(CallXml("nosuch", "hello")), "HTTP/1.0 200 OK", "fault=\"200\""},
      {"unknown method", Post(CallXml("echo", "nosuch")), "HTTP/1.0 200 OK", "fault=\"201\""},
      {"cipher level differs", Post(CallXml("echo", "secret")), "HTTP/1.0 200 OK", "fault=\"100\""},
      {"no handler", Post(CallXml("echo", "nohandler")), "HTTP/1.0 500 Internal Error", ""},
      {"not a document", Post("garbage"), "HTTP/1.0 200 OK", "fault=\"100\""},
      {"bad model", Post(CallXml("echo", "hello", "nomodel")), "HTTP/1.0 200 OK", "fault=\"100\""},
      {"too long header line", "POST / HTTP/1.0\r\nX-Pad: " + std::string(9000, 'p') + "\r\n\r\n",
       "HTTP/1.0 400 Bad Request", ""},
      {"short body", "POST / HTTP/1.0\r\nContent-Length: 100\r\n\r\n<call/>", "HTTP/1.0 400 Bad Request", ""},
      {"negative length", "POST / HTTP/1.0\r\nContent-Length: -5\r\n\r\n", "HTTP/1.0 500 Internal Error", ""},
      {"length not a number", "POST / HTTP/1.0\r\nContent-Length: 12x\r\n\r\n", "HTTP/1.0 500 Internal Error", ""},
      {"length above the buffer", "POST / HTTP/1.0\r\nContent-Length: 4097\r\n\r\n", "HTTP/1.0 500 Internal Error", ""},
      {"body of exactly the capacity", Post(exact), "HTTP/1.0 200 OK", "echo:raw"},
      {"uncached meta", "GET /?__method=__getmeta HTTP/1.0\r\nX-RPCMeta: AAAAAAAAAAAAAAAAAAAAAA==AQAA t:1 1 1\r\n\r\n",
       "HTTP/1.0 500 Internal Error", ""},
      {"unknown info header", Post(hello, "X-Info: nonsense\r\n"), "HTTP/1.0 200 OK", "fault=\"100\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string answer = RawExchange(port_, c.request);
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")), c.status);
    if (!c.body_has.empty()) {
      EXPECT_NE(answer.find(c.body_has), std::string::npos) << answer;
    }
  }
  EXPECT_TRUE(has_line("bad user-agent."));
  EXPECT_TRUE(has_line("too long header."));
  EXPECT_TRUE(has_line("short data.7<100."));
  EXPECT_TRUE(has_line("content too long."));
  EXPECT_TRUE(has_line("echo.hello, model=QKS:J:A:A:2024010100, addr=127.0.0.1, srcid=0123456789ABCDEF, WTRP/1.0"));
}

TEST_F(ServerTest, ModelOutsideTheFilterIsForbiddenBeforeAnyHandler) {
  StartServer("<filter __type=\"str\">*:{K}:*:*:*</filter>");
  std::string answer = RawExchange(port_, Post(CallXml("echo", "hello")));
  EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.0 403 Forbidden");
  EXPECT_EQ(g_handler_calls.load(), 0);
  EXPECT_TRUE(has_line("model forbidden: QKS:J:A:A:2024010100"));
}

TEST_F(ServerTest, SilentClientIsClosedWithoutAnswer) {
  StartServer("<recv_timeout __type=\"u64\">300</recv_timeout>");
  EXPECT_EQ(RawExchange(port_, "", false), "");
  EXPECT_TRUE(has_line("recv timeout"));
}

// Stopping the server ends a connection still receiving and waits for a
// request that is with its worker.
TEST_F(ServerTest, StopClosesSlotsAndWaitsForWorkers) {
  StartServer();
  int silent = ConnectLoopback(port_);
  ASSERT_GE(silent, 0);
  g_handler_hold = true;
  std::string answer = "unset";
  std::thread busy([&] { answer = RawExchange(port_, Post(CallXml("echo", "hello"))); });
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (g_handler_calls.load() == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(g_handler_calls.load(), 1);
  ov3_server *server = server_;
  std::thread stop([server] { ov3_server_destroy(server); });
  // The server is not freed before its worker ends, which the hold keeps.
  while (!server->stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  g_handler_hold = false;
  stop.join();
  server_ = nullptr;
  busy.join();
  EXPECT_EQ(answer, "");  // closed without answer
  char byte;
  EXPECT_EQ(recv(silent, &byte, 1, 0), 0);
  close(silent);
}

std::atomic<bool> g_release_threads{false};

intptr_t wait_for_release(void *) {
  while (!g_release_threads.load()) kzm_thread_delay(5);
  return 0;
}

// With no thread left for a worker, the request gets 500 instead of
// waiting for ever.
TEST_F(ServerTest, RequestWithoutAWorkerThreadGets500) {
  StartServer();
  g_release_threads = false;
  std::vector<int32_t> threads;
  for (int32_t tid; (tid = kzm_thread_create(wait_for_release, nullptr, 4096, 2)) > 0;) threads.push_back(tid);
  std::string answer = RawExchange(port_, Post(CallXml("echo", "hello")));
  g_release_threads = true;
  for (int32_t tid : threads) {
    kzm_thread_join(tid, nullptr);
    kzm_thread_destroy(tid);
  }
  EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.0 500 Internal Error");
  EXPECT_TRUE(has_line("kzm_thread_create(worker) failed."));
  EXPECT_EQ(g_handler_calls.load(), 0);
  // With threads back the server serves again.
  answer = RawExchange(port_, Post(CallXml("echo", "hello")));
  EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.0 200 OK");
}

// Without its wake-up pair the server could never learn that a worker
// ended: when the pair cannot be made there is no server, and no stop.
TEST_F(ServerTest, NoWakeUpPairMeansNoServer) {
  StartLayer();
  Document config("<ov3><server><port __type=\"u16\">0</port><ssl __type=\"bool\">0</ssl></server></ov3>");
  EXPECT_EXIT(
      {
        // No descriptor left for the pair's listening socket.
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = 64;
        setrlimit(RLIMIT_NOFILE, &limit);
        while (open("/dev/null", O_RDONLY) >= 0) {
        }
        bool refused = ov3_server_create(config.Node("/ov3")) == nullptr;
        log_ctl(nullptr, LOG_CTL_FLUSH);
        std::fflush(stderr);
        _exit(refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "no loopback port could be bound.");
}

// A fifteenth connection waits until one of fourteen slots is free.
TEST_F(ServerTest, FifteenthConnectionWaitsForAFreeSlot) {
  StartServer();
  std::vector<int> silent;
  for (int i = 0; i < 14; ++i) {
    int fd = ConnectLoopback(port_);
    ASSERT_GE(fd, 0);
    silent.push_back(fd);
  }
  ASSERT_TRUE(LoggedTimes("new client.", 14));
  std::string answer;
  std::thread fifteenth([&] { answer = RawExchange(port_, Post(CallXml("echo", "hello"))); });
  // Two poll rounds at least pass without the fifteenth being taken.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_EQ(count_of("new client."), 14u);
  EXPECT_EQ(g_handler_calls.load(), 0);
  close(silent.back());  // its slot ends ("end of header not found.")
  silent.pop_back();
  fifteenth.join();
  EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.0 200 OK");
  for (int fd : silent) close(fd);
}

// Writes a document's meta and data parts and names the meta part's key.
struct Parts {
  std::vector<uint8_t> meta, data;
  std::string key;
};

Parts SplitDocument(const std::string &xml) {
  Document doc(xml);
  property_set_flag(doc.prop, PROP_FLAG_BINARY, 0);
  Parts parts;
  std::vector<uint8_t> memory(8192);
  for (bool meta : {true, false}) {
    int32_t file = kzm_memfs_open(memory.data(), (int32_t)memory.size());
    int32_t n = meta ? property_part_write_meta(doc.prop, nullptr, kzm_memfs_write, (uint32_t)file)
                     : property_part_write_data(doc.prop, nullptr, kzm_memfs_write, (uint32_t)file, nullptr, 0);
    kzm_memfs_close((uint32_t)file);
    (meta ? parts.meta : parts.data).assign(memory.begin(), memory.begin() + (n > 0 ? n : 0));
  }
  wtrp_meta_cache *cache = meta_cache_create(2, 65536);
  wtrp_meta_item *item = meta_cache_put(cache, doc.prop, memory.data(), (uint32_t)memory.size());
  uint32_t size = 0;
  uint8_t digest[16];
  meta_cache_item_get(item, &size, digest);
  char key[32];
  meta_key_encode(key, sizeof key, size, digest);
  parts.key = key;
  meta_cache_release(cache, item);
  meta_cache_destroy(cache);
  return parts;
}

TEST_F(ServerTest, ParkedDataPartMeetsItsMetaPartOnlyWithinTheDataTimeout) {
  StartServer("<data_timeout __type=\"u64\">400</data_timeout>");
  // Two documents of different shape: the first's meta part gets cached.
  const Parts shapes[] = {SplitDocument(CallXml("echo", "hello")), SplitDocument(CallXml("other", "hello"))};
  auto split_post = [&](const std::vector<uint8_t> &body, const std::string &header) {
    return Post(std::string(body.begin(), body.end()), "User-Agent: ORVAMO.WTRP/1.1\r\n" + header);
  };
  for (bool late : {false, true}) {
    SCOPED_TRACE(late);
    const Parts &parts = shapes[late];
    std::string ids = late ? " T:2 1 9\r\n" : " T:2 1 7\r\n";
    std::string answer = RawExchange(port_, split_post(parts.data, "X-RPCMeta: " + parts.key + ids));
    ASSERT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.0 204 No Content");
    if (late) {
      ASSERT_TRUE(LoggedTimes("wait_data: timeout: ", 1));
    }
    std::string resend = late ? " T:2 2 9\r\n" : " T:2 2 7\r\n";
    answer = RawExchange(port_, split_post(parts.meta, "X-Meta: " + parts.key + resend));
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")), late ? "HTTP/1.0 500 Internal Error" : "HTTP/1.0 200 OK");
    if (!late) {
      EXPECT_NE(answer.find("X-RPCMeta: "), std::string::npos);
    }
  }
  EXPECT_EQ(g_handler_calls.load(), 1);
}

TEST_F(ServerTest, SettingsThatGiveNoServerOrFewerSlots) {
  StartLayer();
  Document many("<ov3><server><port __type=\"u16\">0</port><ssl __type=\"bool\">0</ssl>"
                "<max_socks __type=\"u32\">20</max_socks></server></ov3>");
  ov3_server *server = ov3_server_create(many.Node("/ov3"));
  ASSERT_NE(server, nullptr);
  EXPECT_TRUE(has_line("max_socks(20)>MAX_SOCKS(14)."));
  EXPECT_EQ(server->settings.max_socks, 14u);
  ov3_server_destroy(server);
  const char *off[] = {"<server><enable __type=\"bool\">0</enable></server>",
                       "<server><port __type=\"u16\">0</port></server>",  // the secure protocol cannot listen
                       ("<server><ssl __type=\"bool\">0</ssl><port __type=\"u16\">0</port></server>"
                        "<debug><fscache><enable_server __type=\"bool\">0</enable_server></fscache></debug>")};
  const char *lines[] = {"ov3-server disabled.", "kzm_net_listen() failed.", "ov3-server disabled for debug."};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(lines[i]);
    Document config(std::string("<ov3>") + off[i] + "</ov3>");
    EXPECT_EQ(ov3_server_create(config.Node("/ov3")), nullptr);
    EXPECT_TRUE(has_line(lines[i]));
  }
}

}  // namespace
}  // namespace ov3test
