// Outside texts inside the HUD's markup. Within an escape only "[/esc]"
// is read, so a text holding it leaves the escape for a literal bracket
// and comes back.
#include <cstring>

#include "play-hud.h"

std::string EscapedMarkup(const char *text, size_t limit) {
  std::string out = "[esc:]";
  if (text) {
    size_t length = strnlen(text, limit);
    for (size_t i = 0; i < length; ++i) {
      if (text[i] == '[' && std::strncmp(text + i + 1, "/esc]", 5) == 0)
        out += "[/esc][[[esc:]";
      else
        out += text[i];
    }
  }
  return out + "[/esc]";
}
