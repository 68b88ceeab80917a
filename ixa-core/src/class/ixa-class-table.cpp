// The built-in class table. The rows are constant; the name ids of the
// class names are looked up once at player init.
#include "ixa-class-table.h"

#include <string.h>

#include "ixa-log.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "ixa-variant.h"
#include "kzm-printf.h"

// Describes the built-in classes by constant rows and answers questions about name, package, base
// class and kinship. ixa_class_data_init must run before names or packages are asked for: it turns
// the row texts into ids and builds the reverse tables that ixa_built_in_class_find_by_name_id
// reads. Base classes come straight from the rows through table_super, used by both the public
// base-class query and the walks up the chain. The movie flag changes only that public query; the
// kinship tests follow the full table whatever the dialect.
enum { kNotAs3 = 0, kTopLevel = 1, kPackage = 2 };

// The place in kRows gives the class number, so a row has no field for it. The package text is
// read only when package_kind is kPackage.
typedef struct class_row {
  const char *name;
  int16_t super_class;  // 0: none (classes above 302 have no entry)
  uint8_t package_kind;
  const char *package;
} class_row;

// Indexed by class number minus IXA_CLASS_FIRST, so the order is fixed: ByteArray, number 206, is
// 39 rows after Object, number 167. A row put in the middle would shift the later classes away
// from their numbers and from the super_class values that point to them.
static const class_row kRows[IXA_CLASS_LAST - IXA_CLASS_FIRST + 1] = {
    {"Object", 0, kTopLevel, nullptr},  // 167
    {"Vector", 167, kTopLevel, nullptr},  // 168
    {"Sound", 194, kPackage, "flash.media"},  // 169
    {"Array", 167, kTopLevel, nullptr},  // 170
    {"XML", 167, kTopLevel, nullptr},  // 171
    {nullptr, 167, kTopLevel, nullptr},  // 172
    {"SharedObject", 167, kPackage, "flash.net"},  // 173
    {nullptr, 167, kNotAs3, nullptr},  // 174
    {"Matrix", 167, kPackage, "flash.geom"},  // 175
    {"Point", 167, kPackage, "flash.geom"},  // 176
    {"ColorMatrixFilter", 222, kPackage, "flash.filters"},  // 177
    {"String", 167, kTopLevel, nullptr},  // 178
    {"Boolean", 167, kTopLevel, nullptr},  // 179
    {"Number", 167, kTopLevel, nullptr},  // 180
    {"Function", 167, kNotAs3, nullptr},  // 181
    {nullptr, 167, kNotAs3, nullptr},  // 182
    {"Transform", 167, kPackage, "flash.geom"},  // 183
    {"ColorTransform", 167, kPackage, "flash.geom"},  // 184
    {"Rectangle", 167, kPackage, "flash.geom"},  // 185
    {"Error", 167, kTopLevel, nullptr},  // 186
    {"MovieClipLoader", 167, kNotAs3, nullptr},  // 187
    {"Event", 167, kPackage, "flash.events"},  // 188
    {"MouseEvent", 188, kPackage, "flash.events"},  // 189
    {"Matrix3D", 167, kPackage, "flash.geom"},  // 190
    {"Dictionary", 167, kPackage, "flash.utils"},  // 191
    {"Color", 184, kPackage, "fl.motion"},  // 192
    {"Class", 167, kTopLevel, nullptr},  // 193
    {"EventDispatcher", 167, kPackage, "flash.events"},  // 194
    {"PerspectiveProjection", 167, kPackage, "flash.geom"},  // 195
    {"Vector3D", 167, kPackage, "flash.geom"},  // 196
    {"SoundChannel", 194, kPackage, "flash.media"},  // 197
    {"URLRequest", 167, kPackage, "flash.net"},  // 198
    {"KeyboardEvent", 188, kPackage, "flash.events"},  // 199
    {"Timer", 194, kPackage, "flash.utils"},  // 200
    {"TimerEvent", 188, kPackage, "flash.events"},  // 201
    {"LoaderInfo", 194, kPackage, "flash.display"},  // 202
    {"ProgressEvent", 188, kPackage, "flash.events"},  // 203
    {"IOErrorEvent", 209, kPackage, "flash.events"},  // 204
    {"URLLoader", 194, kPackage, "flash.net"},  // 205
    {"ByteArray", 167, kPackage, "flash.utils"},  // 206
    {"SecurityErrorEvent", 209, kPackage, "flash.events"},  // 207
    {"TextEvent", 188, kPackage, "flash.events"},  // 208
    {"ErrorEvent", 208, kPackage, "flash.events"},  // 209
    {"IllegalOperationError", 186, kPackage, "flash.errors"},  // 210
    {"DropShadowFilter", 222, kPackage, "flash.filters"},  // 211
    {"ReferenceError", 186, kTopLevel, nullptr},  // 212
    {"Proxy", 167, kPackage, "flash.utils"},  // 213
    {"XMLSocket", 194, kPackage, "flash.net"},  // 214
    {"XMLNode", 167, kPackage, "flash.xml"},  // 215
    {"DataEvent", 208, kPackage, "flash.events"},  // 216
    {"LocalConnection", 194, kPackage, "flash.net"},  // 217
    {"TypeError", 186, kTopLevel, nullptr},  // 218
    {"FocusEvent", 188, kPackage, "flash.events"},  // 219
    {"ArgumentError", 186, kTopLevel, nullptr},  // 220
    {"BevelFilter", 222, kPackage, "flash.filters"},  // 221
    {"BitmapFilter", 167, kPackage, "flash.filters"},  // 222
    {"URLVariables", 167, kPackage, "flash.net"},  // 223
    {"BlurFilter", 222, kPackage, "flash.filters"},  // 224
    {"Stage3D", 194, kPackage, "flash.display"},  // 225
    {"Context3D", 194, kPackage, "flash.display3D"},  // 226
    {"DisplacementMapFilter", 222, kPackage, "flash.filters"},  // 227
    {"GlowFilter", 222, kPackage, "flash.filters"},  // 228
    {"GradientGlowFilter", 222, kPackage, "flash.filters"},  // 229
    {"GradientBevelFilter", 222, kPackage, "flash.filters"},  // 230
    {"AnimatorFactoryBase", 167, kPackage, "fl.motion"},  // 231
    {"Stage", 266, kPackage, "flash.display"},  // 232
    {"IOError", 186, kPackage, "flash.errors"},  // 233
    {"EOFError", 233, kPackage, "flash.errors"},  // 234
    {"TextureBase", 194, kPackage, "flash.display3D.textures"},  // 235
    {"VertexBuffer3D", 167, kPackage, "flash.display3D"},  // 236
    {"IndexBuffer3D", 167, kPackage, "flash.display3D"},  // 237
    {"Program3D", 167, kPackage, "flash.display3D"},  // 238
    {"NativeMenuItem", 194, kPackage, "flash.display"},  // 239
    {"ContextMenuItem", 239, kPackage, "flash.ui"},  // 240
    {"NativeMenu", 194, kPackage, "flash.display"},  // 241
    {"ContextMenu", 241, kPackage, "flash.ui"},  // 242
    {"ContextMenuEvent", 188, kPackage, "flash.events"},  // 243
    {"TouchEvent", 188, kPackage, "flash.events"},  // 244
    {"b2Vec2", 167, kPackage, "Box2D.Common.Math"},  // 245
    {"b2Transform", 167, kPackage, "Box2D.Common.Math"},  // 246
    {"b2Mat22", 167, kPackage, "Box2D.Common.Math"},  // 247
    {"b2Sweep", 167, kPackage, "Box2D.Common.Math"},  // 248
    {"b2AABB", 167, kPackage, "Box2D.Collision"},  // 249
    {"b2Vec3", 167, kPackage, "Box2D.Common.Math"},  // 250
    {"b2Mat33", 167, kPackage, "Box2D.Common.Math"},  // 251
    {"b2DistanceProxy", 167, kPackage, "Box2D.Collision"},  // 252
    {"b2Shape", 167, kPackage, "Box2D.Collision.Shapes"},  // 253
    {"b2CircleShape", 253, kPackage, "Box2D.Collision.Shapes"},  // 254
    {"b2PolygonShape", 253, kPackage, "Box2D.Collision.Shapes"},  // 255
    {"b2MassData", 167, kPackage, "Box2D.Collision.Shapes"},  // 256
    {"b2DistanceInput", 167, kPackage, "Box2D.Collision"},  // 257
    {"b2DistanceOutput", 167, kPackage, "Box2D.Collision"},  // 258
    {"b2SimplexCache", 167, kPackage, "Box2D.Collision"},  // 259
    {"b2Simplex", 167, kPackage, "Box2D.Collision"},  // 260
    {"b2SimplexVertex", 167, kPackage, "Box2D.Collision"},  // 261
    {"MovieClip", 263, kPackage, "flash.display"},  // 262
    {"Sprite", 266, kPackage, "flash.display"},  // 263
    {"TextField", 271, kPackage, "flash.text"},  // 264
    {"DisplayObject", 194, kPackage, "flash.display"},  // 265
    {"DisplayObjectContainer", 271, kPackage, "flash.display"},  // 266
    {"Loader", 266, kPackage, "flash.display"},  // 267
    {"Shape", 265, kPackage, "flash.display"},  // 268
    {"SimpleButton", 271, kPackage, "flash.display"},  // 269
    {"Bitmap", 265, kPackage, "flash.display"},  // 270
    {"InteractiveObject", 265, kPackage, "flash.display"},  // 271
    {"StaticText", 265, kPackage, "flash.text"},  // 272
    {"MorphShape", 265, kPackage, "flash.display"},  // 273
    {"Graphics", 167, kPackage, "flash.display"},  // 274
    {nullptr, 167, kNotAs3, nullptr},  // 275
    {"Date", 167, kTopLevel, nullptr},  // 276
    {"TextFormat", 167, kPackage, "flash.text"},  // 277
    {"FrameLabel", 167, kPackage, "flash.display"},  // 278
    {"Scene", 167, kPackage, "flash.display"},  // 279
    {"BitmapData", 167, kPackage, "flash.display"},  // 280
    {"XMLList", 167, kTopLevel, nullptr},  // 281
    {"Function", 167, kTopLevel, nullptr},  // 282
    {"GraphicsBitmapFill", 167, kPackage, "flash.display"},  // 283
    {"GraphicsGradientFill", 167, kPackage, "flash.display"},  // 284
    {"GraphicsSolidFill", 167, kPackage, "flash.display"},  // 285
    {"GraphicsEndFill", 167, kPackage, "flash.display"},  // 286
    {"GraphicsPath", 167, kPackage, "flash.display"},  // 287
    {"GraphicsTrianglePath", 167, kPackage, "flash.display"},  // 288
    {"GraphicsStroke", 167, kPackage, "flash.display"},  // 289
    {"SoundTransform", 167, kPackage, "flash.media"},  // 290
    {"RegExp", 167, kTopLevel, nullptr},  // 291
    {"Font", 167, kPackage, "flash.text"},  // 292
    {"Script", 0, kNotAs3, nullptr},  // 293
    {"MotionBase", 167, kPackage, "fl.motion"},  // 294
    {"KeyframeBase", 167, kPackage, "fl.motion"},  // 295
    {"AnimatorBase", 194, kPackage, "fl.motion"},  // 296
    {"Animator3D", 296, kPackage, "fl.motion"},  // 297
    {"Namespace", 167, kTopLevel, nullptr},  // 298
    {"QName", 167, kTopLevel, nullptr},  // 299
    {"ApplicationDomain", 167, kPackage, "flash.system"},  // 300
    {"LoaderContext", 167, kPackage, "flash.system"},  // 301
    {nullptr, 167, kPackage, "flash.accessibility"},  // 302
    {"int", 0, kTopLevel, nullptr},  // 303
    {"uint", 0, kTopLevel, nullptr},  // 304
    {"Keyboard", 0, kPackage, "flash.ui"},  // 305
    {"Mouse", 0, kPackage, "flash.ui"},  // 306
    {"BlendMode", 0, kPackage, "flash.display"},  // 307
    {"LineScaleMode", 0, kPackage, "flash.display"},  // 308
    {"CapsStyle", 0, kPackage, "flash.display"},  // 309
    {"JointStyle", 0, kPackage, "flash.display"},  // 310
    {"GradientType", 0, kPackage, "flash.display"},  // 311
    {"SpreadMethod", 0, kPackage, "flash.display"},  // 312
    {"InterpolationMethod", 0, kPackage, "flash.display"},  // 313
    {"GraphicsPathCommand", 0, kPackage, "flash.display"},  // 314
    {"GraphicsPathWinding", 0, kPackage, "flash.display"},  // 315
    {"IGraphicsData", 0, kPackage, "flash.display"},  // 316
    {"TriangleCulling", 0, kPackage, "flash.display"},  // 317
    {"ExternalInterface", 0, kPackage, "flash.external"},  // 318
    {"StageQuality", 0, kPackage, "flash.display"},  // 319
    {"StageAlign", 0, kPackage, "flash.display"},  // 320
    {"StageScaleMode", 0, kPackage, "flash.display"},  // 321
    {"Capabilities", 0, kPackage, "flash.system"},  // 322
    {"TextFormatAlign", 0, kPackage, "flash.text"},  // 323
    {"TextFieldType", 0, kPackage, "flash.text"},  // 324
    {"TextFieldAutoSize", 0, kPackage, "flash.text"},  // 325
    {"URLLoaderDataFormat", 0, kPackage, "flash.net"},  // 326
    {"Security", 0, kPackage, "flash.system"},  // 327
    {"IEventDispatcher", 0, kPackage, "flash.events"},  // 328
    {"ActionScriptVersion", 0, kPackage, "flash.display"},  // 329
    {"MouseCursor", 0, kPackage, "flash.ui"},  // 330
    {"AntiAliasType", 0, kPackage, "flash.text"},  // 331
    {"GridFitType", 0, kPackage, "flash.text"},  // 332
    {"BitmapFilterType", 0, kPackage, "flash.filters"},  // 333
    {"BitmapFilterQuality", 0, kPackage, "flash.filters"},  // 334
    {"URLRequestMethod", 0, kPackage, "flash.net"},  // 335
    {"Multitouch", 0, kPackage, "flash.ui"},  // 336
    {"BitmapDataChannel", 0, kPackage, "flash.display"},  // 337
    {"DisplacementMapFilterMode", 0, kPackage, "flash.filters"},  // 338
    {"Endian", 0, kPackage, "flash.utils"},  // 339
    {"Context3DTextureFormat", 0, kPackage, "flash.display3D"},  // 340
    {"Context3DProgramType", 0, kPackage, "flash.display3D"},  // 341
    {"Context3DVertexBufferFormat", 0, kPackage, "flash.display3D"},  // 342
    {"zezev3", 0, kTopLevel, nullptr},  // 343
    {"asdlib3", 0, kTopLevel, nullptr},  // 344
    {"XMLController3", 0, kTopLevel, nullptr},  // 345
    {"eManager3", 0, kTopLevel, nullptr},  // 346
    {"ixalib3", 0, kTopLevel, nullptr},  // 347
    {"UndefChecker", 0, kTopLevel, nullptr},  // 348
    {nullptr, 0, kTopLevel, nullptr},  // 349
    {"Voraziv3", 0, kTopLevel, nullptr},  // 350
    {"Math", 0, kTopLevel, nullptr},  // 351
    {"System", 0, kTopLevel, nullptr},  // 352
    {"b2Math", 0, kPackage, "Box2D.Common.Math"},  // 353
    {"b2Distance", 0, kPackage, "Box2D.Collision"},  // 354
    {"Orientation3D", 0, kPackage, "flash.geom"},  // 355
    {nullptr, 0, kNotAs3, nullptr},  // 356
    {"global", 0, kNotAs3, nullptr},  // 357
    {nullptr, 0, kNotAs3, nullptr},  // 358
};

