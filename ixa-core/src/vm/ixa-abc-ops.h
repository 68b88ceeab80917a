// The opcode handlers by family, gathered into the handler table.
#ifndef IXA_ABC_OPS_H
#define IXA_ABC_OPS_H

#include "ixa-abc-vm.h"

// Control: branches, switch, returns, throw and debugging.
void ixa_abcop_nothing(ixa_abc_frame *f);
void ixa_abcop_skip(ixa_abc_frame *f);
void ixa_abcop_compare_branch(ixa_abc_frame *f);
void ixa_abcop_jump(ixa_abc_frame *f);
void ixa_abcop_iftrue(ixa_abc_frame *f);
void ixa_abcop_iffalse(ixa_abc_frame *f);
void ixa_abcop_lookupswitch(ixa_abc_frame *f);
void ixa_abcop_returnvoid(ixa_abc_frame *f);
void ixa_abcop_returnvalue(ixa_abc_frame *f);
void ixa_abcop_throw(ixa_abc_frame *f);
void ixa_abcop_debug(ixa_abc_frame *f);
void ixa_abcop_debugline(ixa_abc_frame *f);
void ixa_abcop_debugfile(ixa_abc_frame *f);
// Operand forms the player does not run (a lookup kind past 4, Matrix3D
// elements of newarray2): the method ends with an error.
void ixa_abc_unsupported(ixa_abc_frame *f, int32_t op);

// Constants, stack and scope.
void ixa_abcop_pushnull(ixa_abc_frame *f);
void ixa_abcop_pushundefined(ixa_abc_frame *f);
void ixa_abcop_pushtrue(ixa_abc_frame *f);
void ixa_abcop_pushfalse(ixa_abc_frame *f);
void ixa_abcop_pushbyte(ixa_abc_frame *f);
void ixa_abcop_pushshort(ixa_abc_frame *f);
void ixa_abcop_pushint(ixa_abc_frame *f);
void ixa_abcop_pushdouble(ixa_abc_frame *f);
void ixa_abcop_pushstring(ixa_abc_frame *f);
void ixa_abcop_pushnan(ixa_abc_frame *f);
void ixa_abcop_pushzero(ixa_abc_frame *f);
void ixa_abcop_pushnamespace(ixa_abc_frame *f);
void ixa_abcop_pop(ixa_abc_frame *f);
void ixa_abcop_dup(ixa_abc_frame *f);
void ixa_abcop_swap(ixa_abc_frame *f);
void ixa_abcop_pushscope(ixa_abc_frame *f);
void ixa_abcop_popscope(ixa_abc_frame *f);
void ixa_abcop_getglobalscope(ixa_abc_frame *f);
void ixa_abcop_getscopeobject(ixa_abc_frame *f);

// Registers.
void ixa_abcop_getlocal(ixa_abc_frame *f);
void ixa_abcop_getlocal_n(ixa_abc_frame *f);
void ixa_abcop_setlocal(ixa_abc_frame *f);
void ixa_abcop_setlocal_n(ixa_abc_frame *f);
void ixa_abcop_kill(ixa_abc_frame *f);
void ixa_abcop_inclocal_i(ixa_abc_frame *f);
void ixa_abcop_initlocal(ixa_abc_frame *f);
void ixa_abcop_nulllocal(ixa_abc_frame *f);
void ixa_abcop_convertsetlocal(ixa_abc_frame *f);
void ixa_abcop_coercesetlocal(ixa_abc_frame *f);
void ixa_abcop_duplocal(ixa_abc_frame *f);
void ixa_abcop_convertduplocal(ixa_abc_frame *f);
void ixa_abcop_coerceduplocal(ixa_abc_frame *f);
void ixa_abcop_local2local(ixa_abc_frame *f);
void ixa_abcop_convertlocal2local(ixa_abc_frame *f);
void ixa_abcop_coercelocal2local(ixa_abc_frame *f);
void ixa_abcop_astypelatesetlocal(ixa_abc_frame *f);

// Arithmetic, logic, comparisons, type tests and conversions.
void ixa_abcop_arith(ixa_abc_frame *f);
void ixa_abcop_negate(ixa_abc_frame *f);
void ixa_abcop_increment(ixa_abc_frame *f);
void ixa_abcop_decrement(ixa_abc_frame *f);
void ixa_abcop_not(ixa_abc_frame *f);
void ixa_abcop_bitnot(ixa_abc_frame *f);
void ixa_abcop_bits(ixa_abc_frame *f);
void ixa_abcop_compare(ixa_abc_frame *f);
void ixa_abcop_typeof(ixa_abc_frame *f);
void ixa_abcop_type_test(ixa_abc_frame *f);
void ixa_abcop_astypelate(ixa_abc_frame *f);
void ixa_abcop_convert(ixa_abc_frame *f);
void ixa_abcop_coerce(ixa_abc_frame *f);

// Calls of function values.
void ixa_abcop_call(ixa_abc_frame *f);

// Construction and class objects.
void ixa_abcop_construct(ixa_abc_frame *f);
void ixa_abcop_constructprop(ixa_abc_frame *f);
void ixa_abcop_constructsuper(ixa_abc_frame *f);
void ixa_abcop_newclass(ixa_abc_frame *f);
// Member access and calls on values, name lookup through the scopes.
void ixa_abcop_getproperty(ixa_abc_frame *f);
void ixa_abcop_getsuper(ixa_abc_frame *f);
void ixa_abcop_getdescendants(ixa_abc_frame *f);
void ixa_abcop_applytype(ixa_abc_frame *f);
void ixa_abcop_setproperty(ixa_abc_frame *f);
void ixa_abcop_initproperty(ixa_abc_frame *f);
void ixa_abcop_setsuper(ixa_abc_frame *f);
void ixa_abcop_callproperty(ixa_abc_frame *f);
void ixa_abcop_findproperty(ixa_abc_frame *f);
void ixa_abcop_findpropstrict2(ixa_abc_frame *f);
void ixa_abcop_getlex(ixa_abc_frame *f);
void ixa_abcop_getlex2(ixa_abc_frame *f);
void ixa_abcop_deleteproperty(ixa_abc_frame *f);
void ixa_abcop_in(ixa_abc_frame *f);
void ixa_abcop_hasnext2(ixa_abc_frame *f);
void ixa_abcop_nextname(ixa_abc_frame *f);
void ixa_abcop_nextvalue(ixa_abc_frame *f);
void ixa_abcop_getslot(ixa_abc_frame *f);
void ixa_abcop_setslot(ixa_abc_frame *f);

// Values made by the interpreter itself.
void ixa_abcop_newfunction(ixa_abc_frame *f);
void ixa_abcop_newactivation(ixa_abc_frame *f);
void ixa_abcop_newcatch(ixa_abc_frame *f);
void ixa_abcop_newobject(ixa_abc_frame *f);
void ixa_abcop_newarray(ixa_abc_frame *f);
void ixa_abcop_newarray2(ixa_abc_frame *f);

// Conversion codes of the converting register opcodes (and the convert
// opcodes); false for an unknown code.
bool ixa_abc_convert_value(ixa_variant *v, int32_t code);
// The value as a string value: a constant string when it is a built-in
// name, else an owned string.
void ixa_abc_to_string(ixa_variant *v);

#endif
