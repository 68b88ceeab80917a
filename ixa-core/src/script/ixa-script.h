// Start and end of the script engines' player-wide state.
#ifndef IXA_SCRIPT_H
#define IXA_SCRIPT_H

#include <stdint.h>

void ixa_script_init(void);
void ixa_script_term(void);

// The built-in name id of a plain C text (0 when it is none).
int32_t ixa_script_name_id(const char *text);

#endif
