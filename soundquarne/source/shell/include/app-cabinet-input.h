// The cabinet's inputs on this machine: the I/O layer (libpwio) is set up
// before the board link begins, on its SDL back end for a window or its
// script back end for an input file or a headless run, with the game
// configuration's key map in the layer's own form.
#ifndef APP_CABINET_INPUT_H
#define APP_CABINET_INPUT_H

#include <string>

#include "app-game-config.h"

// The "keymap" of the game configuration as libpwio's map entries, one a
// line: "button_<n>" becomes "<INPUT> key <NAME>" (inputs in board order,
// TEST SERVICE COIN START BT-A .. SPARE), "knob_<n>_left" and "_right"
// "<KNOB> keys <LEFT> <RIGHT>" (VOL-L VOL-R VOL-EX1 VOL-EX2),
// "knob_<n>_axis" "<KNOB> axis <AXIS>", "knob_<n>_mouse" "<KNOB> mouse",
// "card" "CARD key <NAME>"; keys by SDL's name, a space written "_". An
// entry the layer cannot take keeps the layer's default (a knob with one
// of its two keys, or a key SDL has no name for, is logged here).
std::string MakeBoardKeyMap(const GameConfig *config);

// The credit library's host set-up: its state in the host folder
// kCreditStateFolder (made by the start-up, under the working directory),
// its notes in the log, its update service as the configuration sets it.
// Given a calls_trace, the library also writes its record of service calls
// there (secrets masked), so that a run's calls can be checked afterwards;
// the shell's scripted runs trace into kCreditCallsTracePath. False after
// a logged reason.
constexpr const char *kCreditStateFolder = "credit";
constexpr const char *kCreditCallsTracePath = "debug/credit-calls.txt";
bool ConfigureCreditLibrary(const GameConfig *config, const std::string &calls_trace = "");

// Configures the layer; script_path empty: the SDL back end, its keyboard
// the window's (GetWindowKeyboard). A scripted board given a trace_path
// writes every output change there (lamps, LEDs, levels, the coin
// blocker), so that a run's outputs can be checked afterwards; the shell's
// scripted runs trace into kBoardTracePath, under the working directory.
// False after a logged reason.
constexpr const char *kBoardTracePath = "debug/io-trace.txt";
bool ConfigureCabinetInput(const GameConfig *config, const std::string &script_path,
                           const std::string &trace_path = "");

// The board link, until the device boot brings it up in its own thread:
// begins it and polls the begin walk until the boards are up. A link that
// does not come up is logged and leaves the board inactive; the game runs
// on without inputs. False then.
bool BeginBoardLink();
void EndBoardLink();

// Once a frame before the devices' update: brings the card unit up as soon
// as the link lets it, so that its ten-key reads in every scene.
void StepCardUnitEnable();

#endif
