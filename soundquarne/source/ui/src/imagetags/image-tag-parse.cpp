// Parsing of image tags. The parameter forms are tried in a fixed order
// at each position; the first that matches is taken. The "%d x %d" form
// comes before "%f x %f", so "83x83" is a pixel size and "0.65x0.65" a
// scale. Every form consumes at least one byte, so a tag always ends.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "imagetags/image-tags.h"
#include "kzm-log.h"
#include "ui-image-tags.h"

void InitImageItem(InlineImageItem *item) {
  std::memset(item, 0, sizeof(*item));
  item->priority = kImageTagDefaultPriority;
  item->scaleX = item->scaleY = 1.0f;
  item->horizontalAnchor = item->verticalAnchor = kImageAnchorPoint;
  for (float &c : item->color) c = 1.0f;
}

static int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

static float hex_byte(const char *digits) {
  return static_cast<float>(hex_digit_value(digits[0]) * 16 + hex_digit_value(digits[1])) / 255.0f;
}

static float hex_nibble(char digit) { return static_cast<float>(17 * hex_digit_value(digit)) / 255.0f; }

// By digit count: 1 alpha, 2 alpha byte, 3 RGB, 4 ARGB, 6 RRGGBB,
// 8 AARRGGBB; any other count or a non-digit leaves the colour unchanged.
static void parse_tag_color(const char *digits, float color[4]) {
  size_t count = std::strlen(digits);
  for (size_t i = 0; i < count; i++) {
    if (hex_digit_value(digits[i]) < 0) return;
  }
  float rgba[4] = {1, 1, 1, 1};
  switch (count) {
    case 1: rgba[3] = hex_nibble(digits[0]); break;
    case 2: rgba[3] = hex_byte(digits); break;
    case 3:
      for (int i = 0; i < 3; i++) rgba[i] = hex_nibble(digits[i]);
      break;
    case 4:
      rgba[3] = hex_nibble(digits[0]);
      for (int i = 0; i < 3; i++) rgba[i] = hex_nibble(digits[i + 1]);
      break;
    case 6:
      for (int i = 0; i < 3; i++) rgba[i] = hex_byte(digits + 2 * i);
      break;
    case 8:
      rgba[3] = hex_byte(digits);
      for (int i = 0; i < 3; i++) rgba[i] = hex_byte(digits + 2 + 2 * i);
      break;
    default: return;
  }
  std::memcpy(color, rgba, sizeof(rgba));
}

static void parse_tag_anchor(const char *letters, InlineImageItem *item) {
  item->horizontalAnchor = letters[0] == 'c' ? kImageAnchorCentre : letters[0] == 'r' ? kImageAnchorEnd : kImageAnchorStart;
  char v = letters[0] != '\0' ? letters[1] : '\0';
  item->verticalAnchor = v == 'b' ? kImageAnchorEnd : v == 'c' ? kImageAnchorCentre : kImageAnchorStart;
  item->anchorPointX = item->anchorPointY = 0;
}

// One parameter at p; the bytes it took, 0 when none matches.
static int parse_tag_param(const char *p, InlineImageItem *item) {
  int n = -1;
  int a = 0, b = 0, c = 0, d = 0;
  float fa = 0, fb = 0;
  char word[9] = {0};
  if (std::isspace(static_cast<unsigned char>(*p))) return 1;
  if (std::sscanf(p, "%d , %d%n", &a, &b, &n) == 2 && n > 0) {
    item->x = a;
    item->y = b;
  } else if (std::sscanf(p, "%d x %d%n", &a, &b, &n) == 2 && n > 0) {
    item->width = a;
    item->height = b;
    item->scaleX = item->scaleY = 0;
  } else if (std::sscanf(p, "%f x %f%n", &fa, &fb, &n) == 2 && n > 0) {
    item->scaleX = fa;
    item->scaleY = fb;
    item->width = item->height = 0;
  } else if (std::sscanf(p, "ap : %d , %d%n", &a, &b, &n) == 2 && n > 0) {
    item->anchorPointX = a;
    item->anchorPointY = b;
    item->horizontalAnchor = item->verticalAnchor = kImageAnchorPoint;
  } else if (std::sscanf(p, "p : %d%n", &a, &n) == 1 && n > 0) {
    item->priority = a;
  } else if (std::sscanf(p, "a : %2[^] \t\n]%n", word, &n) == 1 && n > 0) {
    parse_tag_anchor(word, item);
  } else if (std::sscanf(p, "r : %f%n", &fa, &n) == 1 && n > 0) {
    item->rotationDegrees = fa;
  } else if (std::sscanf(p, "c : %8[^] \t\n]%n", word, &n) == 1 && n > 0) {
    parse_tag_color(word, item->color);
  } else if (std::sscanf(p, "ac : %8[^] \t\n]%n", word, &n) == 1 && n > 0) {
    parse_tag_color(word, item->addColor);
  } else if (std::sscanf(p, "mask : %d , %d , %d , %d%n", &a, &b, &c, &d, &n) == 4 && n > 0) {
    item->maskOn = true;
    item->mask[0] = a;
    item->mask[1] = b;
    item->mask[2] = c;
    item->mask[3] = d;
  } else if (std::sscanf(p, "f : %2[^] \t\n]%n", word, &n) == 1 && n > 0) {
    item->filter = std::strcmp(word, "on") == 0 ? kImageFilterLinear : std::strcmp(word, "of") == 0 ? kImageFilterPoint : 0;
  } else if (std::sscanf(p, "%*[^] \t\n]%n", &n) == 0 && n > 0) {
    // an unknown word is skipped
  } else {
    return 0;
  }
  return n;
}

// The name part after "[": false when p holds no image tag. On return *p
// is just past the name and the blanks after it.
static bool parse_tag_names(const char **p, InlineImageItem *item) {
  int n = -1;
  if (std::sscanf(*p, " img : %255[^]: \t\n] %n", item->imageName, &n) != 1 || n < 0) return false;
  *p += n;
  if (**p != ':') return true;
  std::memcpy(item->package, item->imageName, sizeof(item->package));
  item->imageName[0] = '\0';
  n = -1;
  if (std::sscanf(*p + 1, " %255[^] \t\n] %n", item->imageName, &n) != 1 || n < 0) return false;
  *p += 1 + n;
  return true;
}

// One tag after its "["; where scanning goes on.
static const char *parse_image_tag(const char *p, InlineImageList *list, bool *loggedBadName) {
  InlineImageItem item;
  InitImageItem(&item);
  const char *tagStart = p;
  if (!parse_tag_names(&p, &item)) return tagStart;
  for (;;) {
    int took = parse_tag_param(p, &item);
    if (took == 0) break;
    p += took;
  }
  if (*p != ']') return p;
  if (item.package[0] != '\0' && !IsSafeImagePackageName(item.package)) {
    if (!*loggedBadName) log_warning(kImageTagLogTag, "image package name refused: %.255s", item.package);
    *loggedBadName = true;
  } else {
    list->items.push_back(item);
  }
  return p + 1;
}

void ParseMarkupParams(InlineImageList *list, const char *text) {
  if (list == nullptr || text == nullptr) return;
  list->items.clear();
  bool loggedBadName = false;
  const char *p = text;
  while (*p != '\0') {
    if (*p == '[') {
      p = parse_image_tag(p + 1, list, &loggedBadName);
    } else {
      p += ImageTagCharBytes(p);
    }
  }
}
