// The shell's network system: made when the shell starts, its in-store
// search on the configured endpoints, stepped once a frame, gone at the
// end.
#include "p2p-network.h"

#include <arpa/inet.h>

#include "app-main.h"
#include "kzm-log.h"
#include "network-system.h"

namespace {

const char kP2PModule[] = "P2PNetwork";

LanSettings ToLanSettings(const GameConfig &config) {
  LanSettings lan;
  lan.bindAddress = config.lan_bind.address;
  lan.bindPort = config.lan_bind.port;
  for (const GameConfig::LanEndpointSetting &target : config.lan_targets)
    lan.targets.push_back(LanEndpoint{target.address, target.port});
  return lan;
}

}  // namespace

void BootP2PNetwork(const GameConfig &config) {
  if (CNetworkSystem::GetInstance()) return;
  NetworkSetup setup;
  setup.lan = ToLanSettings(config);
  CNetworkSystem::CreateInstance(setup);
  char bind[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &setup.lan.bindAddress, bind, sizeof bind);
  log_info(kP2PModule, "in-store search on %s:%u, %d targets%s", bind, (unsigned)setup.lan.bindPort,
           (int)setup.lan.targets.size(), setup.lan.targets.empty() ? " (the broadcast address)" : "");
}

void ShutdownP2PNetwork() { CNetworkSystem::DestroyInstance(); }

void CApp::StepP2PNetwork() {
  if (CNetworkSystem *network = CNetworkSystem::GetInstance()) network->Update();
}
