/* The library's own formatted output: one engine writing character by
 * character into a sink, behind a sink, a bounded-buffer and a length-only
 * front end. Locale-free; besides the usual conversions it knows named
 * conversions written "%{name}" ("%{errstr}", "%{ip4}", "%13{md5}", ...).
 *
 * Formats are always the program's own constant texts: outside text is
 * passed as an argument ("%s"), never as the format. */
#ifndef KZM_PRINTF_H
#define KZM_PRINTF_H

#include <stdarg.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Takes one character (a signed char in an int). A positive result is added
 * to the total, 0 refuses the character, a negative one is an error that
 * ends the call at the next literal character of the format. */
typedef int (*std_format_sink)(void *user, int c);

/* Exported (ordinals 255 to 260). */

/* The total of the sink's positive results, or the negative sink result
 * that stopped the call. */
int std_vformat(std_format_sink sink, void *user, const char *format, va_list ap);
int std_format(std_format_sink sink, void *user, const char *format, ...);

/* Characters stored: the full length when it is below size, exactly size
 * when the text was cut (the buffer then holds size - 1 characters and the
 * terminator). A size of 0 or less returns 0 and touches nothing. */
int std_vsnprintf(char *buffer, int size, const char *format, va_list ap);
int std_snprintf(char *buffer, int size, const char *format, ...);

/* The length of the formatted text, without terminator. */
int std_vformat_length(const char *format, va_list ap);
int std_format_length(const char *format, ...);

#ifdef __cplusplus
}
#endif

#endif
