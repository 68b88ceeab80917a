// A headless run's game configuration trusting the loopback game server:
// its root certificate's digests and its authority file.
#ifndef APP_TESTS_SUPPORT_LOOPBACK_SERVER_CONFIG_H
#define APP_TESTS_SUPPORT_LOOPBACK_SERVER_CONFIG_H

#include <cstring>

#include "app-game-config.h"
#include "gameserver-process.h"

namespace app_test {

inline void TrustLoopbackServer(GameConfig *config, const kzm_gameserver::GameServerProcess &server) {
  GameConfig::TrustedCertRow cert = {};
  std::memcpy(cert.sha1, server.Sha1(), sizeof cert.sha1);
  std::memcpy(cert.md5, server.Md5(), sizeof cert.md5);
  config->trusted_certs.push_back(cert);
  config->partner_ca_file = server.CaFile();
}

}  // namespace app_test

#endif
