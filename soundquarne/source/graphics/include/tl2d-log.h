// The engine's reporters. The engine never throws: a failing pool, lookup
// or clip operation is reported here under a tag and answered with a null,
// false or negative result.
#ifndef TL2D_LOG_H
#define TL2D_LOG_H

namespace TL2D {

// Receives (tag, text), both NUL-terminated; called from any thread.
typedef void (*LogCallback)(const char *tag, const char *text);
typedef void (*ReportMessageHook)(const char *text);

// Formats into 4096 bytes (longer texts are cut) and hands the text to the
// error-log callback; the default writes it at level W under the tag.
void OutputErrorLog(const char *tag, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Null switches the reporter off.
void SetErrorLogCallback(LogCallback callback);

// Like OutputErrorLog, under the tag "TL2D_ASSERTION_FAILURE"; the three
// leading arguments name the place of the failure and are not used.
void OutputAssertionLog(const char *file, int line, const char *function, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
void SetAssertionLogCallback(LogCallback callback);

// Formats into 1024 bytes and hands the text to the report-message hook.
void OutputReportMessage(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Installs the shell's keeper of the last report message for the crash report.
void InstallReportMessageHook();

}  // namespace TL2D

#endif
