#include "pty-ports.h"

#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

namespace mirt_test {

std::vector<Pty> OpenPorts(int count) {
  std::vector<Pty> ports;
  std::string list;
  for (int i = 0; i < count; ++i) {
    int master = -1, slave = -1;
    char name[256];
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
    termios mode;
    tcgetattr(slave, &mode);
    cfmakeraw(&mode);
    tcsetattr(slave, TCSANOW, &mode);
    // Only the library holds the slave side, so that the master sees it
    // close.
    close(slave);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    ports.push_back({master, name});
    list += (i ? ":" : "") + std::string(name);
  }
  setenv("KZM_SERIAL_PORTS", list.c_str(), 1);
  return ports;
}

void ClosePorts(std::vector<Pty> &ports) {
  for (Pty &pty : ports) close(pty.master);
  ports.clear();
}

void Drain(const Pty &pty) {
  char buffer[4096];
  while (read(pty.master, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace mirt_test
