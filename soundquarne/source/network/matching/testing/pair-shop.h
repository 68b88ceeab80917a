// Two cabinets' shop for the fuzz targets: each searching from its own
// loopback address (host order) with the other's as its one target, on a
// port the program found free on the first address.
#ifndef NETWORK_MATCHING_PAIR_SHOP_H
#define NETWORK_MATCHING_PAIR_SHOP_H

#include <arpa/inet.h>

#include "kzm-net.h"
#include "lan-comm.h"

namespace switch_net {

inline LanSettings PairShop(uint32_t own, uint32_t other, uint16_t port) {
  LanSettings lan;
  lan.bindAddress = htonl(own);
  lan.bindPort = port;
  lan.targets.push_back(LanEndpoint{htonl(other), port});
  return lan;
}

inline uint16_t FreeShopPort(uint32_t address) {
  int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_UDP);
  uint32_t bound = 0;
  uint16_t port = 0;
  kzm_net_bind(fd, htonl(address), 0);
  kzm_net_sockname(fd, &bound, &port);
  kzm_net_close(fd);
  return port;
}

}  // namespace switch_net

#endif
