// A card laid on the reader: taken by the next answered UID request.
#ifndef PWIO_INPUT_CARD_H
#define PWIO_INPUT_CARD_H

#include <cstdint>

namespace pwio {

struct CardTap {
  uint8_t uid[8];
  bool felica;
  bool unsupported;  // answered as a card the reader cannot read
};

}  // namespace pwio

#endif
