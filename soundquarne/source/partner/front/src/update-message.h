// The board's update messages and the cabinet's status reports: 1, kind,
// a two-byte length of what follows, then (for messages) 0, the cancel
// flag, the task id, the package's MD5 and a NUL-ended URL.
#ifndef PARTNER_FRONT_UPDATE_MESSAGE_H
#define PARTNER_FRONT_UPDATE_MESSAGE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

enum : uint8_t { kUpdateTaskMessage = 1, kUpdateReplyMessage = 2 };

struct UpdateMessage {
  uint8_t cancel = 0;
  uint32_t task_id = 0;
  uint8_t md5[16] = {};
  std::string url;
};

// Nothing for a message that fails any check, is too short for its
// fields, or whose URL does not end exactly at the message's end.
std::optional<UpdateMessage> ParseUpdateMessage(const uint8_t *data, size_t count, uint8_t kind);
std::array<uint8_t, 9> BuildStatusReport(uint32_t task_id, uint8_t code);
// The report code of an updater state, or 0 for a state not reported.
uint8_t ReportCodeOf(int32_t state);
// The state's name, "(unknown)" for a value that is none.
const char *UpdaterStateName(int32_t state);

#endif
