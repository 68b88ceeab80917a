// FSCommand: the host commands a script may name, and the truth of their
// argument texts.
#ifndef IXA_FSCOMMAND_H
#define IXA_FSCOMMAND_H

#include <stdint.h>

bool ixa_fscommand_is_true(const char *text);
// The command by its member name (text and built-in name id); the argument
// as text (at most 63 bytes are looked at).
void ixa_action_fscommand(const char *name, int32_t name_id, const char *argument);

#endif