// Name ids set by hand at init, and the classes they go to. Function appears in two rows, 181 and
// 282: only 282 can be found by name, while 181 gets its id from here.
enum {
  kNameFunction = 794,
  kNameScript = 917,
  kNameGlobal = 1959,
  kNameBoolean = 1059,
  kClassFunctionAs2 = 181,
  kClassScript = 293,
  kClassGlobal = 357
};

// Built at init: the name id of each class, the class of each short and
// qualified name row, the package name id of each class.
static uint16_t name_ids[IXA_CLASS_LAST - IXA_CLASS_FIRST + 1];
// Holds 0 or 1 for a class without a package, else the name id of its package text.
static uint16_t package_ids[IXA_CLASS_LAST_WITH_PACKAGE - IXA_CLASS_FIRST + 1];
// Entry i belongs to name id IXA_CLASS_SHORT_NAMES + i and holds a class number; 0 can mean no
// class because the numbers start at 167.
static int16_t short_classes[IXA_CLASS_NAME_ROWS];
// Uses the same i as short_classes, so the short and qualified ids of one class lie equally far
// from the start of their ranges. Top-level classes leave 0 here.
static int16_t qualified_classes[IXA_CLASS_NAME_ROWS];
// False until set. It steers ixa_built_in_class_get_super_class, while the lookup by name takes
// the dialect as an argument.
static bool as3_movie;

