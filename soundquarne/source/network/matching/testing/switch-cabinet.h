// A whole cabinet for tests of several in one program: its network system
// on the in-memory shop network at its address (host order), with a store
// of its own and a network property naming that address in 127.0.0.0/8.
#ifndef NETWORK_MATCHING_SWITCH_CABINET_H
#define NETWORK_MATCHING_SWITCH_CABINET_H

#include <memory>
#include <utility>

#include "network-system.h"
#include "switch-transport.h"

namespace switch_net {

struct Cabinet {
  Cabinet(Switch *net, uint32_t address, LanSettings lan) : address(address), transport(net, address) {
    NetworkSetup setup;
    setup.transport = &transport;
    setup.store = &store;
    setup.lan = std::move(lan);
    setup.readProperty = [address](wbq_net_property *property) {
      *property = wbq_net_property{address, 0, 0xff000000u, 0, 0};
      return true;
    };
    system = std::make_unique<CNetworkSystem>(setup);
  }
  uint32_t address;
  SwitchTransport transport;
  CRecvDataManager store;
  std::unique_ptr<CNetworkSystem> system;
};

}  // namespace switch_net

#endif
