// The I/O board's script lines for the cases that drive music select's
// components frame by frame over the board's script back end
// (device-script-board.h).
#ifndef MUSICSELECT_TESTS_IO_SCRIPT_H
#define MUSICSELECT_TESTS_IO_SCRIPT_H

#include <cstdint>
#include <string>

#include "device-script-board.h"

namespace musicselect_test {

// Script lines: a button down at frame and up on the next; FX-L held from
// frame with FX-R going down one frame later (the FX pair).
inline std::string ScriptPress(int32_t frame, int32_t button) {
  return std::to_string(frame) + " button " + std::to_string(button) + " down\n" + std::to_string(frame + 1) +
         " button " + std::to_string(button) + " up\n";
}
inline std::string ScriptFxPair(int32_t frame) {
  return std::to_string(frame) + " button 8 down\n" + std::to_string(frame + 1) + " button 9 down\n" +
         std::to_string(frame + 2) + " button 8 up\n" + std::to_string(frame + 2) + " button 9 up\n";
}

}  // namespace musicselect_test

#endif
