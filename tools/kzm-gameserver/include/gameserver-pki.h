// A certificate chain made at start for the loopback game server: a root,
// an intermediate and a server certificate for 127.0.0.1, written as PEM
// files into a fresh folder (ca.pem, server.pem with the intermediate,
// server-key.pem) that goes with the object, with each certificate's
// SHA-1 and MD5 digests.
#ifndef KZM_GAMESERVER_PKI_H
#define KZM_GAMESERVER_PKI_H

#include <array>
#include <cstdint>
#include <string>

namespace kzm_gameserver {

struct CertDigests {
  std::array<uint8_t, 20> sha1;
  std::array<uint8_t, 16> md5;
  std::string Hex() const;  // "SHA1:<hex>/MD5:<hex>", as the executor logs it
};

class ServerPki {
 public:
  // name: the folder's prefix (in parent) and the certificates' common
  // names. Throws std::runtime_error, leaving no folder, when the files
  // cannot be written.
  explicit ServerPki(const std::string &name, const std::string &parent = "/tmp");
  ~ServerPki();
  ServerPki(const ServerPki &) = delete;
  ServerPki &operator=(const ServerPki &) = delete;

  const std::string &Folder() const { return folder_; }
  std::string CaFile() const { return folder_ + "/ca.pem"; }
  std::string ChainFile() const { return folder_ + "/server.pem"; }
  std::string KeyFile() const { return folder_ + "/server-key.pem"; }
  const CertDigests &Root() const { return digests_[2]; }
  // Leaf, intermediate, root.
  const CertDigests &At(int i) const { return digests_[i]; }

 private:
  void Write(const std::string &name);

  std::string folder_;
  CertDigests digests_[3];
};

}  // namespace kzm_gameserver

#endif
