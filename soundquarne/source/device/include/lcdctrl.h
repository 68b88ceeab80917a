// The LCD monitor's serial control: one text line a command ("0NAME ARG\r\n"),
// answered by an echo of the line whose first character is '9' and one
// reply line; "?OK" marks a positive reply, queries carry their value after
// the reply's first blank. Synchronous calls per command, prepared command
// records, and one worker thread that runs one queued record at a time.
//
// Port names are "COMn": port n of the serial layer (see serial-port.h).
// Every call returns 0 or a negative code.
#ifndef LCDCTRL_H
#define LCDCTRL_H

#include <cstddef>
#include <cstdint>
#include <mutex>

struct serial_port;

enum { LCDCTRL_LINE_SIZE = 64, LCDCTRL_RING_SIZE = 64, LCDCTRL_ATTEMPTS = 5, LCDCTRL_CSM_NUM = 5 };

enum { EXECSTATE_QUEUE = 0, EXECSTATE_RUN = 1, EXECSTATE_FINISH = 2 };

// Bytes received and not yet taken: cur the oldest byte, exist how many.
struct LcdCtrlRing {
  uint8_t data[LCDCTRL_RING_SIZE];
  size_t cur;
  size_t exist;
};

// One per port, owned by the caller. Transactions on one device are
// serialised, so any thread may call.
struct LcdCtrlDevice {
  serial_port *port = nullptr;
  std::mutex mutex;
  LcdCtrlRing ring = {};
  int32_t transactions = 0;
  int32_t failedAttempts = 0;
  int32_t failedTransactions = 0;
};

struct LcdCtrlCommand {
  char text[LCDCTRL_LINE_SIZE];
  char echo[LCDCTRL_LINE_SIZE];
  char reply[LCDCTRL_LINE_SIZE];
  int32_t length;  // bytes to send, or the negative code of a failed build
  int32_t result;  // -1 until run
  int32_t execState;
};

int32_t LcdCtrlOpen(LcdCtrlDevice *device, const char *portName);
int32_t LcdCtrlClose(LcdCtrlDevice *device);
bool LcdCtrlIsOpen(const LcdCtrlDevice *device);

// Sends the line and takes its echo and reply within 200 ms, up to five
// attempts. Either buffer may be null. -1 when the port is closed or every
// attempt failed.
int32_t LcdCtrlTransact(LcdCtrlDevice *device, const char *text, int32_t length, char *echo, size_t echoSize,
                        char *reply, size_t replySize);

int32_t LcdCtrlGetModel(LcdCtrlDevice *device, char *out, size_t size);
int32_t LcdCtrlGetInfo(LcdCtrlDevice *device, char *out, size_t size);
int32_t LcdCtrlSetBacklight(LcdCtrlDevice *device, int32_t value);
int32_t LcdCtrlSetBrightness(LcdCtrlDevice *device, int32_t value);
int32_t LcdCtrlSetContrast(LcdCtrlDevice *device, int32_t value);
// index 0 to 4: USER, COOL, NORMAL, WARM1, WARM2.
int32_t LcdCtrlSetColorMode(LcdCtrlDevice *device, int32_t index);
int32_t LcdCtrlSetRed(LcdCtrlDevice *device, int32_t value);
int32_t LcdCtrlSetGreen(LcdCtrlDevice *device, int32_t value);
int32_t LcdCtrlSetBlue(LcdCtrlDevice *device, int32_t value);

// The line's length, or -1 for a bad name, -2 for a bad argument (only
// characters 33 to 126), -3 when it does not fit.
int32_t LcdCtrlFormatCommand(char *buffer, size_t size, const char *name, const char *text);
int32_t LcdCtrlFormatCommandNum(char *buffer, size_t size, const char *name, int32_t number);
bool LcdCtrlIsOk(const char *reply);
// The text after the reply's first blank up to "\r"; false when it has no
// blank (out is cleared either way).
bool LcdCtrlGetReplyValue(const char *reply, char *out, size_t size);

void LcdCtrlCommandInit(LcdCtrlCommand *command);
int32_t LcdCtrlCommandModel(LcdCtrlCommand *command);
int32_t LcdCtrlCommandInfo(LcdCtrlCommand *command);
int32_t LcdCtrlCommandBacklight(LcdCtrlCommand *command, int32_t value);
int32_t LcdCtrlCommandBrightness(LcdCtrlCommand *command, int32_t value);
int32_t LcdCtrlCommandContrast(LcdCtrlCommand *command, int32_t value);
int32_t LcdCtrlCommandColorMode(LcdCtrlCommand *command, int32_t index);
int32_t LcdCtrlCommandRed(LcdCtrlCommand *command, int32_t value);
int32_t LcdCtrlCommandGreen(LcdCtrlCommand *command, int32_t value);
int32_t LcdCtrlCommandBlue(LcdCtrlCommand *command, int32_t value);

// The worker: started by Init, stopped by Term. A request is refused (-1)
// while another command is queued or running.
int32_t LcdCtrlAsyncInit();
int32_t LcdCtrlAsyncRequest(LcdCtrlDevice *device, LcdCtrlCommand *command);
bool LcdCtrlAsyncIsFinished(LcdCtrlCommand *command);
void LcdCtrlAsyncTerm();

#endif
