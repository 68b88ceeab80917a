// The peer's side of the periodic services a client runs on its own
// (cabinet events, message board, facility, access-point manager): their
// answers as the service writes them and what their requests carry.
#ifndef OV3_TEST_PEER_PERIODIC_H
#define OV3_TEST_PEER_PERIODIC_H

#include <string>
#include <vector>

#include "test-peer.h"

namespace ov3test {

// The four modules a test routes to the peer.
extern const char *const kPeriodicModules[4];

// <response><MODULE status=".." [expire=".."]>body</MODULE></response>;
// expire 0 leaves the attribute out.
PeerReply ModuleAnswer(const std::string &module, int status_code = 0, unsigned expire = 0,
                       const std::string &body = "");
// A fault on the response node itself.
PeerReply FaultAnswer(const std::string &module, int fault);
PeerReply HttpError(int http_status);
// A body that is no document at all.
PeerReply Malformed();

struct PeerMessage {
  std::string name;
  long start, end;  // seconds from the time of the answer
  std::string data;
};
std::string MessageItems(const std::vector<PeerMessage> &items);

// The "item" names of a pcbevent.put request, in order, and its "seq".
std::vector<std::string> EventNames(const PeerRequest &request);
long EventSeq(const PeerRequest &request);

}  // namespace ov3test

#endif
