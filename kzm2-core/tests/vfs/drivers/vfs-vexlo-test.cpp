// Network console device against a loopback server: the handshake, the
// byte stream after it, refused and silent servers, names and fsroots.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kzm-net-ifinfo.h"
#include "kzm-vfs.h"
#include "net/net-fixture.h"
#include "vfs/vfs.h"
#include "vfs/vfs-boot.h"

namespace {

int32_t vfs_err(int sc) { return KZM_ERROR(KZM_EMOD_VFS, sc); }

const char kGreeting[] = "220 VEXLO Lobby Server\r\n";
const char kAccepted[] = "251 OK\r\n";

void send_text(int fd, const std::string &text) {
  ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

// Bytes up to and including the first "\r\n", or what came before EOF.
std::string read_line(int fd) {
  std::string line;
  char c;
  while (line.size() < 512 && ::recv(fd, &c, 1, 0) == 1) {
    line += c;
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) break;
  }
  return line;
}

std::string read_exactly(int fd, size_t size) {
  std::string data(size, '\0');
  size_t got = 0;
  while (got < size) {
    ssize_t r = ::recv(fd, &data[got], size - got, 0);
    if (r <= 0) break;
    got += (size_t)r;
  }
  data.resize(got);
  return data;
}

// Waits (bounded) for the peer to close: true on EOF, or on a reset (a
// close with unread data).
bool sees_close(int fd) {
  timeval tv{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  char c;
  ssize_t r = ::recv(fd, &c, 1, 0);
  return r == 0 || (r < 0 && errno == ECONNRESET);
}

// Receive and send time-outs of this process's host socket connected to
// `port` on the loopback, as the kernel holds them.
bool HostTimeouts(uint16_t port, timeval *receive, timeval *send) {
  for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::atoi(entry.path().filename().c_str());
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (getpeername(fd, (sockaddr *)&peer, &length) != 0 || peer.sin_family != AF_INET ||
        peer.sin_addr.s_addr != htonl(INADDR_LOOPBACK) || ntohs(peer.sin_port) != port)
      continue;
    socklen_t receive_size = sizeof *receive, send_size = sizeof *send;
    return getsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, receive, &receive_size) == 0 &&
           getsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, send, &send_size) == 0;
  }
  return false;
}

// One-connection loopback server; the session runs on its own thread.
class LoopbackServer {
 public:
  explicit LoopbackServer(uint16_t port = 0) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(port);
    ok_ = ::bind(listener_, (sockaddr *)&sa, sizeof sa) == 0 && ::listen(listener_, 4) == 0;
    socklen_t len = sizeof sa;
    getsockname(listener_, (sockaddr *)&sa, &len);
    port_ = ntohs(sa.sin_port);
  }
  ~LoopbackServer() {
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
  }
  bool ok() const { return ok_; }
  uint16_t port() const { return port_; }
  std::string fsroot() const { return "127.0.0.1:" + std::to_string(port_); }

  void Serve(std::function<void(int)> session) {
    thread_ = std::thread([this, session] {
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      session(fd);
      ::close(fd);
    });
  }
  void Join() { thread_.join(); }

 private:
  int listener_ = -1;
  uint16_t port_ = 0;
  bool ok_ = false;
  std::thread thread_;
};

class VfsVexloTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    BootNet();
    kzm_fs_config config{};
    config.nr_filesys = 4;
    config.nr_mountpoint = 8;
    config.nr_mounttable = 2;
    config.nr_filedesc = 8;
    config.link_limit = 4;
    kzm_fs_boot(fs_memory_.data(), fs_memory_.size() * sizeof fs_memory_[0], &config);
    ASSERT_GT(kzm_fs_addfs(kzm_fs_vexlo_driver()), 0);
  }

  void TearDown() override {
    kzm_fs_umount("/dev/vexlo");
    EXPECT_EQ(kzm_fs_delfs("vexlo"), 0);
    kzm_fs_shutdown();
    NetTest::TearDown();
  }

  // The first adapter with a real address: the loopback adapter's is zeros.
  static std::string MacText() {
    uint8_t macs[192];
    int32_t n = kzm_net_get_info(KZM_NET_INFO_MAC, macs, sizeof macs, nullptr);
    EXPECT_GE(n, 6);
    const uint8_t *mac = macs;
    static const uint8_t kZero[6] = {};
    while (mac + 12 <= macs + n && std::memcmp(mac, kZero, 6) == 0) mac += 6;
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2],
                  mac[3], mac[4], mac[5]);
    return text;
  }

  void MountAt(const std::string &fsroot) {
    ASSERT_GT(kzm_fs_mount("/dev/vexlo", fsroot.c_str(), "vexlo", ""), 0);
  }

  std::vector<uint64_t> fs_memory_ = std::vector<uint64_t>(16384);
};

using Clock = std::chrono::steady_clock;

