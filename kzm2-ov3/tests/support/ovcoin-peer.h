// The test peer's e-money module "ovcoin": complete answers for its eleven
// methods, and the answer forms tests script on top of them (service
// codes, fields left out).
#ifndef OV3_TEST_OVCOIN_PEER_H
#define OV3_TEST_OVCOIN_PEER_H

#include <string>

#include "test-peer.h"

namespace ov3test {

constexpr char kPeerSessid[] = "SESS-0000-1111-2222-3333";
constexpr int kPeerBalance = 5000;

// checkin, checkout, consume, getbalance, getecstatus, touch, opchpass,
// opcheckin, opcheckout, getlog (all six log types) and getpricelist (an
// unchanged list, revision 0).
void ScriptOvcoin(TestPeer &peer);

// "<response><ovcoin status=...>children</ovcoin></response>".
PeerReply OvcoinReply(const std::string &children, int status = 0);
// The method's complete answer fields (as ScriptOvcoin sends them).
std::string OvcoinFields(const std::string &method);
// The fields without the named node.
std::string OvcoinWithout(const std::string &fields, const std::string &name);
// A consume answer.
std::string OvcoinConsumed(int acstatus, int balance, int autocharge = 0);

}  // namespace ov3test

#endif
