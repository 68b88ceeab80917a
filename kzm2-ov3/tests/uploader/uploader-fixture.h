// The uploader booted against the scripted peer, its files in the nvram
// folder, every completion callback recorded.
#ifndef OV3_TESTS_UPLOADER_FIXTURE_H
#define OV3_TESTS_UPLOADER_FIXTURE_H

#include <openssl/sha.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ov3-client.h"
#include "uploader.h"
#include "wtrp/transport-fixture.h"

namespace ov3test {

struct UploadDone {
  std::string uid;
  std::vector<std::string> paths;
  int32_t result;
};

inline std::mutex g_upload_lock;
inline std::vector<UploadDone> g_uploads;
inline std::vector<UploadDone> g_other_uploads;

inline void record_into(std::vector<UploadDone> *into, const char *uid, const ov3_uploader_file *files, int32_t count,
                        int32_t result) {
  UploadDone done{uid, {}, result};
  for (int32_t i = 0; i < count; ++i) done.paths.push_back(files[i].file_path);
  std::lock_guard<std::mutex> guard(g_upload_lock);
  into->push_back(done);
}
inline void upload_done(const char *uid, const ov3_uploader_file *files, int32_t count, int32_t result) {
  record_into(&g_uploads, uid, files, count, result);
}
inline void other_upload_done(const char *uid, const ov3_uploader_file *files, int32_t count, int32_t result) {
  record_into(&g_other_uploads, uid, files, count, result);
}

inline std::string Sha256Hex(const std::string &content) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char *>(content.data()), content.size(), digest);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : digest) hex += {kHex[b >> 4], kHex[b & 15]};
  return hex;
}

inline bool WaitFor(const std::function<bool()> &condition) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class UploaderTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    {
      std::lock_guard<std::mutex> guard(g_upload_lock);
      g_uploads.clear();
      g_other_uploads.clear();
    }
    StartLayer();
    owner_.wtrp = Context();
  }
  void TearDown() override {
    if (booted_) ov3_uploader_shutdown(nullptr);
    TransportTest::TearDown();
  }

  // Boots with these settings (XML children of "uploader"); routed: the
  // service URL of "uploader" exists, so the thread starts working.
  void Boot(const std::string &settings, bool routed = true) {
    if (routed) Route("uploader", peer_->Url("/svc/"));
    config_doc_ = std::make_unique<Document>("<cfg><uploader><enable __type=\"u8\">1</enable>" + settings +
                                             "</uploader></cfg>");
    ov3_uploader_boot(&owner_, config_doc_->Node("/cfg"), "ABCDEF0123456789ABCDEF0123");
    booted_ = true;
    if (routed) WaitAlive();
  }
  static void WaitAlive() {
    ASSERT_TRUE(WaitFor([] { return __atomic_load_n(&g_uploader.alive, __ATOMIC_ACQUIRE) != 0; }));
  }
  // Settings that never make a test wait: no retry pause, one restart.
  static std::string Quick(int retry_max = 2, int restart_max = 1) {
    return "<retry_ini_interval __type=\"u16\">0</retry_ini_interval>"
           "<restart_interval __type=\"u16\">0</restart_interval>"
           "<retry_max_count __type=\"u16\">" +
           std::to_string(retry_max) + "</retry_max_count><restart_max_count __type=\"u16\">" +
           std::to_string(restart_max) + "</restart_max_count>";
  }

  // A file in the nvram folder; its path as the library names it.
  static std::string File(const std::string &name, const std::string &content) {
    std::ofstream("nvram/" + name, std::ios::binary) << content;
    return "/dev/nvram/" + name;
  }
  static std::string HostText(const std::string &name) {
    std::ifstream in("nvram/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  void ScriptDeclare(const std::string &url, const std::string &key = "K3y-0f-th1s-upl0ad",
                     const std::string &status = "0") {
    std::string body;
    if (status == "0")
      body = Str("arrangeNum", "AR-0042") + Str("uploadUrl", url) + S32("urlValidSec", 600) +
             (key.empty() ? "" : Str("accessKey", key)) + S32("bandWidth", 1000) + Str("expireDate", "20270101");
    peer_->Script("uploader.declareUpload",
                  {.document = "<response><uploader status=\"" + status + "\">" + body + "</uploader></response>"});
  }
  static std::string Str(const char *name, const std::string &v) {
    return "<" + std::string(name) + " __type=\"str\">" + v + "</" + name + ">";
  }
  static std::string S32(const char *name, int32_t v) {
    return "<" + std::string(name) + " __type=\"s32\">" + std::to_string(v) + "</" + name + ">";
  }
  size_t Calls(const std::string &call) {
    size_t n = 0;
    for (const PeerRequest &r : peer_->Requests()) n += r.call == call;
    return n;
  }
  std::vector<UploadDone> Uploads() {
    std::lock_guard<std::mutex> guard(g_upload_lock);
    return g_uploads;
  }
  bool WaitUploads(size_t n) {
    return WaitFor([&] {
      std::lock_guard<std::mutex> guard(g_upload_lock);
      return g_uploads.size() >= n;
    });
  }
  // Items in the uploader's document.
  static int32_t Items() {
    uploader_lock();
    int32_t n = 0;
    for (property_node item = uploader_first_item(); item; item = property_node_traversal(item, PROP_TRAVERSE_NEXT_SAME))
      ++n;
    uploader_unlock();
    return n;
  }

  ov3_client owner_{};
  std::unique_ptr<Document> config_doc_;
  bool booted_ = false;
};

}  // namespace ov3test

#endif
