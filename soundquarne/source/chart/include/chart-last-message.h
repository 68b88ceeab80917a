// The process-wide last-message buffer: the latest progress or failure
// text, written out by the debug dump and the crash report.
#ifndef CHART_LAST_MESSAGE_H
#define CHART_LAST_MESSAGE_H

#include <string>

constexpr int kLastMessageKept = 512;

// Replaces the message; the text is cut at kLastMessageKept characters.
void SetLastMessage(const char *text);
void SetLastMessageF(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string GetLastMessage();

#endif
