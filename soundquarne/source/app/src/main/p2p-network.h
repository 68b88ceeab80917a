// The in-store link's network system: made when the shell starts, its
// members the configuration's matching peers (none: the cabinet plays
// alone), stepped once a frame, gone at the end.
#ifndef APP_MAIN_P2P_NETWORK_H
#define APP_MAIN_P2P_NETWORK_H

#include <cstdint>
#include <vector>

void BootP2PNetwork(const std::vector<uint16_t> &peers);
void ShutdownP2PNetwork();

#endif
