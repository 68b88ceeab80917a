// A whole cabinet for tests of several in one program: its network system
// on the in-memory shop network at its address (host order), with a store
// of its own and a network property naming that address (or another one)
// in 127.0.0.0/8. One cabinet may hold the program's own network system
// instead, gone with the cabinet.
#ifndef NETWORK_MATCHING_SWITCH_CABINET_H
#define NETWORK_MATCHING_SWITCH_CABINET_H

#include <memory>
#include <utility>

#include "network-system.h"
#include "switch-transport.h"

namespace switch_net {

// The address (host order) of a test shop's cabinet i: 127.0.0.2 up.
inline uint32_t CabinetAddress(int32_t i) { return 0x7f000002u + (uint32_t)i; }

// An entry in use, told apart by the letter of its set and the cabinet's
// number at byte 1.
inline MatchingPlayerEntry MarkedEntry(char set, int32_t number) {
  MatchingPlayerEntry entry{};
  entry.bytes[0] = 1;
  entry.bytes[1] = (uint8_t)(set + number);
  return entry;
}

struct Cabinet {
  Cabinet(Switch *net, uint32_t address, LanSettings lan, bool programOwn = false, uint32_t propertyAddress = 0)
      : address(address), transport(net, address), programOwn(programOwn) {
    NetworkSetup setup;
    setup.transport = &transport;
    setup.store = &store;
    setup.lan = std::move(lan);
    uint32_t named = propertyAddress ? propertyAddress : address;
    setup.readProperty = [named](wbq_net_property *property) {
      *property = wbq_net_property{named, 0, 0xff000000u, 0, 0};
      return true;
    };
    if (programOwn) {
      CNetworkSystem::CreateInstance(setup);
      system = CNetworkSystem::GetInstance();
    } else {
      owned = std::make_unique<CNetworkSystem>(setup);
      system = owned.get();
    }
  }
  ~Cabinet() {
    if (programOwn) CNetworkSystem::DestroyInstance();
  }
  uint32_t address;
  SwitchTransport transport;
  CRecvDataManager store;
  bool programOwn;
  std::unique_ptr<CNetworkSystem> owned;
  CNetworkSystem *system = nullptr;
};

}  // namespace switch_net

#endif
