// A scripted peer of the online service's RPC protocol for tests: its own
// minimal HTTP server on 127.0.0.1 (ephemeral port) that reads request
// documents (plain, LZ77, enciphered; whole or split into meta and data
// parts) and answers per module.method as scripted. Every request,
// header, document and connection is logged for the test to read.
#ifndef OV3_TEST_PEER_H
#define OV3_TEST_PEER_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace ov3test {

// The built-in cipher's 26-byte constant as the protocol's peers know it.
extern const uint8_t kCipherConstant[26];

// How the peer answers one module.method.
struct PeerReply {
  int http_status = 200;
  // The answer document as XML text; empty: <response><MODULE status="0"/></response>.
  std::string document;
  bool compress = false;   // offer LZ77 (kept only when smaller)
  int cipher_level = -1;   // -1: the request's level; 0: none
  bool omit_info = false;  // no info header at all
  std::string info_override;      // sent as the info header's value
  std::string compress_override;  // sent as "X-Compress"'s value
  std::string raw_body;           // sent as the body instead of a document
  int delay_ms = 0;
  bool reset_before_answer = false;  // read the request, then drop the connection
  int resets = 0;                    // how many requests get the reset
  bool ask_meta = false;  // split calls: answer 204 until the meta part arrived
};

struct PeerRequest {
  int connection = 0;  // 1 for the first connection accepted, and so on
  std::string method;  // "GET" or "POST"
  std::string target;
  std::string version;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<uint8_t> body;
  std::string call;      // module.method the request names
  std::string document;  // the request document as XML text, when it had one
  bool answered = false;

  std::string Header(const std::string &name) const;
  bool HasHeader(const std::string &name) const;
};

class TestPeer {
 public:
  TestPeer();
  ~TestPeer();
  TestPeer(const TestPeer &) = delete;
  TestPeer &operator=(const TestPeer &) = delete;

  uint16_t port() const { return port_; }
  std::string Url(const std::string &path) const;

  void Script(const std::string &call, const PeerReply &reply);
  void ScriptDefault(const PeerReply &reply);

  std::vector<PeerRequest> Requests();
  int Connections();
  // Waits (on a condition, up to a generous limit) for n requests.
  bool WaitRequests(size_t n);
  // While held, requests are read and logged but not answered.
  void Hold(bool held);

  // Internal: the connection handler.
  void Serve(int fd, int connection);
  void AcceptLoop();

 private:
  PeerReply ReplyFor(const std::string &call, bool consume_reset);
  void Record(const PeerRequest &request);
  bool Answer(int fd, PeerRequest *request);

  int listener_ = -1;
  uint16_t port_ = 0;
  int32_t thread_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::condition_variable released_;
  bool held_ = false;
  std::map<std::string, PeerReply> replies_;
  PeerReply default_reply_;
  std::vector<PeerRequest> requests_;
  std::vector<int32_t> workers_;
  std::vector<int> sockets_;
  int connections_ = 0;
  std::map<std::string, std::vector<uint8_t>> metas_;      // key -> meta part
  std::map<uint32_t, std::vector<uint8_t>> pending_data_;  // sequence -> data part
  std::map<std::string, int> resets_done_;
};

// Document helpers over the platform core: XML text to bytes of the given
// format and back.
std::vector<uint8_t> DocumentBytes(const std::string &xml, bool binary);
std::string DocumentText(const std::vector<uint8_t> &bytes);
std::vector<uint8_t> Lz77(const std::vector<uint8_t> &bytes, bool deflate);
// The built-in cipher of the protocol: RC4 keyed with MD5(id bytes | constant).
std::vector<uint8_t> Cipher(const std::vector<uint8_t> &bytes, const std::string &id);
std::vector<uint8_t> MessageKeyBlock(const std::string &id);

}  // namespace ov3test

#endif