void ixa_class_set_as3_movie(bool as3) { as3_movie = as3; }
bool ixa_class_as3_movie(void) { return as3_movie; }

// Has no range check: callers test the number first, loop over the table's range or take the
// number from a row.
static const class_row *row_of(int32_t n) { return &kRows[n - IXA_CLASS_FIRST]; }

// For the two kinds without a package the kind itself is the id, so the lookup by name can tell
// top-level classes by comparing with IXA_PACKAGE_TOP_LEVEL.
static uint16_t package_id_of(const class_row *row) {
  if (row->package_kind != kPackage) return row->package_kind;
  return (uint16_t)ixa_script_name_id(row->package);
}

// The older dialect's Function and Script have names of their own but no
// row in the class directory.
static bool in_directory(int32_t n) { return n != kClassFunctionAs2 && n != kClassScript; }

static void enter_directory(int32_t n) {
  const class_row *row = row_of(n);
  int32_t id = row->name ? ixa_script_name_id(row->name) : 0;
  // A name whose id lies outside the short-name rows gets no directory entry, and its class keeps
  // name id 0 unless init sets one by hand.
  if (id < IXA_CLASS_SHORT_NAMES || id >= IXA_CLASS_SHORT_NAMES + IXA_CLASS_NAME_ROWS) return;
  int32_t i = id - IXA_CLASS_SHORT_NAMES;
  short_classes[i] = (int16_t)n;
  // ByteArray (206, flash.utils) gets both entries; Array (170) has no package, so only its short
  // one.
  if (row->package_kind == kPackage) qualified_classes[i] = (int16_t)n;
}

