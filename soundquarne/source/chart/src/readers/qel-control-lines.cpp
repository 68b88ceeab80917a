// Control lines: position, name, mode, length and four values, each token
// turned into a number by the parameter name table first, then by its
// leading letter. "Realize" lines set a value curve and "BAROFF" lines open
// and close bar-line ranges; neither is stored as a control.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "readers/qel-reader.h"

namespace {

// These ids must agree with the ones the name table gives, since they are compared with the
// results of its lookups.
enum { kIdCamRadius = 3, kIdCamRotX = 4, kIdAirLRotX = 6, kIdAirRRotX = 7 };
enum { kIdRealize = 16, kIdBarOff = 25 };
constexpr float kPi = 3.1415927f;

int32_t DecimalAt(const char *s) { return (int32_t)std::strtol(s, nullptr, 10); }
// Reading as unsigned first lets all 32 bits be given: FFFFFFFF becomes -1.
int32_t HexAt(const char *s) { return (int32_t)(uint32_t)std::strtoul(s, nullptr, 16); }

// The table is asked first, so a known name that begins with i or x is not taken for a number.
// Otherwise i31, x1F and 31 all give 31, and text without digits gives 0.
int32_t ModeOfToken(const NameTable &names, const char *token) {
  bool found = false;
  int32_t id = names.Find(token, &found);
  if (found) return id;
  if (token[0] == 'i' || token[0] == 'I') return DecimalAt(token + 1);
  if (token[0] == 'x' || token[0] == 'X') return HexAt(token + 1);
  return DecimalAt(token);
}

int CurveOfParameter(int32_t id) {
  switch (id) {
    case kIdCamRadius: return kCurveCamRadius;
    case kIdCamRotX: return kCurveCamRotX;
    case kIdAirLRotX:
    case kIdAirRRotX: return kCurveAirRotX;
    default: return -1;
  }
}

// index: 0 for value 1.
SpValue ValueOfToken(const NameTable &names, const char *token, int32_t id, int32_t mode,
                     int index) {
  SpValue v;
  bool found = false;
  int32_t named = names.Find(token, &found);
  if (found) {
    v.i = named;
    return v;
  }
  // Prefixed tokens return here and so never pass through a value curve. The letters are matched
  // in lower case only, unlike those of the mode.
  switch (token[0]) {
    case 'd':
      v.isFloat = true;
      // Degrees become radians: d180 gives kPi.
      v.f = std::strtof(token + 1, nullptr) * kPi / 180.0f;
      return v;
    case 'f':
      v.isFloat = true;
      v.f = std::strtof(token + 1, nullptr);
      return v;
    case 'i': v.i = DecimalAt(token + 1); return v;
    case 'x': v.i = HexAt(token + 1); return v;
    default: break;
  }
  v.isFloat = true;
  v.f = std::strtof(token, nullptr);
  int low = mode & 0xf;
  int curve = CurveOfParameter(id);
  // Only plain numbers in the first two values are curved, and only when the low four bits of the
  // mode are 1 to 3. With the default curves, a 1 for kIdCamRadius in mode 1 becomes 46.5 + 3.5 +
  // 60.12 = 110.12.
  if (id != kIdRealize && low >= 1 && low <= 3 && index < 2 && curve >= 0)
    v.f = ApplyControlCurve(curve, v.f);
  return v;
}

float AsFloat(const SpValue &v) { return v.isFloat ? v.f : (float)v.i; }
bool IsZero(const SpValue &v) { return v.isFloat ? v.f == 0.0f : v.i == 0; }

// The mode of such a line holds the id of the parameter whose curve is replaced, and the first
// three values are the curve's results at -1, 0 and 1. Control lines already read keep their
// values.
void Realize(const SpControl &c) {
  int group = c.mode == 3 ? kCurveCamRadius
              : c.mode == 4 ? kCurveCamRotX
              : (c.mode == 6 || c.mode == 7) ? kCurveAirRotX
                                             : -1;
  if (group >= 0)
    SetControlCurve(group, AsFloat(c.values[0]), AsFloat(c.values[1]), AsFloat(c.values[2]));
}

// A nonzero first value opens a range, with end -1 marking it open; zero closes the last range if
// it is open and otherwise does nothing. On at measure 5 and off at measure 9 gives {5, 9}.
void BarOff(ChartData *data, const SpControl &c) {
  int16_t measure = (int16_t)c.pos.measure;
  if (!IsZero(c.values[0])) {
    data->barOffRanges.push_back(BarOffRange{measure, -1});
  } else if (!data->barOffRanges.empty() && data->barOffRanges.back().end == -1) {
    data->barOffRanges.back().end = measure;
  }
}

}  // namespace

void ReadControlLine(QelReadState *state, const char *line) {
  int m, b, t;
  char name[128], mode[128], tokens[4][128];
  SpControl c;
  if (std::sscanf(line, "%d,%d,%d\t%127s%127s\t%d\t%127s\t%127s\t%127s\t%127s", &m, &b, &t, name,
                  mode, &c.length, tokens[0], tokens[1], tokens[2], tokens[3]) != 10)
    return;
  SetChartPosition(&c.pos, m, b, t);
  const NameTable &names = state->names;
  c.parameterId = names.Evaluate(name);
  c.mode = ModeOfToken(names, mode);
  // The id and the mode must be set before this, because they decide whether a value is curved.
  for (int i = 0; i < 4; ++i) c.values[i] = ValueOfToken(names, tokens[i], c.parameterId, c.mode, i);
  if (c.parameterId == kIdRealize)
    Realize(c);
  else if (c.parameterId == kIdBarOff)
    BarOff(state->data, c);
  else
    state->data->controls.push_back(c);
}
