// The serial line to the cabinet's LCD monitor (COM1) that the QC board
// asks for the monitor's model. One process-wide table of nine ports of
// which only port 1 is used; port 1 is the first entry of the host's
// serial port list. Main thread only; no call waits for the line.
#ifndef TESTMENU_SERIAL_H
#define TESTMENU_SERIAL_H

#include <cstdint>

enum {
  kSerialPortTableSize = 9,
  kSerialCommandSize = 10,  // every command is exactly 10 bytes
  kSerialReadMax = 63
};

// Marks every port closed and clears its error set; 1.
int32_t InitSerialPorts();
// 1 once port 1 is open at 9600 8N1 with DTR and RTS raised and both
// directions purged, 0 on any failure (the port then stays closed). An
// open port is set up again, not opened twice.
int32_t OpenSerialPort1();
// Writes 10 bytes of buffer: 0, 1 when the write fails or is short, -1
// when the port is closed.
int32_t WriteSerialPort1(const char *buffer);
// Reads what is waiting, at most 63 bytes (buffer of 64, terminated):
// the count, 0 when nothing waits, the read fails or the port is closed.
int32_t ReadSerialPort1(char *buffer);
// 0, or -1 when the port was not open.
int32_t CloseSerialPort1();

#endif