// The order of the steps matters: the directory is filled first, name_ids is derived from it, and
// the hand-set ids come after so that derived ones cannot replace them. Running it again rebuilds
// the tables from the start.
void ixa_class_data_init(void) {
  memset(name_ids, 0, sizeof name_ids);
  memset(short_classes, 0, sizeof short_classes);
  memset(qualified_classes, 0, sizeof qualified_classes);
  for (int32_t n = IXA_CLASS_FIRST; n <= IXA_CLASS_LAST; n++)
    if (in_directory(n)) enter_directory(n);
  // Reads the directory backwards: if entry 5 holds 206, class 206 gets name id
  // IXA_CLASS_SHORT_NAMES + 5.
  for (int32_t i = 0; i < IXA_CLASS_NAME_ROWS; i++)
    if (short_classes[i]) name_ids[short_classes[i] - IXA_CLASS_FIRST] = (uint16_t)(IXA_CLASS_SHORT_NAMES + i);
  // 181 and 293 were kept out of the directory, so the loop above gave them nothing.
  name_ids[(int32_t)kClassFunctionAs2 - IXA_CLASS_FIRST] = kNameFunction;
  name_ids[(int32_t)kClassScript - IXA_CLASS_FIRST] = kNameScript;
  name_ids[(int32_t)kClassGlobal - IXA_CLASS_FIRST] = kNameGlobal;
  for (int32_t n = IXA_CLASS_FIRST; n <= IXA_CLASS_LAST_WITH_PACKAGE; n++)
    package_ids[n - IXA_CLASS_FIRST] = package_id_of(row_of(n));
}

