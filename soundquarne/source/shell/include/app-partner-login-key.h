// Test support: the key that has the partner board simulator send a QR
// log-in. The simulator reads its input from a named pipe that the run
// made; a press of the key writes the simulator's QR read byte into it,
// and the next wait for the start-play its start-play byte.
#ifndef APP_PARTNER_LOGIN_KEY_H
#define APP_PARTNER_LOGIN_KEY_H

#include <cstdint>
#include <string>

// virtual_key -1 or an empty board_input: no log-in key.
void SetPartnerLoginKey(int32_t virtual_key, const std::string &board_input);
// A key's press or release, repeats excluded.
void PartnerLoginKeyEvent(int32_t virtual_key, bool down);
// Each frame: whether the game waits for the board's start-play.
void StepPartnerLogin(bool start_play_waits);

#endif
