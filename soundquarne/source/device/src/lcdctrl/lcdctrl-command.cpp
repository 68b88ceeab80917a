// Command lines, replies and prepared command records.
#include <cstdio>
#include <cstring>

#include "lcdctrl.h"

namespace {

const char *const kColorModes[LCDCTRL_CSM_NUM] = {"USER", "COOL", "NORMAL", "WARM1", "WARM2"};

bool IsWord(const char *text) {
  for (const char *c = text; *c; ++c) {
    if (*c < 33 || *c > 126) return false;
  }
  return true;
}

int32_t Finish(int n, size_t size) { return n < 0 || static_cast<size_t>(n) >= size ? -3 : n; }

// Builds a record's line with a maker of the line forms.
template <typename Build>
int32_t BuildCommand(LcdCtrlCommand *command, Build build) {
  LcdCtrlCommandInit(command);
  command->length = build(command->text, sizeof command->text);
  return command->length < 0 ? command->length : 0;
}

int32_t BuildNumber(LcdCtrlCommand *command, const char *name, int32_t value) {
  return BuildCommand(command, [&](char *text, size_t size) { return LcdCtrlFormatCommandNum(text, size, name, value); });
}

int32_t BuildText(LcdCtrlCommand *command, const char *name, const char *argument) {
  return BuildCommand(command, [&](char *text, size_t size) { return LcdCtrlFormatCommand(text, size, name, argument); });
}

}  // namespace

int32_t LcdCtrlFormatCommand(char *buffer, size_t size, const char *name, const char *text) {
  if (!name || !*name || !IsWord(name)) return -1;
  if (!text) text = "";
  if (!IsWord(text)) return -2;
  return Finish(std::snprintf(buffer, size, "0%s %s\r\n", name, text), size);
}

int32_t LcdCtrlFormatCommandNum(char *buffer, size_t size, const char *name, int32_t number) {
  if (!name || !*name || !IsWord(name)) return -1;
  return Finish(std::snprintf(buffer, size, "0%s %d\r\n", name, number), size);
}

bool LcdCtrlIsOk(const char *reply) {
  return reply && reply[0] && reply[1] == 'O' && reply[2] == 'K';
}

bool LcdCtrlGetReplyValue(const char *reply, char *out, size_t size) {
  if (!out || size == 0) return false;
  out[0] = '\0';
  const char *blank = reply ? std::strchr(reply, ' ') : nullptr;
  if (!blank) return false;
  const char *value = blank + 1;
  const char *end = std::strchr(value, '\r');
  size_t length = end ? static_cast<size_t>(end - value) : std::strlen(value);
  if (length > size - 1) length = size - 1;
  std::memcpy(out, value, length);
  out[length] = '\0';
  return true;
}

void LcdCtrlCommandInit(LcdCtrlCommand *command) {
  std::memset(command, 0, sizeof *command);
  command->result = -1;
  command->execState = EXECSTATE_FINISH;
}

int32_t LcdCtrlCommandModel(LcdCtrlCommand *command) { return BuildText(command, "MODEL?", nullptr); }
int32_t LcdCtrlCommandInfo(LcdCtrlCommand *command) { return BuildText(command, "INFO", nullptr); }
int32_t LcdCtrlCommandBacklight(LcdCtrlCommand *command, int32_t value) { return BuildNumber(command, "BL", value); }
int32_t LcdCtrlCommandBrightness(LcdCtrlCommand *command, int32_t value) { return BuildNumber(command, "BRI", value); }
int32_t LcdCtrlCommandContrast(LcdCtrlCommand *command, int32_t value) { return BuildNumber(command, "CON", value); }
int32_t LcdCtrlCommandRed(LcdCtrlCommand *command, int32_t value) { return BuildNumber(command, "RED", value); }
int32_t LcdCtrlCommandGreen(LcdCtrlCommand *command, int32_t value) { return BuildNumber(command, "GREEN", value); }
int32_t LcdCtrlCommandBlue(LcdCtrlCommand *command, int32_t value) { return BuildNumber(command, "BLUE", value); }

int32_t LcdCtrlCommandColorMode(LcdCtrlCommand *command, int32_t index) {
  if (index < 0 || index >= LCDCTRL_CSM_NUM) {
    LcdCtrlCommandInit(command);
    command->length = -1;
    return -1;
  }
  return BuildText(command, "CSM", kColorModes[index]);
}
