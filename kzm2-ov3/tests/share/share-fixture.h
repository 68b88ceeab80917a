// Boots the platform core and the file share with a share configuration
// written into the test directory; the pool lies under "/dev/nvram".
#ifndef OV3_TESTS_SHARE_FIXTURE_H
#define OV3_TESTS_SHARE_FIXTURE_H

#include <fcntl.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "kzm-crc.h"
#include "kzm-std.h"
#include "ov3-core.h"
#include "ov3-fixture.h"
#include "ov3-share.h"
#include "share-boot.h"
#include "share.h"

namespace ov3test {

constexpr const char *kPoolDir = "nvram/fscache";

// A cache file laid out by the test itself: 48-byte header, big-endian
// fields, CRC-16 over bytes 0..3 and 8..47 with its complement.
struct CacheFile {
  uint32_t magic = 0x8ADF327Au;
  uint32_t size = 0x7FFFFFFF;
  uint32_t timestamp = 0;
  uint8_t compressed = 0;
  uint8_t md5[16] = {};
  bool break_crc = false;
  bool break_complement = false;

  std::vector<uint8_t> Header() const {
    std::vector<uint8_t> h(48, 0);
    auto be = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) h[at + i] = (uint8_t)(v >> (24 - 8 * i));
    };
    be(0, magic);
    be(8, size);
    be(12, timestamp);
    h[16] = compressed;
    std::memcpy(&h[32], md5, 16);
    uint16_t crc = crc16(crc16(0, h.data(), 4), h.data() + 8, 40);
    if (break_crc) crc ^= 1;
    uint16_t complement = (uint16_t)~crc;
    if (break_complement) complement ^= 0x100;
    h[4] = (uint8_t)(crc >> 8), h[5] = (uint8_t)crc;
    h[6] = (uint8_t)(complement >> 8), h[7] = (uint8_t)complement;
    return h;
  }
};

inline void OsslMd5(const void *data, size_t size, uint8_t out[16]) {
  EVP_Digest(data, size, out, nullptr, EVP_md5(), nullptr);
}

inline std::string HexId(const share_fid &fid) {
  char hex[33];
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", fid.b[i]);
  return hex;
}

inline std::string PoolPath(const std::string &hex) {
  return std::string(kPoolDir) + "/" + hex[0] + "/" + hex;
}

inline void WriteFile(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()), (std::streamsize)bytes.size());
}

inline bool Exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

inline void Md5Of(const std::string &data, uint8_t out[16]) {
  OsslMd5(data.data(), data.size(), out);
}

class ShareTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BootCore();
    // Every finalize would wait out the peer server's accept of a second.
    share_fscache_server_set_accept_timeout(50);
    ASSERT_GE(std_setenv("/env/profile/soft_id_code", "JRM:J:A:A:2026121700"), 0);
    ASSERT_GE(std_setenv("/env/profile/system_id", "0123456789ABCDEF"), 0);
    mkdir("nvram/fscache", 0755);
    for (const char *hex = "0123456789abcdef"; *hex; ++hex)
      mkdir((std::string(kPoolDir) + "/" + *hex).c_str(), 0755);
  }
  void TearDown() override {
    if (booted_) share_finalize(nullptr);
    share_commander_wall_clock(nullptr);
    share_fscache_server_set_accept_timeout(0);
    share_fscache_server_set_bind_pause(0);
    ov3_option_set(OV3_OPT_PRODUCT, 0);
    CoreTest::TearDown();
  }

  // body: the children of "/share". Without a debug node of its own a
  // test runs no peer server: the fixed port stays free for other runs.
  void Boot(const std::string &body, property_node debug = nullptr) {
    std::ofstream("share-config.xml")
        << "<share><pool_dir __type=\"str\">/dev/nvram/fscache</pool_dir>" << body << "</share>";
    share_boot(owner_, "/share-config.xml", debug ? debug : no_server_.Node("/fscache"));
    booted_ = true;
  }
  void Finish() {
    share_finalize(nullptr);
    booted_ = false;
  }

  share_config_info Info() {
    share_config_info info;
    EXPECT_EQ(share_ctrl(SHARE_CTRL_CONFIG_INFO, &info), 0);
    return info;
  }

  // The id computed here with OpenSSL: MD5 of "ov3-share", the model code
  // and the alias, each with its NUL.
  static share_fid Fid(const char *alias) {
    std::string bytes = std::string("ov3-share", 10) + std::string("JRM", 4) + alias;
    bytes.push_back(0);
    share_fid fid;
    OsslMd5(bytes.data(), bytes.size(), fid.b);
    return fid;
  }

  // A cache file for the alias with the given content and header.
  std::string PutFile(const char *alias, const std::string &content, CacheFile header) {
    std::string path = PoolPath(HexId(Fid(alias)));
    std::vector<uint8_t> bytes = header.Header();
    bytes.insert(bytes.end(), content.begin(), content.end());
    WriteFile(path, bytes);
    return path;
  }

  bool booted_ = false;
  ov3_client *owner_ = nullptr;  // whose RPC context the package lists call on
  Document no_server_{"<fscache><enable_server __type=\"bool\">0</enable_server></fscache>"};
};

}  // namespace ov3test

#endif
