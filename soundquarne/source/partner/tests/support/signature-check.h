// The loopback servers' check of an envelope's signature: the game server
// tool's.
#ifndef PARTNER_TESTS_SIGNATURE_CHECK_H
#define PARTNER_TESTS_SIGNATURE_CHECK_H

#include "gameserver.h"

namespace partner_test {

inline bool EnvelopeSignatureHolds(const JsonValue &envelope, const std::string &application_code,
                                   const std::string &token, const std::string &key) {
  return kzm_gameserver::SignatureHolds(envelope, application_code, token, key);
}

}  // namespace partner_test

#endif
