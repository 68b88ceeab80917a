// Pseudo-terminal pairs standing in for serial ports: the library opens the
// slave side through KZM_SERIAL_PORTS, the test holds the master side.
#ifndef MIRT_TEST_PTY_H
#define MIRT_TEST_PTY_H

#include <string>
#include <vector>

namespace mirt_test {

struct Pty {
  int master = -1;
  std::string path;
};

// Opens `count` pairs and points ports 1 .. count at them.
std::vector<Pty> OpenPorts(int count);
void ClosePorts(std::vector<Pty> &ports);
// Reads and drops whatever the master side holds.
void Drain(const Pty &pty);

}  // namespace mirt_test

#endif
