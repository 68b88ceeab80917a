// The cabinet's endpoints as the credit library's network property tells
// them; an unreadable property reads as zero, the own port as 5700.
#include "matching-system.h"
#include "wbq.h"

namespace {

bool ReadProperty(wbq_net_property *property) { return wbq_net_property_get(property) == WBQ_OK; }

}  // namespace

NetEndpoint GetNetEndpoint(int32_t kind) {
  wbq_net_property property = {};
  bool known = ReadProperty(&property);
  NetEndpoint endpoint;
  if (kind == 0 && known) {
    endpoint.address = property.gateway;
    endpoint.port = property.gateway_port;
  } else if (kind == 1) {
    endpoint.address = known ? property.address : 0;
    endpoint.port = known && property.port != 0 ? property.port : kDefaultPeerPort;
  }
  return endpoint;
}

bool IsSameSubnet(uint32_t address) {
  wbq_net_property property = {};
  if (!ReadProperty(&property)) return false;
  return ((address ^ property.address) & property.mask) == 0;
}