// Only logs; the query that calls it then answers 0. The query's name is passed in so the log
// shows which one was asked.
static void report_number(const char *query, int32_t n) {
  ixa_log_error("ixa-variant", "%s unknown variant object type(%d:%s)", query, n,
                ixa_variant_type_name(IXA_TAG_OBJECT, n));
}

uint16_t ixa_class_data_get_class_name_id(int32_t n) {
  // Tested before the range, so this number gets its fixed id whatever the table holds for it.
  if (n == IXA_CLASS_NUMBER_BOOLEAN) return kNameBoolean;
  if (n >= IXA_CLASS_FIRST && n <= IXA_CLASS_LAST) return name_ids[n - IXA_CLASS_FIRST];
  report_number("ixa_class_data_get_class_name_id", n);
  return 0;
}

// The table's entry; classes without one (above 302) end every chain at
// Object, as they answer without the newer-dialect flag.
static int32_t table_super(int32_t n) {
  if (n == IXA_CLASS_NUMBER_OBJECT) return 0;
  // These rows store 0, so Keyboard (305) gets Object from here and not from its row.
  if (n > IXA_CLASS_LAST_WITH_SUPER) return IXA_CLASS_NUMBER_OBJECT;
  // Can still be 0: Script (293) has no base, so its chain ends without reaching Object.
  return row_of(n)->super_class;
}

