// The cabinet's endpoints as the credit library's network property tells
// them; an unreadable property reads as zero, the own port as 5700.
#include "matching-system.h"
#include "wbq.h"

namespace {

bool ReadProperty(wbq_net_property *property) { return wbq_net_property_get(property) == WBQ_OK; }

}  // namespace

NetEndpoint NetEndpointOf(const wbq_net_property *property, int32_t kind) {
  NetEndpoint endpoint;
  if (kind == 0 && property) {
    endpoint.address = property->gateway;
    endpoint.port = property->gateway_port;
  } else if (kind == 1) {
    endpoint.address = property ? property->address : 0;
    endpoint.port = property && property->port != 0 ? property->port : kDefaultPeerPort;
  }
  return endpoint;
}

bool InSubnetOf(const wbq_net_property *property, uint32_t address) {
  return property && ((address ^ property->address) & property->mask) == 0;
}

NetEndpoint GetNetEndpoint(int32_t kind) {
  wbq_net_property property = {};
  return NetEndpointOf(ReadProperty(&property) ? &property : nullptr, kind);
}

bool IsSameSubnet(uint32_t address) {
  wbq_net_property property = {};
  return InSubnetOf(ReadProperty(&property) ? &property : nullptr, address);
}
