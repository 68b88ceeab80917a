// The file share booted beside a package server that serves the test
// directory's "served" folder; /a.bin holds 5000 bytes at first.
#ifndef OV3_TESTS_SERVED_FIXTURE_H
#define OV3_TESTS_SERVED_FIXTURE_H

#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <functional>
#include <thread>

#include "package-server/package-server.h"
#include "share-fixture.h"

namespace ov3test {

constexpr time_t kServedTime = 1700000000;  // the served files' mtime

inline std::string Content(size_t size, char seed = 'a') {
  std::string s(size, 0);
  for (size_t i = 0; i < size; ++i) s[i] = (char)(seed + (i * 7 + i / 251) % 26);
  return s;
}

inline std::string Md5Hex(const std::string &data) {
  share_fid digest;
  Md5Of(data, digest.b);
  return HexId(digest);
}

// A multiple of every period the tests use: the direct schedule starts at
// "now" and is put off by its whole spread.
inline uint64_t WholeWallClock() { return 1800000000000ull; }

// Polls a condition another thread makes true; false after a generous limit.
inline bool WaitUntil(const std::function<bool()> &done, int seconds = 60) {
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class ServedShareTest : public ShareTest {
 protected:
  void SetUp() override {
    ShareTest::SetUp();
    mkdir("served", 0755);
    Serve("/a.bin", Content(5000));
  }
  void TearDown() override {
    server_.Stop();
    ShareTest::TearDown();
  }

  void Serve(const std::string &path, const std::string &content) {
    std::string file = "served" + path;
    WriteFile(file, std::vector<uint8_t>(content.begin(), content.end()));
    utimbuf times = {kServedTime, kServedTime};
    utime(file.c_str(), &times);
  }
  void StartServer(const std::vector<std::string> &faults = {}) {
    server_.Stop();
    ASSERT_TRUE(server_.Start(dir_ + "/served", dir_ + "/server.log", faults));
  }
  void BootShare(const std::string &extra = "") {
    Boot("<server><max_bps_direct __type=\"u32\">10000000</max_bps_direct></server>" + extra);
  }
  std::vector<std::string> Requests() { return server_.LogLines(); }

  std::string CachedData(const char *alias) {
    std::ifstream in(PoolPath(HexId(Fid(alias))), std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.size() >= 48 ? all.substr(48) : std::string();
  }

  PackageServer server_;
};

}  // namespace ov3test

#endif
