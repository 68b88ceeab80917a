// A URL split into views of the caller's text: scheme "://" [user [":"
// password] "@"] host [":" port] path. Without "://" the URL is invalid
// and every part is empty; a missing path is "/".
#ifndef PARTNER_WEB_URL_PARTS_H
#define PARTNER_WEB_URL_PARTS_H

#include <cstdint>
#include <string_view>

struct UrlParts {
  bool valid = false;
  std::string_view scheme, user, password, host, port, path;
};

UrlParts UrlParts_Split(std::string_view url);
// The port for the scheme's mode: 443 or 80 without port text, else the
// low 16 bits of its decimal number (a number beyond the signed 32-bit
// range keeps the default). False when the text is not a whole number.
bool UrlParts_Port(const UrlParts &parts, bool secure, uint16_t *port);

#endif
