// The tags. Names are tried in one fixed order as prefixes of the text
// after the bracket; the first match wins. An opening tag saves the old
// value of its setting before changing it and its closing tag restores
// it; a closing tag with nothing saved leaves the setting alone, except
// the pen tags, which then put the pen back to 0. After a tag, and after
// an unknown one, reading goes on after the next ']' (or at the text's
// end when there is none).
#include <cmath>
#include <cstring>

#include "markup/markup-run.h"
#include "tl2d-markup.h"

namespace ui_markup {
namespace {

// ----- parameters ---------------------------------------------------------

int32_t Int(const char *param) {
  int32_t value;
  TL2D::ReadDecimal(param, &value);
  return value;
}

float Float(const char *param) {
  float value;
  TL2D::ReadDecimalFloat(param, &value);
  return value;
}

// Two numbers with one separator byte between them; false when the text
// holds only the first (it ends at ']' or at the text's end).
template <typename T, int32_t (*Read)(const char *, T *)>
bool Pair(const char *param, T *first, T *second) {
  // The bytes taken by the first read locate the separator: in "10,20]" it takes 2, so the second
  // number is read from offset 3. On false `second` is not written, and the caller must fill it or
  // leave it unused.
  int32_t n = Read(param, first);
  if (param[n] == ']' || param[n] == '\0') return false;
  Read(param + n + 1, second);
  return true;
}

bool IntPair(const char *param, int32_t *first, int32_t *second) {
  return Pair<int32_t, TL2D::ReadDecimal>(param, first, second);
}
bool FloatPair(const char *param, float *first, float *second) {
  return Pair<float, TL2D::ReadDecimalFloat>(param, first, second);
}

Color4 Colors(const char *param) {
  Color4 colors;
  TL2D::ReadColorList(param, colors.c);
  return colors;
}

template <typename T>
void PushSet(LightweightStack<T> *stack, T *setting, const T &value) {
  stack->Push(*setting);
  *setting = value;
}

// ----- the pen ------------------------------------------------------------

float UpToMultiple(float value, float step) { return std::ceil(value / step) * step; }

void OpenPos(Run *run, const char *param) {
  Cursor &pen = run->style.pen;
  run->stacks.pen.Push(pen);
  float x, y;
  // One number serves both axes, so [pos:40] puts the pen at (40, 40). The x is also the new line
  // start, to which FinishLine returns the pen.
  if (!FloatPair(param, &x, &y)) y = x;
  pen = {x, y, x};
}
void ClosePos(Run *run, const char *) {
  Cursor &pen = run->style.pen;
  if (!run->stacks.pen.Pop(&pen)) pen = {0, 0, 0};
}

// The pen tags share one stack of whole cursors, and a closing tag takes the newest whichever tag
// saved it. They must close in reverse order: after [posx:10][posy:20], a [/posx] takes the cursor
// saved by posy and x stays 10.
void OpenPosX(Run *run, const char *param) {
  Cursor &pen = run->style.pen;
  run->stacks.pen.Push(pen);
  pen.x = pen.lineStartX = Float(param);
}
void ClosePosX(Run *run, const char *) {
  Cursor &pen = run->style.pen, saved = {0, 0, 0};
  run->stacks.pen.Pop(&saved);
  pen.x = saved.x;
  pen.lineStartX = saved.lineStartX;
}

void OpenPosY(Run *run, const char *param) {
  run->stacks.pen.Push(run->style.pen);
  run->style.pen.y = Float(param);
}
void ClosePosY(Run *run, const char *) {
  Cursor saved = {0, 0, 0};
  run->stacks.pen.Pop(&saved);
  run->style.pen.y = saved.y;
}

void OpenPosR(Run *run, const char *param) {
  Cursor &pen = run->style.pen;
  run->stacks.pen.Push(pen);
  float dx, dy;
  bool both = FloatPair(param, &dx, &dy);
  pen.x += dx;
  // dy is set only when the tag holds two numbers; [posr:5] moves x by 5 and leaves y.
  if (both) pen.y += dy;
}
void OpenPosT(Run *run, const char *param) {
  Cursor &pen = run->style.pen;
  run->stacks.pen.Push(pen);
  float tx, ty;
  bool both = FloatPair(param, &tx, &ty);
  // A step of zero or less is skipped, which also keeps UpToMultiple from dividing by zero. With a
  // step of 32 a pen at 45 moves to 64, and one at 64 stays.
  if (tx > 0) pen.x = UpToMultiple(pen.x, tx);
  if (both && ty > 0) pen.y = UpToMultiple(pen.y, ty);
}
// Closes posr and post alike.
void ClosePenXY(Run *run, const char *) {
  Cursor &pen = run->style.pen, saved = {0, 0, 0};
  run->stacks.pen.Pop(&saved);
  pen.x = saved.x;
  pen.y = saved.y;
}

void Space(Run *run, const char *param) {
  Run &r = *run;
  r.style.pen.x += Float(param);
  // The box takes in the new pen x even when no glyph follows. The line's own edges are left
  // alone, so a space at its end does not shift a centred or right-aligned line.
  int32_t x = ToInt32(r.style.pen.x);
  if (x < r.box.left) r.box.left = x;
  if (x > r.box.right) r.box.right = x;
}

// ----- lines --------------------------------------------------------------

void Break(Run *run, const char *param) {
  int32_t gap;
  // The gap stays in force: after [br:4] a break without a number uses 4 again, until the style is
  // reset.
  if (TL2D::ReadDecimal(param, &gap) > 0) run->style.breakGap = gap;
  float height = static_cast<float>(run->style.lineHeight);
  FinishLine(run);
  run->style.pen.y += height + static_cast<float>(run->style.breakGap);
}

// Unlike Break, this leaves out the line's height, so [cr:0] starts the next line at the same pen
// y.
void Return(Run *run, const char *param) {
  FinishLine(run);
  run->style.pen.y += static_cast<float>(Int(param));
}

void OpenAlign(Run *run, AlignKind kind, const char *param) {
  // The line so far must be shifted by the old alignment, so it ends before the change. The pen
  // keeps its y, which lets left and right text share a row.
  FinishLine(run);
  PushSet(&run->stacks.align, &run->style.align, Align{kind, Int(param)});
}
void OpenLeft(Run *run, const char *param) { OpenAlign(run, kAlignLeft, param); }
void OpenCenter(Run *run, const char *param) { OpenAlign(run, kAlignCenter, param); }
void OpenRight(Run *run, const char *param) { OpenAlign(run, kAlignRight, param); }
void CloseAlign(Run *run, const char *) {
  FinishLine(run);
  run->stacks.align.Pop(&run->style.align);
}

// The line in progress keeps what it has; everything after starts anew.
void ResetAll(Run *run, const char *) {
  // Has to come before ResetStyle, which clears the line's edges and moves lineFirst past its
  // commands, so they would miss their shift. The stacks are kept: a later closing tag still
  // restores a value saved before the reset.
  FinishLine(run);
  ResetStyle(run);
}

// ----- plain settings -----------------------------------------------------

void OpenFace(Run *run, const char *param) {
  int32_t face = Int(param);
  // ReadText indexes the charset array with the face, so a number outside it becomes 0.
  if (face < 0 || face >= FontRenderScriptParser::kFaceCount) face = 0;
  PushSet(&run->stacks.face, &run->style.face, face);
}
void CloseFace(Run *run, const char *) { run->stacks.face.Pop(&run->style.face); }

void OpenShadow(Run *run, const char *param) {
  Offset offset;
  if (!IntPair(param, &offset.x, &offset.y)) offset.y = offset.x;
  PushSet(&run->stacks.shadow, &run->style.shadow, offset);
}
void CloseShadow(Run *run, const char *) { run->stacks.shadow.Pop(&run->style.shadow); }

// The table has no closing tag for this; ReadText looks for [/esc] itself and applies no tags
// until then.
void Escape(Run *run, const char *) { run->style.escape = true; }

// An integer, float or colour setting with its own stack, by member.
template <int32_t Style::*Setting, LightweightStack<int32_t> Stacks::*Saved>
void OpenInt(Run *run, const char *param) {
  PushSet(&(run->stacks.*Saved), &(run->style.*Setting), Int(param));
}
template <float Style::*Setting, LightweightStack<float> Stacks::*Saved>
void OpenFloat(Run *run, const char *param) {
  PushSet(&(run->stacks.*Saved), &(run->style.*Setting), Float(param));
}
template <Color4 Style::*Setting, LightweightStack<Color4> Stacks::*Saved>
void OpenColors(Run *run, const char *param) {
  PushSet(&(run->stacks.*Saved), &(run->style.*Setting), Colors(param));
}
template <typename T, T Style::*Setting, LightweightStack<T> Stacks::*Saved>
void Close(Run *run, const char *) {
  (run->stacks.*Saved).Pop(&(run->style.*Setting));
}

// Each macro takes one name for both structs, so a setting and its stack must be called the same
// in Style and Stacks.
#define INT_TAG(member) OpenInt<&Style::member, &Stacks::member>
#define FLOAT_TAG(member) OpenFloat<&Style::member, &Stacks::member>
#define COLOR_TAG(member) OpenColors<&Style::member, &Stacks::member>
#define CLOSE_INT(member) Close<int32_t, &Style::member, &Stacks::member>
#define CLOSE_FLOAT(member) Close<float, &Style::member, &Stacks::member>
#define CLOSE_COLOR(member) Close<Color4, &Style::member, &Stacks::member>

// ----- the table ----------------------------------------------------------

struct Tag {
  const char *name;  // ends in ':' for an opening tag, in ']' for a closing one
  void (*apply)(Run *run, const char *param);
};

// Names hold ':' or ']' only at their end, so none is a prefix of another. "r:" and "a:" share one
// setting and one stack.
const Tag kTags[] = {
    {"esc:", Escape},
    {"f:", OpenFace},
    {"/f]", CloseFace},
    {"b:", INT_TAG(bold)},
    {"/b]", CLOSE_INT(bold)},
    {"pos:", OpenPos},
    {"/pos]", ClosePos},
    {"posx:", OpenPosX},
    {"/posx]", ClosePosX},
    {"posy:", OpenPosY},
    {"/posy]", ClosePosY},
    {"posr:", OpenPosR},
    {"/posr]", ClosePenXY},
    {"post:", OpenPosT},
    {"/post]", ClosePenXY},
    {"c:", COLOR_TAG(faceColors)},
    {"/c]", CLOSE_COLOR(faceColors)},
    {"br:", Break},
    {"cr:", Return},
    {"sp:", Space},
    {"left:", OpenLeft},
    {"center:", OpenCenter},
    {"right:", OpenRight},
    {"/left]", CloseAlign},
    {"/center]", CloseAlign},
    {"/right]", CloseAlign},
    {"lfh:", INT_TAG(lineFeedGap)},
    {"/lfh]", CLOSE_INT(lineFeedGap)},
    {"tt:", INT_TAG(fixedAdvance)},
    {"/tt]", CLOSE_INT(fixedAdvance)},
    {"ttr:", INT_TAG(digitCell)},
    {"/ttr]", CLOSE_INT(digitCell)},
    {"p:", INT_TAG(pitch)},
    {"/p]", CLOSE_INT(pitch)},
    {"ol:", INT_TAG(outlineWidth)},
    {"/ol]", CLOSE_INT(outlineWidth)},
    {"olc:", COLOR_TAG(outlineColors)},
    {"/olc]", CLOSE_COLOR(outlineColors)},
    {"r:", INT_TAG(aValue)},
    {"/r]", CLOSE_INT(aValue)},
    {"ds:", OpenShadow},
    {"/ds]", CloseShadow},
    {"dsc:", COLOR_TAG(shadowColors)},
    {"/dsc]", CLOSE_COLOR(shadowColors)},
    {"sx:", FLOAT_TAG(scaleX)},
    {"/sx]", CLOSE_FLOAT(scaleX)},
    {"sy:", FLOAT_TAG(scaleY)},
    {"/sy]", CLOSE_FLOAT(scaleY)},
    {"rz:", FLOAT_TAG(rotation)},
    {"/rz]", CLOSE_FLOAT(rotation)},
    {"sz:", INT_TAG(size)},
    {"/sz]", CLOSE_INT(size)},
    {"a:", INT_TAG(aValue)},
    {"/a]", CLOSE_INT(aValue)},
    {"*:", ResetAll},
};

#undef INT_TAG
#undef FLOAT_TAG
#undef COLOR_TAG
#undef CLOSE_INT
#undef CLOSE_FLOAT
#undef CLOSE_COLOR

}  // namespace

int32_t ApplyTag(Run *run, const char *tag) {
  for (const Tag &entry : kTags) {
    size_t length = std::strlen(entry.name);
    if (std::strncmp(tag, entry.name, length) != 0) continue;
    const char *param = tag + length;
    entry.apply(run, param);
    // A closing name already includes its bracket; searching on from here would swallow text up to
    // the next ']'.
    if (entry.name[length - 1] == ']') return static_cast<int32_t>(length);
    // For "b:2]" the name takes 2 bytes and the rest with its bracket 2, so the result is 4;
    // ReadText adds 1 for the '['.
    return static_cast<int32_t>(length) + TL2D::SpanToBracket(param);
  }
  return TL2D::SpanToBracket(tag);
}

}  // namespace ui_markup
