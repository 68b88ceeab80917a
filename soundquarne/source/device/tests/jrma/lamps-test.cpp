// The board's lamps against golden traces: button lamp modes, the eco
// shift of the lamp patterns and the palette wave. A lamp step runs before
// the frame's update, so a trace line carries the step's own frame.
#include <functional>

#include "device-fixture.h"

namespace {

using namespace device_test;

class BoardLamps : public DeviceTest {};

struct LampCase {
  const char *name;
  int calls;
  std::function<void(CJRMADevice *, int call)> step;
  std::string trace;
};

// One line per LED bit from first to last, all set to value.
std::string LedLines(int frame, int first_bit, int last_bit, int value) {
  std::string lines;
  for (int bit = first_bit; bit <= last_bit; ++bit) {
    char line[64];
    std::snprintf(line, sizeof line, "%d jrma_control_led_bright 0x%x %d\n", frame, 1u << bit,
                  value);
    lines += line;
  }
  return lines;
}

// The three channel lines of one LED group.
std::string Group(int frame, int group, int r, int g, int b) {
  const int values[3] = {r, g, b};
  std::string lines;
  for (int channel = 0; channel < 3; ++channel) {
    lines += LedLines(frame, 3 * group + channel, 3 * group + channel, values[channel]);
  }
  return lines;
}

std::string Lamp(int frame, int lamp, int on) {
  return std::to_string(frame) + " jrma_control_button_led " + std::to_string(lamp) + " " +
         std::to_string(on) + "\n";
}

// The chaser of mode 2 runs START, BT-A..D, FX-L, FX-R, the unlit eighth
// row, then back over FX-R, FX-L, BT-D and BT-C.
const std::string kChaseTrace = Lamp(0, 6, 1) + Lamp(5, 6, 0) + Lamp(5, 0, 1) + Lamp(10, 0, 0) +
                                Lamp(10, 1, 1) + Lamp(15, 1, 0) + Lamp(15, 2, 1) + Lamp(20, 2, 0) +
                                Lamp(20, 3, 1) + Lamp(25, 3, 0) + Lamp(25, 4, 1) + Lamp(30, 4, 0) +
                                Lamp(30, 5, 1) + Lamp(35, 5, 0) + Lamp(40, 5, 1) + Lamp(45, 4, 1) +
                                Lamp(45, 5, 0) + Lamp(50, 3, 1) + Lamp(50, 4, 0) + Lamp(55, 2, 1) +
                                Lamp(55, 3, 0) + Lamp(60, 6, 1) + Lamp(60, 2, 0);

// The wave at positions 0 and 128 is the palette's first stop everywhere;
// at 385 the back groups have passed into the last stops.
const std::string kWaveTrace =
    Group(0, 0, 70, 250, 255) + Group(0, 1, 70, 250, 255) + Group(0, 3, 70, 250, 255) +
    Group(0, 2, 70, 250, 255) + Group(0, 4, 70, 250, 255) + Group(0, 5, 70, 250, 255) +
    "2 jrma_control_led_bright 0x200 188\n2 jrma_control_led_bright 0x400 253\n"
    "2 jrma_control_led_bright 0x800 253\n2 jrma_control_led_bright 0x40 188\n"
    "2 jrma_control_led_bright 0x80 253\n2 jrma_control_led_bright 0x100 253\n"
    "2 jrma_control_led_bright 0x1000 93\n2 jrma_control_led_bright 0x2000 176\n"
    "2 jrma_control_led_bright 0x4000 176\n2 jrma_control_led_bright 0x8000 93\n"
    "2 jrma_control_led_bright 0x20000 176\n";

TEST_F(BoardLamps, TracesMatchTheirGoldens) {
  const float wave_speeds[] = {0.0f, 31.75f, 64.0f};
  const LampCase cases[] = {
      {"mode 1 blinks START for 60 of 120 frames", 121,
       [](CJRMADevice *board, int) { board->UpdateButtonLamps(1, 0x01); },
       Lamp(0, 6, 1) + Lamp(60, 6, 0) + Lamp(120, 6, 1)},
      {"mode 2 chases over the rows", 61,
       [](CJRMADevice *board, int) { board->UpdateButtonLamps(2, 0); }, kChaseTrace},
      {"pattern 0 greys all groups by frame", 2,
       [](CJRMADevice *board, int) { board->SetLampPattern(kLampPatternGrey); },
       LedLines(1, 0, 19, 1)},
      {"pattern 0 in eco runs the white swell with a dark side group", 2,
       [](CJRMADevice *board, int) {
         board->SetEcoMode(true);
         board->SetLampPattern(kLampPatternGrey);
       },
       LedLines(1, 0, 19, 8) + LedLines(1, 18, 19, 0)},
      // Full flash colour on groups 0 to 3 and 5, 0.8 of it on group 4;
      // no printed card, so the side group's triangle is green.
      {"entry 5 flashes with a green side triangle", 1,
       [](CJRMADevice *board, int) { board->SetLampPattern(5); },
       Group(0, 0, 249, 59, 89) + Group(0, 1, 249, 59, 89) + Group(0, 2, 249, 59, 89) +
           Group(0, 3, 249, 59, 89) + Group(0, 5, 249, 59, 89) + Group(0, 4, 199, 47, 71) +
           LedLines(0, 19, 19, 4)},
      // The chase steps 10 before its first use and spaces the groups a
      // quarter of the flash apart, groups 4 and 5 at 160.
      {"entry 9 chases round the groups", 1,
       [](CJRMADevice *board, int) { board->SetLampPattern(9); },
       Group(0, 0, 201, 40, 61) + Group(0, 1, 214, 45, 68) + Group(0, 3, 226, 50, 76) +
           Group(0, 2, 239, 55, 83) + Group(0, 4, 233, 53, 79) + Group(0, 5, 233, 53, 79)},
      {"entry 14 at 0, 128 and 385", 3,
       [&](CJRMADevice *board, int call) { board->PlayLampWave(wave_speeds[call]); }, kWaveTrace},
  };
  for (const LampCase &c : cases) {
    DestroyIODevices();
    BringUp("");
    for (int call = 0; call < c.calls; ++call) {
      c.step(Board(), call);
      UpdateIODevices();
    }
    EXPECT_EQ(Trace(), c.trace) << c.name;
  }
}

// The lines of the frames from first on.
std::string LinesFrom(const std::string &trace, int first) {
  std::istringstream in(trace);
  std::string line, kept;
  while (std::getline(in, line)) {
    if (std::stoi(line) >= first) kept += line + "\n";
  }
  return kept;
}

// By frame 25 the flash has faded to its add terms, so frame 26 changes
// only the side group; a restart with another flash colour is full again.
TEST_F(BoardLamps, FadingEntryRestartsWithTheNewFlashColor) {
  BringUp("");
  for (int call = 0; call < 28; ++call) {
    if (call == 27) SetLampFlashColor(0, 1, 0, 2, 0, 3);
    Board()->SetLampPatternEx(7, call == 27);
    UpdateIODevices();
  }
  EXPECT_EQ(LinesFrom(Trace(), 26), LedLines(26, 19, 19, 108) + Group(27, 0, 1, 2, 3) +
                                        Group(27, 1, 1, 2, 3) + Group(27, 2, 1, 2, 3) +
                                        Group(27, 3, 1, 2, 3) + Group(27, 4, 0, 1, 2) +
                                        Group(27, 5, 0, 1, 1) + LedLines(27, 19, 19, 112));
  SetLampFlashColor(50, 200, 20, 40, 30, 60);
}

}  // namespace
