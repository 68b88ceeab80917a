// The log-in key writes without blocking: a simulator that is gone or not
// reading costs a logged line, never a frame.
#include "app-partner-login-key.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kzm-log.h"

namespace {

// The bytes the run's board script sends the QR read and the start-play
// at: the start-play only once the game waits for it, as a player's
// confirmation comes after the read, since the wait drops one that came
// before.
constexpr char kReadByte = 'q', kStartPlayByte = 'p';

int32_t g_key = -1;
std::string g_board_input;
bool g_confirm_pending = false;

void Send(char byte) {
  int fd = open(g_board_input.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  bool sent = fd >= 0 && write(fd, &byte, 1) == 1;
  int error = errno;
  if (fd >= 0) close(fd);
  if (!sent) log_warning("App", "partner/board_input %s: no QR log-in sent: %s", g_board_input.c_str(),
                         std::strerror(error));
}

}  // namespace

void SetPartnerLoginKey(int32_t virtual_key, const std::string &board_input) {
  g_key = board_input.empty() ? -1 : virtual_key;
  g_board_input = board_input;
  g_confirm_pending = false;
}

void PartnerLoginKeyEvent(int32_t virtual_key, bool down) {
  if (!down || g_key < 0 || virtual_key != g_key) return;
  Send(kReadByte);
  g_confirm_pending = true;
}

void StepPartnerLogin(bool start_play_waits) {
  if (!g_confirm_pending || !start_play_waits) return;
  g_confirm_pending = false;
  Send(kStartPlayByte);
}
