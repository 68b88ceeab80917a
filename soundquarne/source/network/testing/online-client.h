// The online client as the launcher boots it, on the whole platform core,
// its directory, tracker and facility answered by the client's scripted
// peer on 127.0.0.1. The facility answer is the shop's location the
// module's queries read.
#ifndef APP_TESTS_ONLINE_CLIENT_H
#define APP_TESTS_ONLINE_CLIENT_H

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kzm-property.h"
#include "kzm-vfs.h"
#include "ov3.h"
#include "peer-periodic.h"
#include "peer-services.h"

namespace app_test {

// The launcher's online-service configuration with the service on and
// its directory at url.
inline std::string OnlineClientConfig(const std::string &url) {
  std::ifstream in(KZM_LAUNCHER_OV3_CONFIG);
  std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string off = "<service __type=\"u8\">0</service>";
  size_t at = config.find(off);
  if (at == std::string::npos) return "";
  config.replace(at, off.size(), "<service __type=\"u8\">1</service>");
  config.insert(config.rfind("</ov3>"), "<network><services __type=\"str\">" + url +
                                            "</services></network><debug><fscache><enable_server __type=\"bool\">0"
                                            "</enable_server></fscache></debug>");
  return config;
}

class OnlineClient {
 public:
  OnlineClient() = default;
  OnlineClient(const OnlineClient &) = delete;
  OnlineClient &operator=(const OnlineClient &) = delete;
  // The peer runs on a platform thread: this ends before the platform.
  ~OnlineClient() {
    if (booted_) ov3_shutdown();
    if (config_) property_destroy(config_);
    if (mounted_) kzm_fs_umount("/dev/nvram");
    peer_.reset();
  }

  // Boots the client with its nonvolatile files in `root`; the caller
  // waits for "update done.", after which it holds the shop's location.
  void Boot(const std::string &root, const std::string &facilityBody) {
    peer_ = std::make_unique<ov3test::TestPeer>();
    ov3test::ScriptServices(*peer_, ov3test::PeerDirectory(*peer_));
    ov3test::ScriptTracker(*peer_, {{{"time", "1700000000"}}});
    peer_->Script("facility.get", ov3test::ModuleAnswer("facility", 0, 3600, facilityBody));
    ASSERT_GT(kzm_fs_mount("/dev/nvram", root.c_str(), "fs", nullptr), 0);
    mounted_ = true;
    std::ifstream coin(KZM_LAUNCHER_COIN_SETTINGS);
    std::ofstream(root + "/coin.xml") << coin.rdbuf();
    const std::string config = OnlineClientConfig(peer_->Url("/service/services/services/"));
    ASSERT_FALSE(config.empty());
    memory_.assign((1u << 16) / 8, 0);
    config_ = property_mem_read(config.data(), (uint32_t)config.size(),
                                PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                memory_.data(), (uint32_t)(memory_.size() * 8));
    ASSERT_NE(config_, nullptr);
    ov3_boot(property_search(config_, nullptr, "/ov3"));
    booted_ = true;
  }

 private:
  std::unique_ptr<ov3test::TestPeer> peer_;
  std::vector<uint64_t> memory_;
  property config_ = nullptr;
  bool mounted_ = false, booted_ = false;
};

}  // namespace app_test

#endif
