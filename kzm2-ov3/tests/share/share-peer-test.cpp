// The peer transfer protocol on one machine: the share's server answers a
// raw client the test drives, and the share's client talks to a scripted
// peer the test runs.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "kzm-crc.h"
#include "kzm-url.h"
#include "served-fixture.h"
#include "support/held-port.h"

namespace ov3test {
namespace {

constexpr const char *kAlias = "pkg/peer.bin";

uint16_t FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr *>(&a), &n);
  close(fd);
  return ntohs(a.sin_port);
}

void PutLe32(std::string *s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s->push_back((char)(v >> (8 * i)));
}

// One framed message; length and CRC can be forced wrong.
struct Frame {
  std::string model = "JRM";
  char version = '2';
  std::string body;
  int length = -1;  // -1: 8 + body
  bool break_crc = false;

  std::string Bytes() const {
    uint32_t total = length < 0 ? 8 + (uint32_t)body.size() : (uint32_t)length;
    std::string h = model.substr(0, 3) + version;
    h.push_back((char)(total >> 8));
    h.push_back((char)total);
    h.append(2, '\0');
    uint16_t crc = crc16(crc16(0, h.data(), 8), body.data(), (int32_t)body.size());
    if (break_crc) crc ^= 1;
    h[6] = (char)(crc >> 8);
    h[7] = (char)crc;
    return h + body;
  }
};

std::string Request(const share_fid &fid, uint32_t offset) {
  std::string body(reinterpret_cast<const char *>(fid.b), 16);
  PutLe32(&body, offset);
  return body;
}

std::string Response(uint32_t size, const std::string &content_for_sum, uint32_t timestamp) {
  std::string body;
  PutLe32(&body, size);
  uint8_t md5[16];
  Md5Of(content_for_sum, md5);
  body.append(reinterpret_cast<const char *>(md5), 16);
  body.append(4, '\0');
  PutLe32(&body, timestamp);
  return body;
}