// Reads exactly size bytes through the file interface, or what came before
// an error or the end.
std::string ReadAll(int32_t fd, int32_t size) {
  std::string data((size_t)size, '\0');
  int32_t got = 0;
  while (got < size) {
    int32_t r = kzm_fs_read(fd, &data[(size_t)got], (uint32_t)(size - got));
    if (r <= 0) break;
    got += r;
  }
  data.resize((size_t)got);
  return data;
}

TEST_F(VfsVexloTest, HandshakeThenByteStreamBothWays) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  std::string request, written, vector_written;
  server.Serve([&](int fd) {
    // The greeting in small pieces; the answer shares a segment with the
    // first stream bytes, which the handshake must leave unread.
    send_text(fd, "220 VE");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    send_text(fd, "XLO Lobby");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    send_text(fd, " Server\r\n");
    request = read_line(fd);
    send_text(fd, std::string(kAccepted) + "hello");
    written = read_exactly(fd, 5);
    vector_written = read_exactly(fd, 6);
    send_text(fd, "abcdef");
    send_text(fd, "late");
    sees_close(fd);
  });
  MountAt(server.fsroot());
  int32_t fd = kzm_fs_open("/dev/vexlo/Ab_9zZ01", KZM_O_RDWR, 0);
  ASSERT_GT(fd, 0);

  EXPECT_EQ(ReadAll(fd, 5), "hello");
  // The handshake's 1000 ms limits are gone: the stream waits for a silent
  // peer as long as it keeps silent.
  timeval receive_limit{1, 0}, send_limit{1, 0};
  ASSERT_TRUE(HostTimeouts(server.port(), &receive_limit, &send_limit));
  EXPECT_EQ(receive_limit.tv_sec * 1000000 + receive_limit.tv_usec, 0);
  EXPECT_EQ(send_limit.tv_sec * 1000000 + send_limit.tv_usec, 0);
  EXPECT_EQ(kzm_fs_write(fd, "12345", 5), 5);
  char w1[] = "uvw", w2[] = "xyz";
  kzm_iovec out[2] = {{w1, 3}, {w2, 3}};
  EXPECT_EQ(kzm_fs_writev(fd, out, 2), 6);

  char r1[2], r2[4];
  kzm_iovec in[2] = {{r1, 2}, {r2, 4}};
  int32_t r = kzm_fs_readv(fd, in, 2);
  ASSERT_GT(r, 0);
  std::string vector_read = std::string(r1, (size_t)std::min(r, 2)) +
                            std::string(r2, (size_t)std::max(r - 2, 0));
  EXPECT_EQ(vector_read + ReadAll(fd, 6 - r), "abcdef");
  EXPECT_EQ(ReadAll(fd, 4), "late");
  EXPECT_EQ(kzm_fs_close(fd), 0);
  server.Join();
  EXPECT_EQ(request, "PCB " + MacText() + " Ab_9zZ01\r\n");
  EXPECT_EQ(written, "12345");
  EXPECT_EQ(vector_written, "uvwxyz");
}

TEST_F(VfsVexloTest, RequestLineForTheDefaultChannel) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  std::string request;
  server.Serve([&](int fd) {
    send_text(fd, kGreeting);
    request = read_line(fd);
    send_text(fd, kAccepted);
    sees_close(fd);
  });
  MountAt(server.fsroot());
  int32_t fd = kzm_fs_open("/dev/vexlo/default", 0x32, 0644);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(kzm_fs_close(fd), 0);
  server.Join();
  std::string mac = MacText();
  ASSERT_EQ(mac.size(), 17u);
  EXPECT_EQ(request, "PCB " + mac + " default\r\n");
}

