// The signed envelope of one request: eight members, written in name
// order, and the HMAC-SHA256 over the signing text, whose order differs:
// application code, account, bizContent (compact), requestTime, method,
// version, sessionId, messageId, token; string values bare.
#ifndef PARTNER_JRPC_ENVELOPE_H
#define PARTNER_JRPC_ENVELOPE_H

#include <string>

#include "nanojson.h"

struct JrpcEnvelopeFields {
  std::string application_code, token, private_value;
  JsonValue content;
  int64_t message_id;
  int64_t request_time;
  std::string method;
  std::string session_id;
};

std::string JrpcEnvelope_SigningText(const JrpcEnvelopeFields &fields);
// 64 lower-case hexadecimal digits, keyed with the private value.
std::string JrpcEnvelope_Signature(const JrpcEnvelopeFields &fields);
JsonValue JrpcEnvelope_Make(const JrpcEnvelopeFields &fields);

#endif
