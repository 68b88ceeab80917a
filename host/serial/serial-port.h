// A serial port in raw mode (115200 8N1 unless settings say otherwise),
// opened exclusively and used without blocking. Ports are numbered from 1: port n is the n-th entry of the
// colon-separated KZM_SERIAL_PORTS when that is set, else "/dev/ttyS<n-1>".
// Functions return 0 or a count on success and a negative errno value on
// failure.
#ifndef KZM_SERIAL_PORT_H
#define KZM_SERIAL_PORT_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { SERIAL_PORT_MIN = 1, SERIAL_PORT_MAX = 1024 };

typedef struct serial_port serial_port;

// Writes the device path of port `number` into `path`; -ENOENT when the
// port list has no such entry, -EINVAL for a number outside the range.
int serial_port_path(int number, char *path, size_t size);

enum serial_parity { SERIAL_PARITY_NONE, SERIAL_PARITY_ODD, SERIAL_PARITY_EVEN };
enum serial_flow { SERIAL_FLOW_NONE, SERIAL_FLOW_RTS_CTS, SERIAL_FLOW_XON_XOFF };

typedef struct serial_settings {
  int baud;       // one of the standard rates, 50 to 4000000
  int data_bits;  // 5 to 8
  int parity;     // enum serial_parity
  int stop_bits;  // 1 or 2
  int dtr;        // line raised (1) or dropped (0) once open
  int rts;
  int flow;       // enum serial_flow
} serial_settings;

// 115200 8N1, no flow control.
int serial_port_open(int number, serial_port **port);
// -EINVAL for a setting outside its range; nothing is opened then.
int serial_port_open_settings(int number, const serial_settings *settings, serial_port **port);
void serial_port_close(serial_port *port);

// Bytes the driver holds for reading.
int serial_port_waiting(serial_port *port);
// Reads what is there, never waits; 0 when nothing is.
int serial_port_read(serial_port *port, void *buffer, int count);
// Writes all of `count` bytes unless `timeout_ms` passes first; returns the
// bytes written.
int serial_port_write(serial_port *port, const void *bytes, int count, int timeout_ms);
// Drops whatever waits in both directions.
void serial_port_purge(serial_port *port);

#ifdef __cplusplus
}
#endif

#endif
