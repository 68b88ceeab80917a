// The 256-entry handler table indexed by converted opcode: entry 0, the
// numbers above the last opcode and the no-op entries do nothing.
#include <array>

#include "ixa-abc-opcodes.h"
#include "ixa-abc-ops.h"

// Fills the dispatch table at compile time: build() gives every entry the no-op handler, then
// overwrites the entries that have work, and the finished constant is exported as a plain pointer.
// Later writes win over earlier ones, so the order inside build() matters. An entry holds just a
// function, so a handler shared by several opcodes has to learn from elsewhere which one it is
// running.
typedef std::array<ixa_abc_handler, IXA_ABC_HANDLERS> handler_table;

// Both ends are included: 7 to 10 writes four entries, 131 to 131 writes one. Since the table is a
// compile-time constant, an index outside the array is a compile error instead of a stray write.
static constexpr void set_range(handler_table &t, int first, int last, ixa_abc_handler h) {
  for (int op = first; op <= last; op++) t[op] = h;
}

static constexpr handler_table build(void) {
  handler_table t{};
  // Has to come before the other writes, which it would erase. Without it, unlisted numbers would
  // keep the null pointers from t{}, and calling one would crash.
  set_range(t, 0, IXA_ABC_HANDLERS - 1, ixa_abcop_nothing);
  t[1] = ixa_abcop_throw;
  t[2] = ixa_abcop_getsuper;
  t[3] = ixa_abcop_setsuper;
  t[5] = ixa_abcop_kill;
  set_range(t, 7, 10, ixa_abcop_compare_branch);
  t[11] = ixa_abcop_jump;
  t[12] = ixa_abcop_iftrue;
  t[13] = ixa_abcop_iffalse;
  // The comparing branches form two runs, 7 to 10 and 14 to 21, because 11 to 13 between them have
  // handlers of their own.
  set_range(t, 14, 21, ixa_abcop_compare_branch);
  t[22] = ixa_abcop_lookupswitch;
  t[24] = ixa_abcop_popscope;
  t[25] = ixa_abcop_nextname;
  t[26] = ixa_abcop_pushnull;
  t[27] = ixa_abcop_pushundefined;
  t[28] = ixa_abcop_nextvalue;
  t[29] = ixa_abcop_pushbyte;
  t[30] = ixa_abcop_pushshort;
  t[31] = ixa_abcop_pushtrue;
  t[32] = ixa_abcop_pushfalse;
  t[33] = ixa_abcop_pushnan;
  t[34] = ixa_abcop_pop;
  t[35] = ixa_abcop_dup;
  t[36] = ixa_abcop_swap;
  t[37] = ixa_abcop_pushstring;
  t[38] = ixa_abcop_pushint;
  t[39] = ixa_abcop_pushdouble;
  t[40] = ixa_abcop_pushscope;
  t[41] = ixa_abcop_hasnext2;
  t[42] = ixa_abcop_newfunction;
  t[43] = ixa_abcop_call;
  t[44] = ixa_abcop_construct;
  set_range(t, 45, 46, ixa_abcop_callproperty);  // callsuper, callproperty
  t[47] = ixa_abcop_returnvoid;
  t[48] = ixa_abcop_returnvalue;
  t[49] = ixa_abcop_constructsuper;
  t[50] = ixa_abcop_constructprop;
  set_range(t, 51, 53, ixa_abcop_callproperty);  // callproplex, callsupervoid, callpropvoid
  t[54] = ixa_abcop_applytype;
  t[55] = ixa_abcop_newobject;
  t[56] = ixa_abcop_newarray;
  t[57] = ixa_abcop_newactivation;
  t[58] = ixa_abcop_newclass;
  t[59] = ixa_abcop_getdescendants;
  t[60] = ixa_abcop_newcatch;
  set_range(t, 61, 62, ixa_abcop_findproperty);  // findpropstrict, findproperty
  t[63] = ixa_abcop_getlex;
  t[64] = ixa_abcop_setproperty;
  t[65] = ixa_abcop_getlocal;
  t[66] = ixa_abcop_setlocal;
  t[67] = ixa_abcop_getglobalscope;
  t[68] = ixa_abcop_getscopeobject;
  t[69] = ixa_abcop_getproperty;
  t[70] = ixa_abcop_initproperty;
  t[71] = ixa_abcop_deleteproperty;
  t[72] = ixa_abcop_getslot;
  t[73] = ixa_abcop_setslot;
  // The conversions cannot be merged into one run from 74 to 84: 82 has its own handler, and 76,
  // 81 and 83 keep the no-op.
  set_range(t, 74, 75, ixa_abcop_convert);
  set_range(t, 77, 80, ixa_abcop_convert);
  t[82] = ixa_abcop_coerce;
  t[84] = ixa_abcop_convert;
  t[85] = ixa_abcop_astypelate;
  t[86] = ixa_abcop_negate;
  t[87] = ixa_abcop_increment;
  t[88] = ixa_abcop_decrement;
  t[89] = ixa_abcop_typeof;
  t[90] = ixa_abcop_not;
  t[91] = ixa_abcop_bitnot;
  set_range(t, 92, 96, ixa_abcop_arith);
  set_range(t, 97, 102, ixa_abcop_bits);
  set_range(t, 103, 108, ixa_abcop_compare);
  t[109] = ixa_abcop_type_test;
  t[110] = ixa_abcop_in;
  // Same handlers as 87 and 88, so a change to either function affects two opcodes.
  t[111] = ixa_abcop_increment;
  t[112] = ixa_abcop_decrement;
  t[113] = ixa_abcop_inclocal_i;
  t[114] = ixa_abcop_skip;
  set_range(t, 115, 118, ixa_abcop_getlocal_n);
  set_range(t, 120, 122, ixa_abcop_setlocal_n);
  t[123] = ixa_abcop_debug;
  t[124] = ixa_abcop_debugline;
  t[125] = ixa_abcop_debugfile;
  t[126] = ixa_abcop_getlex2;
  t[127] = ixa_abcop_findpropstrict2;
  set_range(t, 131, 131, ixa_abcop_skip);
  set_range(t, 135, 135, ixa_abcop_skip);
  t[136] = ixa_abcop_type_test;
  t[137] = ixa_abcop_pushzero;
  t[138] = ixa_abcop_newarray2;
  t[141] = ixa_abcop_initlocal;
  t[142] = ixa_abcop_nulllocal;
  t[143] = ixa_abcop_convertsetlocal;
  t[144] = ixa_abcop_coercesetlocal;
  t[145] = ixa_abcop_duplocal;
  t[146] = ixa_abcop_convertduplocal;
  t[147] = ixa_abcop_coerceduplocal;
  t[148] = ixa_abcop_local2local;
  t[149] = ixa_abcop_convertlocal2local;
  t[150] = ixa_abcop_coercelocal2local;
  t[151] = ixa_abcop_astypelatesetlocal;
  t[152] = ixa_abcop_pushnamespace;
  return t;
}

static constexpr handler_table kHandlers = build();

// Points into static storage, so it stays valid for the whole run and needs no set-up call.
const ixa_abc_handler *const ixa_abc_handlers = kHandlers.data();
