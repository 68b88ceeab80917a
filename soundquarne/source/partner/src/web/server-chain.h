// The pin on the server's chain, checked in the TLS handshake after
// OpenSSL's own verification: every certificate of the verified chain is
// looked up in the trusted set and logged ("Server Cert Trusted:"), and at
// least one must be found.
#ifndef PARTNER_WEB_SERVER_CHAIN_H
#define PARTNER_WEB_SERVER_CHAIN_H

#include <functional>
#include <string_view>

typedef struct ssl_ctx_st SSL_CTX;

struct ServerChainCheck {
  std::function<void(std::string_view)> log;
  bool refused = false;  // the handshake ended on the chain
};

// Installs the check on a context libcurl is about to use.
void ServerChain_Install(SSL_CTX *context, ServerChainCheck *check);

#endif
