// The board's status layouts (see pwio.h): the game I/O board's control
// status buffer and the card unit's key word.
#ifndef PWIO_INPUT_STATUS_BUFFER_H
#define PWIO_INPUT_STATUS_BUFFER_H

#include <cstdint>

#include "input/inputs.h"
#include "pwio.h"

namespace pwio {

void build_jrma_status(const BoardInputs &inputs, uint8_t buffer[PW_IO_JRMA_STATUS_SIZE]);
void build_vrdq_status(const BoardInputs &inputs, uint8_t record[PW_IO_VRDQ_STATUS_SIZE]);

}  // namespace pwio

#endif
