// The loopback servers' certificate chain: the game server tool's.
#ifndef PARTNER_TESTS_TEST_PKI_H
#define PARTNER_TESTS_TEST_PKI_H

#include "gameserver-pki.h"

namespace partner_test {

using TestPki = kzm_gameserver::ServerPki;
using kzm_gameserver::CertDigests;

}  // namespace partner_test

#endif
