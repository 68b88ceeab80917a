// Numbers: the text is gathered into a 32-character buffer, then converted
// as a 64-bit integer when it has no fraction, no exponent and was not cut,
// else as a double (an overflow gives an infinity). The buffer holds at
// most 21 characters of sign and integer digits, 24 with the fraction and
// 31 with the exponent; digits beyond are read and dropped, and such a
// number is converted from the stored characters alone.
#include <locale.h>

#include <cerrno>
#include <cstdlib>

#include "json/json-read.h"

namespace {

constexpr int kIntegerLimit = 21;
constexpr int kFractionLimit = 24;
constexpr int kExponentLimit = 31;

struct NumberText {
  char text[32] = {};
  int length = 0;
  bool integer = true;

  void Store(unsigned char c) { text[length++] = static_cast<char>(c); }
  void StoreBelow(int limit, unsigned char c) {
    if (length < limit)
      Store(c);
    else
      integer = false;
  }
};

// Conversions in the C locale, whatever the process's locale says.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

void GatherInteger(JsonReader *reader, NumberText *number) {
  if (JsonReader_At(reader, '-') || JsonReader_At(reader, '+')) {
    number->Store(reader->current);
    JsonReader_Next(reader);
  }
  if (JsonReader_At(reader, '0')) {
    number->Store('0');
    while (JsonReader_At(reader, '0')) JsonReader_Next(reader);
  }
  for (; JsonReader_IsDigit(reader); JsonReader_Next(reader))
    number->StoreBelow(kIntegerLimit, reader->current);
}

bool GatherFraction(JsonReader *reader, NumberText *number) {
  if (!JsonReader_At(reader, '.')) return true;
  number->Store('.');
  number->integer = false;
  JsonReader_Next(reader);
  if (!JsonReader_IsDigit(reader)) return false;
  number->Store(reader->current);
  for (JsonReader_Next(reader); JsonReader_IsDigit(reader); JsonReader_Next(reader))
    number->StoreBelow(kFractionLimit, reader->current);
  return true;
}

bool GatherExponent(JsonReader *reader, NumberText *number) {
  if (!JsonReader_At(reader, 'e') && !JsonReader_At(reader, 'E')) return true;
  number->Store('e');
  number->integer = false;
  JsonReader_Next(reader);
  if (!JsonReader_At(reader, '+') && !JsonReader_At(reader, '-') && !JsonReader_IsDigit(reader))
    return false;
  number->Store(reader->current);
  for (JsonReader_Next(reader); JsonReader_IsDigit(reader); JsonReader_Next(reader))
    number->StoreBelow(kExponentLimit, reader->current);
  return true;
}

JsonValue Convert(const NumberText &number) {
  const char *end = nullptr;
  const char *stop = number.text + number.length;
  if (number.integer) {
    errno = 0;
    long long n = strtoll_l(number.text, const_cast<char **>(&end), 10, CLocale());
    if (errno == 0 && end == stop) return JsonValue_FromInt64(n);
  }
  errno = 0;
  double x = strtod_l(number.text, const_cast<char **>(&end), CLocale());
  if ((errno == 0 || errno == ERANGE) && end == stop) return JsonValue_FromReal(x);
  return JsonValue_Undefined();
}

}  // namespace

JsonValue JsonReader_ParseNumber(JsonReader *reader) {
  NumberText number;
  GatherInteger(reader, &number);
  if (!GatherFraction(reader, &number) || !GatherExponent(reader, &number))
    return JsonValue_Undefined();
  return Convert(number);
}
