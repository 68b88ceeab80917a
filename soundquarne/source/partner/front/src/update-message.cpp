/*
 * Turns board message bytes into an UpdateMessage after checking their framing, and lays out the
 * nine-byte report that goes back. Multi-byte numbers are low byte first in both directions. The
 * two state lookups share one numbering, 0 to 10, so a new state needs an entry in both tables.
 */
#include "update-message.h"

#include <cstring>

namespace {

constexpr size_t kUrlOffset = 26;
constexpr size_t kUrlBytes = 199;

}  // namespace

std::optional<UpdateMessage> ParseUpdateMessage(const uint8_t *data, size_t count, uint8_t kind) {
  if (!data || count < kUrlOffset || data[0] != 1 || data[1] != kind || data[4] != 0) return std::nullopt;
  // The length field leaves out its own four-byte header: a nine-character URL makes 26 + 9 + 1 =
  // 36 bytes, and the field holds 32.
  if (count != size_t{data[2]} + (size_t{data[3]} << 8) + 4) return std::nullopt;
  UpdateMessage message;
  message.cancel = data[5];
  message.task_id = uint32_t{data[6]} | uint32_t{data[7]} << 8 | uint32_t{data[8]} << 16 | uint32_t{data[9]} << 24;
  std::memcpy(message.md5, data + 10, sizeof message.md5);
  size_t at = kUrlOffset;
  // At most 199 bytes are taken, the NUL included, so a terminated URL has up to 198 characters.
  // Anything left after the NUL or the limit fails the check below.
  for (size_t taken = 0; at < count && taken < kUrlBytes; ++taken) {
    uint8_t byte = data[at++];
    if (byte == 0) break;
    message.url.push_back(static_cast<char>(byte));
  }
  if (at != count) return std::nullopt;
  return message;
}

std::array<uint8_t, 9> BuildStatusReport(uint32_t task_id, uint8_t code) {
  return {1,
          2,
          5,
          0,
          static_cast<uint8_t>(task_id),
          static_cast<uint8_t>(task_id >> 8),
          static_cast<uint8_t>(task_id >> 16),
          static_cast<uint8_t>(task_id >> 24),
          code};
}

uint8_t ReportCodeOf(int32_t state) {
  // Waiting for a retry, extracting and flushing have no code and give 0, which the front takes as
  // nothing to send.
  static const uint8_t kCodes[] = {1, 2, 3, 0, 4, 5, 0, 0, 6, 8, 9};
  return state >= 0 && state <= 10 ? kCodes[state] : 0;
}

const char *UpdaterStateName(int32_t state) {
  static const char *const kNames[] = {"Idle",           "PreparingToDownload", "Downloading",     "WaitingRetry",
                                       "DownloadFailed", "CheckingSum",         "ExtractingPackage", "FlushingVolume",
                                       "ReadyForInstall", "Canceled",           "CriticalError"};
  return state >= 0 && state <= 10 ? kNames[state] : "(unknown)";
}
