#include "gameserver-pki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <fcntl.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace kzm_gameserver {

namespace {

EVP_PKEY *NewKey() { return EVP_EC_gen("P-256"); }

void AddExtension(X509 *certificate, X509 *issuer, int nid, const char *value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer ? issuer : certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) throw std::runtime_error("certificate extension");
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

X509 *NewCertificate(EVP_PKEY *key, const std::string &name, X509 *issuer, EVP_PKEY *issuer_key, bool ca,
                     long serial) {
  X509 *certificate = X509_new();
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 30L * 86400);
  X509_set_pubkey(certificate, key);
  X509_NAME *subject = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(name.c_str()),
                             -1, -1, 0);
  X509_set_issuer_name(certificate, issuer ? X509_get_subject_name(issuer) : subject);
  AddExtension(certificate, issuer, NID_basic_constraints, ca ? "critical,CA:TRUE" : "critical,CA:FALSE");
  AddExtension(certificate, issuer, NID_key_usage,
               ca ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature,keyEncipherment");
  AddExtension(certificate, issuer, NID_subject_key_identifier, "hash");
  if (!ca) {
    AddExtension(certificate, issuer, NID_subject_alt_name, "IP:127.0.0.1");
    AddExtension(certificate, issuer, NID_ext_key_usage, "serverAuth");
  }
  X509_sign(certificate, issuer_key ? issuer_key : key, EVP_sha256());
  return certificate;
}

CertDigests DigestsOf(X509 *certificate) {
  CertDigests digests;
  unsigned length = 0;
  X509_digest(certificate, EVP_sha1(), digests.sha1.data(), &length);
  X509_digest(certificate, EVP_md5(), digests.md5.data(), &length);
  return digests;
}

void WritePem(const std::string &path, X509 *first, X509 *second) {
  FILE *file = std::fopen(path.c_str(), "w");
  if (!file) throw std::runtime_error("cannot write " + path);
  bool written = PEM_write_X509(file, first) == 1 && (!second || PEM_write_X509(file, second) == 1);
  if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

std::string Hex(const uint8_t *bytes, size_t count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

}  // namespace

std::string CertDigests::Hex() const {
  return "SHA1:" + kzm_gameserver::Hex(sha1.data(), sha1.size()) + "/MD5:" + kzm_gameserver::Hex(md5.data(), md5.size());
}

ServerPki::ServerPki(const std::string &name, const std::string &parent) {
  std::string pattern = parent + "/" + name + "-XXXXXX";
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("no folder for the certificates in " + parent + ": " + std::strerror(errno));
  folder_ = pattern;
  try {
    Write(name);
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    throw;
  }
}

void ServerPki::Write(const std::string &name) {
  // Freed however the writing ends.
  struct Owned {
    EVP_PKEY *keys[3] = {NewKey(), NewKey(), NewKey()};
    X509 *certificates[3] = {};
    ~Owned() {
      for (X509 *certificate : certificates) X509_free(certificate);
      for (EVP_PKEY *key : keys) EVP_PKEY_free(key);
    }
  } owned;
  EVP_PKEY *root_key = owned.keys[0], *middle_key = owned.keys[1], *leaf_key = owned.keys[2];
  X509 *root = owned.certificates[0] = NewCertificate(root_key, name + " root", nullptr, nullptr, true, 1);
  X509 *middle = owned.certificates[1] =
      NewCertificate(middle_key, name + " intermediate", root, root_key, true, 2);
  X509 *leaf = owned.certificates[2] = NewCertificate(leaf_key, "127.0.0.1", middle, middle_key, false, 3);
  WritePem(CaFile(), root, nullptr);
  WritePem(ChainFile(), leaf, middle);
  // The key is its owner's alone from its first byte on.
  int key_file = open(KeyFile().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  FILE *file = key_file >= 0 ? fdopen(key_file, "w") : nullptr;
  bool written = file && PEM_write_PrivateKey(file, leaf_key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  if ((file ? std::fclose(file) : -1) != 0 || !written) throw std::runtime_error("cannot write " + KeyFile());
  digests_[0] = DigestsOf(leaf);
  digests_[1] = DigestsOf(middle);
  digests_[2] = DigestsOf(root);
}

ServerPki::~ServerPki() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace kzm_gameserver
