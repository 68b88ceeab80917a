// Secrets never reach the log in the clear: passwords become "****",
// session ids "*" and their last four characters.
#include <cstring>
#include <string>

#include "wtrp.h"

namespace {

bool is_password(const std::string &name) {
  return name == "pass" || name == "passwd" || name == "newpasswd";
}

bool is_session(const std::string &name) { return name == "sid" || name == "sessid"; }

std::string masked(const std::string &name, const std::string &value) {
  if (is_password(name)) return "****";
  return wtrp_mask_session_id(value);
}

bool secret(const std::string &name) { return is_password(name) || is_session(name); }

// Element values: <name ...>value</name>.
void mask_elements(std::string *text) {
  for (size_t at = text->find('<'); at != std::string::npos; at = text->find('<', at + 1)) {
    size_t end = text->find_first_of(" >/", at + 1);
    if (end == std::string::npos) return;
    std::string name = text->substr(at + 1, end - at - 1);
    size_t open_end = text->find('>', at);
    if (!secret(name) || open_end == std::string::npos || (*text)[open_end - 1] == '/') continue;
    size_t close = text->find("</" + name + ">", open_end);
    if (close == std::string::npos) continue;
    std::string value = text->substr(open_end + 1, close - open_end - 1);
    text->replace(open_end + 1, close - open_end - 1, masked(name, value));
  }
}

// Attribute values: name="value".
void mask_attributes(std::string *text) {
  for (const char *name : {"sid", "sessid", "pass", "passwd", "newpasswd"}) {
    std::string key = std::string(" ") + name + "=\"";
    for (size_t at = text->find(key); at != std::string::npos; at = text->find(key, at + 1)) {
      size_t start = at + key.size();
      size_t close = text->find('"', start);
      if (close == std::string::npos) break;
      std::string value = text->substr(start, close - start);
      text->replace(start, close - start, masked(name, value));
    }
  }
}

}  // namespace

std::string wtrp_mask_session_id(const std::string &sid) {
  return "*" + (sid.size() > 4 ? sid.substr(sid.size() - 4) : sid);
}

std::string wtrp_mask_secrets(const char *text, size_t length) {
  std::string out(text, length);
  mask_elements(&out);
  mask_attributes(&out);
  return out;
}
