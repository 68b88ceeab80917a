// The launcher's --start-request: one game-server request started once the
// request machine runs, and its end state logged.
#ifndef APP_MAIN_START_REQUEST_H
#define APP_MAIN_START_REQUEST_H

#include <string>

// Once a frame, after the machine's update; nothing for an empty name.
void StepStartRequest(const std::string &name);

#endif
