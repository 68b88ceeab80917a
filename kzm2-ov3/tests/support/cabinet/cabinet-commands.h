// Commands of the LAN-test cabinet program.
#ifndef OV3_CABINET_COMMANDS_H
#define OV3_CABINET_COMMANDS_H

#include <string>
#include <vector>

#include "kzm-property.h"

struct find_circle;
struct ov3_client;
namespace ov3test {
class TestPeer;
}

namespace cabinet {

struct Session {
  find_circle *fc = nullptr;
  int peer = 0;  // crafted-peer socket
  bool share_booted = false;
  bool ov3_booted = false;
  ov3test::TestPeer *peer_server = nullptr;
  std::vector<char> ov3_memory;
  property ov3_config = nullptr;
  ov3_client *owner = nullptr;  // the package lists' owner, whose RPC layer this cabinet booted
};

// Runs one line; false after "quit".
bool Run(Session *session, const std::string &line);
void Finish(Session *session);

}  // namespace cabinet

#endif
