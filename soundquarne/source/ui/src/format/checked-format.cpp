// The checked formatter: the format is walked once to find its single
// allowed conversion, then the conversion alone goes to the C formatter,
// so no byte of the format reaches it as format text.
#include <cstdio>
#include <cstring>

#include "ui-checked-format.h"

namespace {

constexpr size_t kSpecBytes = 32;

struct FormatSpec {
  const char *start;  // at the "%"
  size_t length;      // through the conversion letter
  bool signFlags;     // any of "+ 0#", which a string does not take
  char conversion;
};

bool IsIntegerConversion(char c) { return c != '\0' && std::strchr("diuxXo", c) != nullptr; }

// Reads the conversion at format[0] == '%'; false when it is not one the
// checked formatter knows (length modifiers, "*", "%n", "%{").
bool ReadSpec(const char *format, FormatSpec *spec) {
  const char *p = format + 1;
  spec->signFlags = false;
  for (; *p != '\0' && std::strchr("-+ 0#", *p) != nullptr; p++) spec->signFlags |= *p != '-';
  while (*p >= '0' && *p <= '9') p++;
  if (*p == '.') {
    p++;
    while (*p >= '0' && *p <= '9') p++;
  }
  spec->start = format;
  spec->length = static_cast<size_t>(p - format) + 1;
  spec->conversion = *p;
  return spec->length < kSpecBytes && (*p == 's' || IsIntegerConversion(*p));
}

bool SpecFitsKind(const FormatSpec &spec, CheckedFormatKind kind) {
  if (kind == kCheckedFormatString) return spec.conversion == 's' && !spec.signFlags;
  return kind == kCheckedFormatInteger && IsIntegerConversion(spec.conversion);
}

// True when the format passes; spec receives its one conversion, if any.
bool CheckFormat(const char *format, CheckedFormatKind kind, FormatSpec *spec, bool *found) {
  *found = false;
  for (const char *p = format; *p != '\0'; p++) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      p++;
      continue;
    }
    if (*found || !ReadSpec(p, spec) || !SpecFitsKind(*spec, kind)) return false;
    *found = true;
    p += spec->length - 1;
  }
  return true;
}

void CopyCut(char *out, size_t size, const char *text, size_t length, size_t *used) {
  size_t room = size - 1 - *used;
  size_t n = length < room ? length : room;
  std::memcpy(out + *used, text, n);
  *used += n;
  out[*used] = '\0';
}

void AppendLiteral(char *out, size_t size, const char *from, const char *to, size_t *used) {
  for (const char *p = from; p < to && *used + 1 < size; p++) {
    if (p[0] == '%' && p[1] == '%') p++;
    out[(*used)++] = *p;
  }
  out[*used] = '\0';
}

void AppendConversion(char *out, size_t size, const FormatSpec &spec, const CheckedFormatArg *arg,
                      size_t *used) {
  char conversion[kSpecBytes];
  std::memcpy(conversion, spec.start, spec.length);
  conversion[spec.length] = '\0';
  char *at = out + *used;
  size_t room = size - *used;
  int written = arg->kind == kCheckedFormatString
                    ? std::snprintf(at, room, conversion, arg->text != nullptr ? arg->text : "")
                    : std::snprintf(at, room, conversion, static_cast<int>(arg->value));
  if (written < 0) written = 0;
  *used += static_cast<size_t>(written) < room ? static_cast<size_t>(written) : room - 1;
}

}  // namespace

int FormatChecked(char *out, size_t size, const char *format, const CheckedFormatArg *arg) {
  if (size == 0) return kCheckedFormatLiteral;
  out[0] = '\0';
  if (format == nullptr) return 0;
  CheckedFormatKind kind = arg != nullptr ? arg->kind : kCheckedFormatNone;
  FormatSpec spec = {};
  bool found = false;
  size_t used = 0;
  if (!CheckFormat(format, kind, &spec, &found)) {
    CopyCut(out, size, format, std::strlen(format), &used);
    return kCheckedFormatLiteral;
  }
  const char *end = format + std::strlen(format);
  if (!found) {
    AppendLiteral(out, size, format, end, &used);
    return 0;
  }
  AppendLiteral(out, size, format, spec.start, &used);
  AppendConversion(out, size, spec, arg, &used);
  AppendLiteral(out, size, spec.start + spec.length, end, &used);
  return 0;
}
