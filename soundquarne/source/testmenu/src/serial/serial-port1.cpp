// The monitor's serial line over the host's serial ports. A port whose
// line fails stays open until it is closed: the QC board only counts the
// questions that went unanswered.
#include <cstring>

#include "serial-port.h"
#include "testmenu-serial.h"

namespace {

constexpr int32_t kMonitorPort = 1;
constexpr int32_t kMonitorBaud = 9600;

// The host reports line errors with each call, so the table keeps only
// the handles.
serial_port *g_ports[kSerialPortTableSize];

serial_settings MonitorSettings() {
  serial_settings settings = {};
  settings.baud = kMonitorBaud;
  settings.data_bits = 8;
  settings.parity = SERIAL_PARITY_NONE;
  settings.stop_bits = 1;
  settings.dtr = 1;
  settings.rts = 1;
  settings.flow = SERIAL_FLOW_NONE;
  return settings;
}

}  // namespace

int32_t InitSerialPorts() {
  for (serial_port *&port : g_ports) {
    if (port) serial_port_close(port);
    port = nullptr;
  }
  return 1;
}

int32_t OpenSerialPort1() {
  serial_port *&port = g_ports[kMonitorPort];
  if (!port) {
    serial_settings settings = MonitorSettings();
    if (serial_port_open_settings(kMonitorPort, &settings, &port) < 0) {
      port = nullptr;
      return 0;
    }
  }
  serial_port_purge(port);
  return 1;
}

int32_t WriteSerialPort1(const char *buffer) {
  serial_port *port = g_ports[kMonitorPort];
  if (!port) return -1;
  return serial_port_write(port, buffer, kSerialCommandSize, 0) == kSerialCommandSize ? 0 : 1;
}

int32_t ReadSerialPort1(char *buffer) {
  buffer[0] = '\0';
  serial_port *port = g_ports[kMonitorPort];
  if (!port) return 0;
  int count = serial_port_read(port, buffer, kSerialReadMax);
  if (count <= 0) return 0;
  buffer[count] = '\0';
  return count;
}

int32_t CloseSerialPort1() {
  serial_port *&port = g_ports[kMonitorPort];
  if (!port) return -1;
  serial_port_close(port);
  port = nullptr;
  return 0;
}
