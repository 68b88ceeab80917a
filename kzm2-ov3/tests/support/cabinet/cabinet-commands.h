// Commands of the LAN-test cabinet program.
#ifndef OV3_CABINET_COMMANDS_H
#define OV3_CABINET_COMMANDS_H

#include <string>

struct find_circle;

namespace cabinet {

struct Session {
  find_circle *fc = nullptr;
  int peer = 0;  // crafted-peer socket
  bool share_booted = false;
};

// Runs one line; false after "quit".
bool Run(Session *session, const std::string &line);
void Finish(Session *session);

}  // namespace cabinet

#endif
