#include "web/server-chain.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <string>

#include "partner-trusted-certs.h"

namespace {

std::string Hex(const unsigned char *bytes, size_t count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

// A digest that cannot be had shows as zero bytes and is not trusted.
bool CertificateTrusted(X509 *certificate, ServerChainCheck *check) {
  unsigned char sha1[20] = {}, md5[16] = {};
  unsigned sha1_length = 0, md5_length = 0;
  bool digested = X509_digest(certificate, EVP_sha1(), sha1, &sha1_length) == 1 && sha1_length == 20 &&
                  X509_digest(certificate, EVP_md5(), md5, &md5_length) == 1 && md5_length == 16;
  bool trusted = digested && TrustedCertSet_Contains(sha1, md5);
  if (check->log)
    check->log(std::string("Server Cert Trusted:") + (trusted ? "YES" : "NO") + "/SHA1:" + Hex(sha1, 20) +
               "/MD5:" + Hex(md5, 16));
  return trusted;
}

int VerifyChain(X509_STORE_CTX *store, void *argument) {
  auto *check = static_cast<ServerChainCheck *>(argument);
  if (X509_verify_cert(store) != 1) {
    check->refused = true;
    return 0;
  }
  STACK_OF(X509) *chain = X509_STORE_CTX_get0_chain(store);
  bool any = false;
  for (int i = 0; i < sk_X509_num(chain); ++i) any = CertificateTrusted(sk_X509_value(chain, i), check) || any;
  if (!any) {
    check->refused = true;
    X509_STORE_CTX_set_error(store, X509_V_ERR_CERT_REJECTED);
  }
  return any ? 1 : 0;
}

}  // namespace

void ServerChain_Install(SSL_CTX *context, ServerChainCheck *check) {
  SSL_CTX_set_cert_verify_callback(context, VerifyChain, check);
}
