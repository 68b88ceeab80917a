// The synchronous commands: build the line, run it, take a query's value.
#include "lcdctrl.h"

namespace {

int32_t Run(LcdCtrlDevice *device, const LcdCtrlCommand &command, char *reply = nullptr,
            size_t reply_size = 0) {
  if (command.length < 0) return -1;
  return LcdCtrlTransact(device, command.text, command.length, nullptr, 0, reply, reply_size);
}

int32_t Query(LcdCtrlDevice *device, const LcdCtrlCommand &command, char *out, size_t size) {
  char reply[LCDCTRL_LINE_SIZE];
  int32_t result = Run(device, command, reply, sizeof reply);
  if (result != 0) return result;
  return LcdCtrlGetReplyValue(reply, out, size) ? 0 : -1;
}

}  // namespace

int32_t LcdCtrlGetModel(LcdCtrlDevice *device, char *out, size_t size) {
  LcdCtrlCommand command;
  LcdCtrlCommandModel(&command);
  return Query(device, command, out, size);
}

int32_t LcdCtrlGetInfo(LcdCtrlDevice *device, char *out, size_t size) {
  LcdCtrlCommand command;
  LcdCtrlCommandInfo(&command);
  return Query(device, command, out, size);
}

#define LCDCTRL_SETTER(Name)                                   \
  int32_t LcdCtrlSet##Name(LcdCtrlDevice *device, int32_t value) { \
    LcdCtrlCommand command;                                    \
    LcdCtrlCommand##Name(&command, value);                     \
    return Run(device, command);                               \
  }

LCDCTRL_SETTER(Backlight)
LCDCTRL_SETTER(Brightness)
LCDCTRL_SETTER(Contrast)
LCDCTRL_SETTER(ColorMode)
LCDCTRL_SETTER(Red)
LCDCTRL_SETTER(Green)
LCDCTRL_SETTER(Blue)
