// Whether a request may be sent now: the online service is in service
// (state 3) or the partner board has its server connection.
#ifndef NETWORK_MACHINE_SERVICE_STATE_H
#define NETWORK_MACHINE_SERVICE_STATE_H

namespace OvmServ {

bool IsServiceReachable();

}  // namespace OvmServ

#endif