// MovieClip (262) answers Sprite (263) in a newer-dialect movie and Object in an older one, where
// the other classes all sit directly under Object. Number 0 gives 0 silently; a number outside the
// range is logged and also gives 0.
int32_t ixa_built_in_class_get_super_class(int32_t n) {
  if (n == 0) return 0;
  if (n < IXA_CLASS_FIRST || n > IXA_CLASS_LAST_WITH_PACKAGE) {
    report_number("ixa_built_in_class_get_super_class", n);
    return 0;
  }
  if (!as3_movie) return n == IXA_CLASS_NUMBER_OBJECT ? 0 : IXA_CLASS_NUMBER_OBJECT;
  return table_super(n);
}

// Answers 0 for class 0, for an unknown number and for a kNotAs3 class alike, so 0 does not tell
// them apart; only the unknown number is logged.
uint16_t ixa_built_in_class_get_package_id(int32_t n) {
  if (n == 0) return 0;
  if (n < IXA_CLASS_FIRST || n > IXA_CLASS_LAST_WITH_PACKAGE) {
    report_number("ixa_built_in_class_get_package_id", n);
    return 0;
  }
  return package_ids[n - IXA_CLASS_FIRST];
}

// Whether `target` lies on the super chain of n (n itself excluded).
static bool on_super_chain(int32_t target, int32_t n) {
  // Guards row_of, which would index outside the table; a number out of range simply has no bases.
  if (n < IXA_CLASS_FIRST || n > IXA_CLASS_LAST_WITH_PACKAGE) return false;
  // Uses table_super directly, so the movie flag has no effect. Looking for 194 from MovieClip
  // goes 263, 266, 271, 265, 194 and succeeds; a miss ends at 0.
  for (int32_t s = table_super(n); s; s = table_super(s))
    if (s == target) return true;
  return false;
}

