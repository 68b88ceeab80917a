#include "web/url-parts.h"

#include <cerrno>
#include <cstdlib>
#include <string>

UrlParts UrlParts_Split(std::string_view url) {
  UrlParts parts;
  size_t separator = url.find("://");
  if (separator == std::string_view::npos) return parts;
  parts.valid = true;
  parts.scheme = url.substr(0, separator);
  std::string_view rest = url.substr(separator + 3);
  size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  parts.path = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
  size_t at = authority.find('@');
  if (at != std::string_view::npos) {
    std::string_view user_info = authority.substr(0, at);
    size_t colon = user_info.find(':');
    parts.user = user_info.substr(0, colon);
    if (colon != std::string_view::npos) parts.password = user_info.substr(colon + 1);
    authority = authority.substr(at + 1);
  }
  size_t colon = authority.find(':');
  parts.host = authority.substr(0, colon);
  if (colon != std::string_view::npos) parts.port = authority.substr(colon + 1);
  return parts;
}

bool UrlParts_Port(const UrlParts &parts, bool secure, uint16_t *port) {
  *port = secure ? 443 : 80;
  if (parts.port.empty()) return true;
  std::string text(parts.port);
  if (text[0] != '-' && (text[0] < '0' || text[0] > '9')) return false;
  char *end = nullptr;
  errno = 0;
  long long number = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || end == text.c_str() || (text[0] == '-' && text.size() == 1)) return false;
  if (errno == ERANGE || number < INT32_MIN || number > INT32_MAX) return true;
  *port = static_cast<uint16_t>(number & 0xFFFF);
  return true;
}
