// The peer's "services" and "pcbtracker" modules: answers built from a
// few scripted values, and the decoded requests of one call.
#ifndef OV3_TEST_PEER_SERVICES_H
#define OV3_TEST_PEER_SERVICES_H

#include <string>
#include <utility>
#include <vector>

#include "test-peer.h"

namespace ov3test {

// "services.get": the directory's items and modes. An empty text leaves
// the attribute out; status non-zero answers the status alone.
struct ServicesAnswer {
  std::vector<std::pair<std::string, std::string>> items;  // name, url ("" leaves url@ out)
  std::string expire;
  std::string mode;
  int product_domain = -1;  // -1: no node
  int status = 0;
};
std::string ServicesDocument(const ServicesAnswer &answer);
// Also answers the other periodic services well.
void ScriptServices(TestPeer &peer, const ServicesAnswer &answer, PeerReply reply = {});
// The directory that routes the periodic services (or the names given) to
// the peer.
ServicesAnswer PeerDirectory(const TestPeer &peer,
                             const std::vector<std::string> &names = {"pcbtracker", "message", "facility",
                                                                      "pcbevent", "apsmanager"});

// "pcbtracker.alive": answer attributes by name ("time", "limit",
// "expire", "ecenable", "eclimit"); status non-zero answers it alone.
struct TrackerAnswer {
  std::vector<std::pair<std::string, std::string>> attributes;
  int status = 0;
};
std::string TrackerDocument(const TrackerAnswer &answer);
void ScriptTracker(TestPeer &peer, const TrackerAnswer &answer, PeerReply reply = {});

// The requests that named the call, in arrival order.
std::vector<PeerRequest> RequestsOf(TestPeer &peer, const std::string &call);

}  // namespace ov3test

#endif