// The list must end with 0, as no count is passed. A class matches when it is listed itself or has
// a listed class above it.
bool ixa_built_in_class_derives_from_any(const int16_t *list, int32_t n) {
  for (; *list; list++)
    if (*list == n || on_super_chain(*list, n)) return true;
  return false;
}

bool ixa_built_in_class_is_a(int32_t target, int32_t n) {
  // No row names IEventDispatcher as its base, so descent from EventDispatcher (194) stands for
  // it: Timer (200) passes, Point (176) does not.
  static const int16_t kDispatchers[] = {194, 0};
  // The classes that count as IGraphicsData, which no row names as its base either.
  static const int16_t kGraphicsData[] = {283, 286, 284, 287, 285, 289, 288, 0};
  // Class 0 is not even an Object; this test has to come before the next line, which would say yes
  // to it.
  if (n == 0) return false;
  // Any other number counts as Object without a walk, even Script (293), whose chain never gets
  // there.
  if (target == IXA_CLASS_NUMBER_OBJECT || target == n) return true;
  if (target == IXA_CLASS_NUMBER_IEVENTDISPATCHER)
    return ixa_built_in_class_derives_from_any(kDispatchers, n);
  if (target == IXA_CLASS_NUMBER_IGRAPHICSDATA)
    return ixa_built_in_class_derives_from_any(kGraphicsData, n);
  return on_super_chain(target, n);
}

// Takes a class id from 126 to 137, not a class number, and returns those of the requested bits
// the class has, so a non-zero answer means at least one of them. Id 130 has 28 (16 + 8 + 4):
// asking for 8 gives 8, asking for 2 gives 0.
uint8_t ixa_display_class_has_caps(int32_t class_id, uint8_t bits) {
  static const uint8_t kCaps[] = {31, 30, 24, 16, 28, 28, 16, 24, 16, 24, 16, 16};
  if (class_id < 126 || class_id > 137) return 0;
  return kCaps[class_id - 126] & bits;
}

// Compares fixed name ids and touches none of the tables built at init. 0 means the name is none
// of the three.
int32_t ixa_library_class_of_name(int32_t name_id) {
  enum { kAsdlibName = 800, kExternalInterfaceName = 853, kAeplibName = 912 };
  switch (name_id) {
    case kAeplibName: return IXA_CLASS_NUMBER_AEPLIB;
    case kAsdlibName: return IXA_CLASS_NUMBER_ASDLIB;
    case kExternalInterfaceName: return IXA_CLASS_NUMBER_EXTERNAL_INTERFACE;
  }
  return 0;
}

// The caller chooses the dialect through as3; the movie flag is not read. The short name Sprite
// finds 263 in the older dialect but 0 in the newer one, where its qualified name is needed; Array
// (170) is top-level, so its short name works in both.
int32_t ixa_built_in_class_find_by_name_id(int32_t id, bool as3) {
  bool short_name = id >= IXA_CLASS_SHORT_NAMES && id < IXA_CLASS_SHORT_NAMES + IXA_CLASS_NAME_ROWS;
  bool qualified = id >= IXA_CLASS_QUALIFIED_NAMES &&
                   id < IXA_CLASS_QUALIFIED_NAMES + IXA_CLASS_NAME_ROWS;
  if (!as3) return short_name ? short_classes[id - IXA_CLASS_SHORT_NAMES] : 0;
  if (qualified) return qualified_classes[id - IXA_CLASS_QUALIFIED_NAMES];
  if (!short_name) return 0;
  int32_t n = short_classes[id - IXA_CLASS_SHORT_NAMES];
  // A short name reaches only top-level classes here; the entry may also be 0 when no class took
  // that name.
  return n && ixa_built_in_class_get_package_id(n) == IXA_PACKAGE_TOP_LEVEL ? n : 0;
}