int Connect(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  timeval tv = {30, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Everything the other side sends until it closes.
std::string ReadAll(int fd) {
  std::string all;
  char buffer[4096];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) all.append(buffer, (size_t)n);
  return all;
}

class SharePeer : public ServedShareTest {
 protected:
  // Without a port a server listens on one the system picks, which the
  // share's information reports; a share without a server gets a free
  // port for the peer the test runs.
  void BootPeer(bool server, const std::string &extra = "", uint16_t port = 0) {
    if (!port && !server) port = FreePort();
    debug_ = std::make_unique<Document>("<fscache><proxy_port __type=\"u16\">" + std::to_string(port) +
                                        "</proxy_port><enable_server __type=\"bool\">" +
                                        std::to_string(server) + "</enable_server></fscache>");
    Boot("<verbose __type=\"bool\">1</verbose><log_mask __type=\"u16\">1</log_mask>" + extra,
         debug_->Node("/fscache"));
    port_ = Info().proxy_port;
    share_addr_register(Loopback());
  }
  static uint32_t Loopback() { return htonl(INADDR_LOOPBACK); }
  // The server thread logs what it refused; polled with a generous limit.
  static bool WaitFor(const std::string &line) {
    for (int i = 0; i < 6000; ++i) {
      if (has_line(line)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::string Exchange(const std::string &bytes) {
    int fd = Connect(port_);
    EXPECT_GE(fd, 0);
    if (fd < 0) return "";
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::string answer = ReadAll(fd);
    close(fd);
    return answer;
  }

  // A whole cache file of the alias, or a partial one.
  std::string PutContent(const char *alias, const std::string &whole, size_t present, uint32_t stamp) {
    CacheFile h;
    h.size = (uint32_t)whole.size();
    h.timestamp = stamp;
    Md5Of(whole, h.md5);
    return PutFile(alias, whole.substr(0, present), h);
  }

  share_fscache_entry *Entry(const char *alias) {
    share_fid fid = Fid(alias);
    share_fscache_entry *e = share_fscache_entry_find(&fid, true);
    EXPECT_NE(e, nullptr);
    return e;
  }

  std::unique_ptr<Document> debug_;
  uint16_t port_ = 0;
};

TEST_F(SharePeer, ServerRefusesBadFramesAndAnswersNothing) {
  BootPeer(true);
  const std::string content = Content(5000);
  PutContent(kAlias, content, content.size(), 1700000000);
  share_fid fid = Fid(kAlias);
  Frame good;
  good.body = Request(fid, 0);
  Frame too_short = good, too_long = good, foreign = good, wide = good, crc = good, version = good;
  too_short.length = 8;
  too_long.length = 4097;
  foreign.model = "ABC";
  wide.body += 'x';  // 21 bytes
  crc.break_crc = true;
  version.version = '3';
  const struct {
    const Frame *frame;
    const char *line;
  } cases[] = {
      {&too_short, "recv: too short req."}, {&too_long, "recv: too big req."},
      {&foreign, "recv: bad magic."},       {&wide, "recv: too short buffer. sz=20"},
      {&crc, "recv: crc error."},           {&version, "recv: bad ver."},
  };
  for (const auto &c : cases) {
    clear_log();
    EXPECT_EQ(Exchange(c.frame->Bytes()), "") << c.line;
    EXPECT_TRUE(WaitFor(c.line)) << c.line;
  }
}

TEST_F(SharePeer, ServerStreamsFromTheOffsetAndRefusesUnknownSizes) {
  BootPeer(true);
  const std::string content = Content(5000);
  PutContent(kAlias, content, content.size(), 1700000000);
  share_fid fid = Fid(kAlias);
  const std::string response = Frame{"JRM", '2', Response(5000, content, 1700000000)}.Bytes();
  const struct {
    uint32_t offset;
    std::string stream;
  } cases[] = {{0, content}, {1000, content.substr(1000)}, {5000, ""}};
  for (const auto &c : cases) {
    Frame request;
    request.body = Request(fid, c.offset);
    EXPECT_EQ(Exchange(request.Bytes()), response + c.stream) << c.offset;
  }

  // An entry of unknown size gets no response at all.
  share_fid unknown = Fid("pkg/unknown");
  Frame request;
  request.body = Request(unknown, 0);
  EXPECT_EQ(Exchange(request.Bytes()), "");
  EXPECT_TRUE(WaitFor("bad status"));
}

int32_t FillOnce(void *user, char *alias, char *path) {
  auto *calls = static_cast<std::atomic<int> *>(user);
  if ((*calls)++) return -1;
  std::snprintf(alias, 64, "pkg/never");
  std::snprintf(path, 177, "http://127.0.0.1:1/never.bin");
  return 0;
}
int32_t KeepWaiting(void *, const char *, int32_t, const share_fscache_stat *) { return 50; }

TEST_F(SharePeer, FinalizeReturnsWhileAWorkerAPeerConnectionAndABatchRun) {
  StartServer();
  BootPeer(true, "<fast_start __type=\"bool\">1</fast_start>"
                 "<server><max_bps_direct __type=\"u32\">1000</max_bps_direct></server>");
  ASSERT_EQ(share_fscache_link(kAlias, server_.Url("/a.bin").c_str()), 0);
  share_fscache_stat st = {};
  ASSERT_TRUE(WaitUntil([&] { return share_fscache_lstat(kAlias, &st) == 1 && st.started != 0; }));
  int peer = Connect(port_);
  ASSERT_GE(peer, 0);
  send(peer, "JRM", 3, MSG_NOSIGNAL);  // half a header: the server waits for the rest
  ASSERT_TRUE(WaitFor("connected from"));
  std::atomic<int> calls{0};
  bool batch_result = true;
  share_batch_options options = {KeepWaiting, nullptr, nullptr, 30000, 1};
  std::thread batch([&] { batch_result = share_batch_download(&calls, FillOnce, 1, &options); });
  ASSERT_TRUE(WaitUntil([&] { return calls.load() > 0; }));  // inside the batch, its item in flight
  Finish();  // returns: the worker stops, the connection is cut, the batch leaves
  batch.join();
  EXPECT_FALSE(batch_result);
  EXPECT_EQ(ReadAll(peer), "");
  close(peer);
  EXPECT_FALSE(share_batch_download(&calls, FillOnce, 1, &options));  // no share any more
}

// Configured 0, the server listens where the system put it, and the
// share's information names that port.
TEST_F(SharePeer, PortZeroServesOnThePortTheSystemPicked) {
  BootPeer(true);
  ASSERT_NE(port_, 0);
  int32_t state = -1;
  ASSERT_EQ(share_ctrl(SHARE_CTRL_SERVER_STATE, &state), 0);
  EXPECT_EQ(state, SHARE_SERVER_SERVING);
  int fd = Connect(port_);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_TRUE(WaitFor("connected from"));
}

// A port another program holds is retried by the server's thread: the boot
// goes on, and the server listens once the port is free.
TEST_F(SharePeer, ServerTakesAHeldPortOnceItIsFree) {
  HeldPort held;
  ASSERT_NE(held.port(), 0);
  BootPeer(true, "", held.port());
  EXPECT_TRUE(has_line("bind failed. retry."));
  held.Release();
  int fd = -1;
  EXPECT_TRUE(WaitUntil([&] { return (fd = Connect(port_)) >= 0; }, 30));
  if (fd >= 0) close(fd);
  EXPECT_TRUE(WaitFor("connected from"));
}

// A port that stays taken past the retries' give-up count no longer ends
// the process: one line a retry period, one line saying that peers go
// unserved, the state says why, and the port is still taken once it is
// free. The pause between binds is shortened to a millisecond.
TEST_F(SharePeer, PortTakenPastTheGiveUpCountLeavesTheProcessRunning) {
  HeldPort held;
  ASSERT_NE(held.port(), 0);
  share_fscache_server_set_bind_pause(1);
  int32_t state = -1;
  ASSERT_EQ(share_ctrl(SHARE_CTRL_SERVER_STATE, &state), 0);
  EXPECT_EQ(state, SHARE_SERVER_OFF);
  BootPeer(true, "", held.port());
  const std::string gave_up = "bind failed. port " + std::to_string(held.port()) + " stays taken";
  EXPECT_TRUE(WaitFor(gave_up));
  EXPECT_TRUE(WaitUntil([] { return count_of("bind failed. retry.") >= 22; }, 30));
  EXPECT_EQ(count_of(gave_up), 1u);
  ASSERT_EQ(share_ctrl(SHARE_CTRL_SERVER_STATE, &state), 0);
  EXPECT_EQ(state, SHARE_SERVER_PORT_TAKEN);
  EXPECT_EQ(share_ctrl(SHARE_CTRL_SERVER_STATE, nullptr), SHARE_ERR(SC_INVAL));
  // Retries 16 attempts apart: about a line for every 16 ms here.
  size_t lines = count_of("bind failed. retry.");
  EXPECT_LT(lines, 400u) << "a line for every retry";
  held.Release();
  EXPECT_TRUE(WaitUntil([&] {
    share_ctrl(SHARE_CTRL_SERVER_STATE, &state);
    return state == SHARE_SERVER_SERVING;
  }, 30));
  int fd = Connect(port_);
  EXPECT_GE(fd, 0);
  if (fd >= 0) close(fd);
}

// A peer answering one request with the given bytes; it records the request.
class ScriptedPeer {
 public:
  ScriptedPeer(uint16_t port, std::string answer) : answer_(std::move(answer)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = bind(listener_, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && listen(listener_, 1) == 0;
    if (ok_) thread_ = std::thread([this] { Serve(); });
  }
  ~ScriptedPeer() {
    if (thread_.joinable()) thread_.join();
    close(listener_);
  }
  bool ok() const { return ok_; }
  std::string request() {
    if (thread_.joinable()) thread_.join();
    return request_;
  }

 private:
  void Serve() {
    int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    char buffer[28];
    size_t got = 0;
    for (ssize_t n; got < sizeof buffer && (n = recv(fd, buffer + got, sizeof buffer - got, 0)) > 0;)
      got += (size_t)n;
    request_.assign(buffer, got);
    send(fd, answer_.data(), answer_.size(), MSG_NOSIGNAL);
    close(fd);
  }

  int listener_ = -1;
  bool ok_ = false;
  std::string answer_, request_;
  std::thread thread_;
};

struct Fetched {
  int32_t result, reason;
};

class SharePeerClient : public SharePeer {
 protected:
  void SetUp() override {
    ServedShareTest::SetUp();
    BootPeer(false);
  }
  void TearDown() override {
    if (entry_) share_fscache_entry_release(entry_);
    ServedShareTest::TearDown();
  }
  Fetched Fetch(const std::string &answer, std::string *request = nullptr) {
    ScriptedPeer peer(port_, answer);
    EXPECT_TRUE(peer.ok());
    share_entry_lock(entry_);
    entry_->source.address = Loopback();
    share_entry_unlock(entry_);
    share_worker w = {entry_};
    Fetched f = {};
    f.result = share_proto_fscache(&w, nullptr, &f.reason);
    if (request) *request = peer.request();
    return f;
  }
  share_fscache_entry *entry_ = nullptr;
};

TEST_F(SharePeerClient, PartialEntryResumesFromItsOffsetAndChecksTheSum) {
  const std::string content = Content(5000);
  PutContent(kAlias, content, 2000, 1700000000);
  entry_ = Entry(kAlias);
  std::string request;
  Fetched f = Fetch(Frame{"JRM", '2', Response(5000, content, 1700000000)}.Bytes() + content.substr(2000),
                    &request);
  EXPECT_EQ(f.result, 0);
  EXPECT_EQ(f.reason, 0);
  EXPECT_EQ(entry_->state, 5);
  Frame expected;
  expected.body = Request(Fid(kAlias), 2000);
  EXPECT_EQ(request, expected.Bytes());
}

TEST_F(SharePeerClient, PeerClaimsNeverChangeWhatTheEntryKnows) {
  const std::string content = Content(5000);
  PutContent(kAlias, content, 1000, 1700000000);
  entry_ = Entry(kAlias);
  uint8_t sum[16];
  Md5Of(content, sum);
  const struct {
    const char *what;
    std::string answer;
  } cases[] = {
      // Newer, with another size and sum: refused, the listed content stays.
      {"newer other content", Frame{"JRM", '2', Response(3000, Content(3000, 'z'), 1800000000)}.Bytes() +
                                 Content(3000, 'z')},
      // Older than ours while ours is partial: never complete.
      {"older cache", Frame{"JRM", '2', Response(5000, content, 1600000000)}.Bytes()},
      // Nothing: the peer has no size for it.
      {"no response", ""},
      // Altered bytes under the right header: the sum decides.
      {"altered", Frame{"JRM", '2', Response(5000, content, 1700000000)}.Bytes() + Content(4000, 'y')},
  };
  for (const auto &c : cases) {
    Fetched f = Fetch(c.answer);
    EXPECT_EQ(f.result, 1) << c.what;
    EXPECT_NE(entry_->state, 5) << c.what;
    EXPECT_EQ(entry_->size, 5000) << c.what;
    EXPECT_EQ(std::memcmp(entry_->sum, sum, 16), 0) << c.what;
    if (std::string(c.what) != "altered") {
      EXPECT_EQ(f.reason, SHARE_REASON_PEER) << c.what;
      EXPECT_FALSE(share_addr_allowed(Loopback(), false)) << c.what;  // denied for a while
    } else {
      EXPECT_EQ(f.reason, SHARE_REASON_SUM) << c.what;
    }
    share_clock_advance(31);  // past retry_time_server
  }
}

}  // namespace
}  // namespace ov3test
