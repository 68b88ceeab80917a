// The matching network system of the shell. This cabinet hosts at position
// 0 and the configured peers take positions 1 up; its own port is logged,
// so that a test can name it to its peers.
#include "p2p-network.h"

#include "app-main.h"
#include "kzm-log.h"
#include "matching-standin.h"

namespace {

const char kP2PModule[] = "P2PNetwork";
CNetworkSystem *g_network = nullptr;

}  // namespace

void BootP2PNetwork(const std::vector<uint16_t> &peers) {
  if (g_network) return;
  g_network = new CNetworkSystem;
  if (!g_network->Open()) log_warning(kP2PModule, "no socket for the in-store link: the cabinet plays alone");
  g_network->SetOwnPosition(0);
  for (size_t i = 0; i < peers.size() && i + 1 < kMatchPositions; ++i)
    g_network->SetMember((int32_t)i + 1, peers[i]);
  if (peers.size() + 1 > kMatchPositions) log_warning(kP2PModule, "matching/peers: more than three peers, the rest left out");
  log_info(kP2PModule, "matching port %u, %d peers", (unsigned)g_network->GetPort(), g_network->GetConfiguredMembers());
  SetNetworkSystem(g_network);
}

void ShutdownP2PNetwork() {
  if (g_network)
    log_info(kP2PModule, "in-store link: %d datagrams sent, %d dropped", g_network->GetSentCount(),
             g_network->GetDroppedCount());
  SetNetworkSystem(nullptr);
  delete g_network;
  g_network = nullptr;
}

void CApp::StepP2PNetwork() {
  if (CNetworkSystem *network = GetNetworkSystem()) network->Update();
}