TEST_F(VfsVexloTest, WrongGreetingOrAnswerIsRefusedAndClosed) {
  struct Case {
    const char *label;
    std::string greeting;
    std::string answer;
    int32_t expected;
  } const cases[] = {
      {"greeting byte", "220 VEXLO Lobby Server\n\n", kAccepted, vfs_err(KZM_SC_CONNREFUSED)},
      {"greeting case", "220 vexlo Lobby Server\r\n", kAccepted, vfs_err(KZM_SC_CONNREFUSED)},
      {"answer code", kGreeting, "250 OK\r\n", vfs_err(KZM_SC_CONNREFUSED)},
      {"greeting cut", "220 VEX", "", vfs_err(KZM_SC_CONNRESET)},
      {"answer cut", kGreeting, "251", vfs_err(KZM_SC_CONNRESET)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    bool closed = false;
    bool cut = c.expected == vfs_err(KZM_SC_CONNRESET);
    server.Serve([&](int fd) {
      send_text(fd, c.greeting);
      if (c.greeting == kGreeting) read_line(fd);
      send_text(fd, c.answer);
      if (cut) return;  // the server hangs up mid-text
      closed = sees_close(fd);
    });
    MountAt(server.fsroot());
    EXPECT_EQ(kzm_fs_open("/dev/vexlo/chan", KZM_O_RDWR, 0), c.expected);
    server.Join();
    if (!cut) {
      EXPECT_TRUE(closed);
    }
    EXPECT_EQ(kzm_fs_umount("/dev/vexlo"), 0);
  }
}

TEST_F(VfsVexloTest, SilentServerTimesOutAndNoServerIsRefused) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  server.Serve([](int fd) { sees_close(fd); });
  MountAt(server.fsroot());
  Clock::time_point start = Clock::now();
  EXPECT_EQ(kzm_fs_open("/dev/vexlo/quiet", KZM_O_RDWR, 0), kNetTimeout);
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  EXPECT_GE(waited.count(), 500);
  EXPECT_LT(waited.count(), 20000);
  server.Join();
  EXPECT_EQ(kzm_fs_umount("/dev/vexlo"), 0);

  uint16_t closed_port;
  {
    LoopbackServer gone;
    closed_port = gone.port();
  }
  MountAt("127.0.0.1:" + std::to_string(closed_port));
  EXPECT_EQ(kzm_fs_open("/dev/vexlo/nobody", KZM_O_RDWR, 0), kNetRefused);
}

TEST_F(VfsVexloTest, FsrootWithoutPortUsesTheDefaultPort) {
  LoopbackServer server(42197);
  if (!server.ok()) GTEST_SKIP() << "port 42197 is taken";
  server.Serve([](int fd) {
    send_text(fd, kGreeting);
    read_line(fd);
    send_text(fd, kAccepted);
    sees_close(fd);
  });
  MountAt("127.0.0.1");
  int32_t fd = kzm_fs_open("/dev/vexlo/default", KZM_O_RDWR, 0);
  EXPECT_GT(fd, 0);
  if (fd > 0) kzm_fs_close(fd);
  server.Join();
}

TEST_F(VfsVexloTest, BadFsrootsFailTheMount) {
  const std::string cases[] = {"127.0.0.1:0",     "127.0.0.1:65536", "127.0.0.1:99999",
                               "127.0.0.1:12a4",  "127.0.0.1:",      "127.0.0.1:-1",
                               "300.1.2.3:42197", "bad!host",        std::string(256, 'a')};
  for (const std::string &fsroot : cases) {
    SCOPED_TRACE(fsroot.substr(0, 40));
    EXPECT_EQ(kzm_fs_mount("/dev/vexlo", fsroot.c_str(), "vexlo", ""), vfs_err(KZM_SC_INVAL));
  }
  MountAt("127.0.0.1:65535");
}

TEST_F(VfsVexloTest, NamesAreShortPlainWordsDirectlyUnderTheMount) {
  MountAt("127.0.0.1:9");
  struct {
    const char *path;
    int32_t expected;
  } const cases[] = {
      {"/dev/vexlo/abcdefghi", vfs_err(KZM_SC_NAMETOOLONG)},
      {"/dev/vexlo/a.b", vfs_err(KZM_SC_NXIO)},
      {"/dev/vexlo/a-b", vfs_err(KZM_SC_NXIO)},
      {"/dev/vexlo/a/b", vfs_err(KZM_SC_NXIO)},
      {"/dev/vexlo", vfs_err(KZM_SC_NXIO)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(kzm_fs_open(c.path, KZM_O_RDWR, 0), c.expected);
  }
}

TEST_F(VfsVexloTest, NoDirectoryNoSeekNoStatus) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  server.Serve([](int fd) {
    send_text(fd, kGreeting);
    read_line(fd);
    send_text(fd, kAccepted);
    sees_close(fd);
  });
  MountAt(server.fsroot());
  int32_t fd = kzm_fs_open("/dev/vexlo/chan", KZM_O_RDWR, 0);
  ASSERT_GT(fd, 0);
  kzm_stat st{};
  EXPECT_EQ(kzm_fs_lseek(fd, 0, 0), vfs_err(KZM_SC_NOSYS));
  EXPECT_EQ(kzm_fs_fstat(fd, &st), 0);
  EXPECT_EQ(kzm_fs_lstat("/dev/vexlo/chan", &st), 0);
  EXPECT_EQ(kzm_fs_fflush(fd), 0);
  EXPECT_EQ(kzm_fs_close(fd), 0);
  server.Join();
  EXPECT_EQ(kzm_fs_opendir("/dev/vexlo/chan"), vfs_err(KZM_SC_NOSYS));
  EXPECT_EQ(kzm_fs_mkdir("/dev/vexlo/sub", 0755), vfs_err(KZM_SC_NOSYS));
  EXPECT_EQ(kzm_fs_unlink("/dev/vexlo/chan"), vfs_err(KZM_SC_NOSYS));
}

}  // namespace
