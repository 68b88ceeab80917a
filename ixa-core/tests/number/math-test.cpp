/*
 * Runs Math methods through ixa_math_call and compares the result, written out by describe_value,
 * together with what was logged at level 1. The expected texts include the numeric type, so int:5
 * and double:5 are different answers. Most tests are tables handed to run_cases. The constants are
 * read through ixa_math_class_get instead, and the seeded random test uses a fixture with a loaded
 * layer, because the generator's state lives there.
 */
#include <gtest/gtest.h>

#include <string>

#include "ixa-movie-work.h"
#include "ixa-value-describe.h"
#include "ixa-number.h"
#include "ixa-play-fixture.h"

using MathTest = IxaPlayerTest;

namespace {

// The value is in describe_value's form: a type prefix and the number, while NaN and the
// infinities stand without a prefix.
struct MathCase {
  const char *method;
  std::vector<ixa_variant> args;
  const char *value;
  const char *report;  // a text the call must log, or null for none
};

void run_cases(IxaHost &host, const std::vector<MathCase> &cases) {
  for (const MathCase &c : cases) {
    // The log is emptied for each row, so a report left by an earlier row cannot satisfy or spoil
    // this one.
    host.clear();
    NativeCall call(c.method, c.args);
    // Status 0 is expected even for unusable arguments: these show up as a NaN result and a
    // report, not as a failed call.
    EXPECT_EQ(ixa_math_call(&call.call), 0) << c.method;
    EXPECT_EQ(describe_value(&call.result), c.value) << c.method << " -> " << c.value;
    // A row without a report demands an empty level 1 log, so a new warning on a valid input fails
    // the test.
    if (c.report) EXPECT_TRUE(host.logged(1, c.report)) << c.method << ": " << c.report;
    else EXPECT_TRUE(host.at(1).empty()) << c.method << " -> " << c.value;
  }
}

}  // namespace

// Halves go up, towards positive infinity: 2.5 gives 3 but -2.5 gives -2. The result is an int
// when it fits in 32 bits and an s64 otherwise, which the rows at the lower limit show:
// -2147483648.5 rounds up to the smallest int, and down to -2147483649, which needs the wider
// type. NaN and the infinities pass through without a report.
TEST_F(MathTest, RoundingKeepsIntegersAndGoesThroughA64BitInteger) {
  run_cases(host, {
      {"round", {DoubleArg(2.5)}, "int:3", nullptr},
      {"round", {DoubleArg(-2.5)}, "int:-2", nullptr},
      {"round", {FloatArg(-0.4f)}, "int:0", nullptr},
      {"round", {DoubleArg(3000000000.5)}, "s64:3000000001", nullptr},
      {"floor", {DoubleArg(-1.5)}, "int:-2", nullptr},
      {"ceil", {DoubleArg(1.2)}, "int:2", nullptr},
      {"ceil", {DoubleArg(-2147483648.5)}, "int:-2147483648", nullptr},
      {"floor", {DoubleArg(-2147483648.5)}, "s64:-2147483649", nullptr},
      {"floor", {IntArg(7)}, "int:7", nullptr},
      {"round", {S64Arg(5000000000LL)}, "s64:5000000000", nullptr},
      {"round", {NanArg()}, "NaN", nullptr},
      {"floor", {InfArg(-1)}, "-Infinity", nullptr},
      // Beyond the 64-bit range a double is already whole.
      {"floor", {DoubleArg(1e300)}, "double:1.0000000000000001e+300", nullptr},
      {"ceil", {TextArg("x")}, "NaN", "Math.ceil val value("},
  });
}

// Finite results are floats, even for integer arguments. Several rows differ from the C library's
// pow: 1 or -1 with an infinite exponent is NaN here, where C gives 1, and negative infinity to
// the power 0.5 keeps its sign. A negative base with a fractional exponent logs both base and
// exponent; the first two rows repeat one call to look for each report.
TEST_F(MathTest, PowerEdgeCases) {
  run_cases(host, {
      {"pow", {IntArg(-8), DoubleArg(1.0 / 3)}, "NaN", "Math.pow base value("},
      {"pow", {IntArg(-8), DoubleArg(1.0 / 3)}, "NaN", "Math.pow pow value("},
      {"pow", {InfArg(-1), IntArg(3)}, "-Infinity", nullptr},
      {"pow", {InfArg(-1), DoubleArg(0.5)}, "-Infinity", nullptr},
      {"pow", {InfArg(-1), IntArg(2)}, "Infinity", nullptr},
      {"pow", {InfArg(1), IntArg(-1)}, "float:0", nullptr},
      {"pow", {IntArg(1), InfArg(1)}, "NaN", nullptr},
      {"pow", {IntArg(-1), InfArg(-1)}, "NaN", nullptr},
      {"pow", {IntArg(2), InfArg(1)}, "Infinity", nullptr},
      {"pow", {DoubleArg(0.5), InfArg(1)}, "float:0", nullptr},
      {"pow", {IntArg(2), InfArg(-1)}, "float:0", nullptr},
      {"pow", {DoubleArg(0.5), InfArg(-1)}, "Infinity", nullptr},
      {"pow", {NanArg(), IntArg(0)}, "float:1", nullptr},
      {"pow", {IntArg(0), IntArg(-1)}, "Infinity", nullptr},
      {"pow", {IntArg(0), IntArg(2)}, "float:0", nullptr},
      {"pow", {IntArg(-2), IntArg(3)}, "float:-8", nullptr},
      {"pow", {IntArg(2), DoubleArg(0.5)}, "float:1.4142135", nullptr},
      {"pow", {IntArg(2), TextArg("x")}, "NaN", "Math.pow pow value("},
  });
}

// A later value replaces the current one when it is strictly beyond it, so among equals the first
// keeps its place and its type: 5 before 5.0 answers int:5, the reverse order double:5. Fewer than
// two arguments are reported but still answered, with no arguments giving the infinity that any
// number would replace.
TEST_F(MathTest, MaxAndMinTakeTheFirstExtremeUnchanged) {
  run_cases(host, {
      {"max", {}, "-Infinity", "callMethod at Math [max"},
      {"min", {}, "Infinity", "callMethod at Math [min"},
      {"max", {IntArg(4)}, "int:4", "callMethod at Math [max"},
      {"max", {IntArg(1), TextArg("x")}, "NaN", "Math.max val value("},
      {"max", {IntArg(1), IntArg(5), DoubleArg(5.0)}, "int:5", nullptr},
      {"max", {DoubleArg(5.0), IntArg(5)}, "double:5", nullptr},
      {"min", {DoubleArg(2.5), IntArg(1), DoubleArg(1.0)}, "int:1", nullptr},
      {"max", {IntArg(1), InfArg(1), IntArg(9)}, "Infinity", nullptr},
      {"max", {InfArg(-1), IntArg(3)}, "int:3", nullptr},
      {"min", {InfArg(-1), IntArg(3)}, "-Infinity", nullptr},
      {"max", {InfArg(-1), InfArg(-1)}, "-Infinity", nullptr},
      {"min", {NanArg(), IntArg(1)}, "NaN", nullptr},
  });
}

// Apart from abs, finite results are floats. abs keeps the argument's type except for INT32_MIN,
// whose magnitude 2147483648 does not fit in an int and becomes an s64. Values outside a
// function's domain give NaN with a report, but log of 0 is a silent -Infinity. Texts are not
// converted, so even sin of "1" is NaN.
TEST_F(MathTest, FunctionsOfOneValue) {
  run_cases(host, {
      {"sqrt", {IntArg(4)}, "float:2", nullptr},
      {"sqrt", {IntArg(0)}, "float:0", nullptr},
      {"sqrt", {InfArg(1)}, "Infinity", nullptr},
      {"sqrt", {IntArg(-1)}, "NaN", "Math.sqrt val value("},
      {"sqrt", {InfArg(-1)}, "NaN", "Math.sqrt val value("},
      {"log", {IntArg(0)}, "-Infinity", nullptr},
      {"log", {InfArg(1)}, "Infinity", nullptr},
      {"log", {DoubleArg(-0.5)}, "NaN", "Math.log val value("},
      {"exp", {InfArg(-1)}, "float:0", nullptr},
      {"exp", {InfArg(1)}, "Infinity", nullptr},
      {"exp", {IntArg(0)}, "float:1", nullptr},
      {"abs", {IntArg(-5)}, "int:5", nullptr},
      {"abs", {IntArg(INT32_MIN)}, "s64:2147483648", nullptr},
      {"abs", {DoubleArg(-2.5)}, "double:2.5", nullptr},
      {"abs", {FloatArg(-0.25f)}, "float:0.25", nullptr},
      {"abs", {InfArg(-1)}, "Infinity", nullptr},
      {"abs", {NanArg()}, "NaN", nullptr},
      {"abs", {TextArg("x")}, "NaN", "Math.abs val value("},
      {"cos", {IntArg(0)}, "float:1", nullptr},
      {"sin", {TextArg("1")}, "NaN", "Math.sin val value("},
      {"acos", {IntArg(1)}, "float:0", nullptr},
      {"asin", {IntArg(1)}, "float:1.5707964", nullptr},
      {"acos", {IntArg(2)}, "NaN", "Math.acos val value("},
      {"atan", {InfArg(1)}, "float:1.5707964", nullptr},
      {"atan", {InfArg(-1)}, "float:-1.5707964", nullptr},
      {"atan", {IntArg(1)}, "float:0.78539819", nullptr},
      {"random", {IntArg(1)}, "float:0.5", "callMethod at Math [random"},
  });
}

// The first argument is y and the second x. Two positive infinities count as equal, so they give
// the same quarter of pi as 1 and 1; a finite y over negative infinity gives pi. The report names
// the argument that was no number.
TEST_F(MathTest, ArcTangentOfTwoValues) {
  run_cases(host, {
      {"atan2", {InfArg(1), InfArg(1)}, "float:0.78539819", nullptr},
      {"atan2", {InfArg(1), IntArg(5)}, "float:1.5707964", nullptr},
      {"atan2", {IntArg(3), InfArg(-1)}, "float:3.1415927", nullptr},
      {"atan2", {IntArg(0), IntArg(0)}, "float:0", nullptr},
      {"atan2", {IntArg(1), IntArg(1)}, "float:0.78539819", nullptr},
      {"atan2", {TextArg("y"), IntArg(1)}, "NaN", "Math.atan2 y value("},
      {"atan2", {IntArg(1), TextArg("x")}, "NaN", "Math.atan2 x value("},
  });
}

TEST_F(MathTest, RandomWithoutALayerIsOneHalf) {
  NativeCall without("random", {});
  EXPECT_EQ(ixa_math_call(&without.call), 0);
  EXPECT_EQ(describe_value(&without.result), "float:0.5");
}

using MathRandomTest = IxaPlayFixture;

TEST_F(MathRandomTest, RandomStepsTheCurrentLayersGenerator) {
  LoadCurrent();
  for (int i = 0; i < 3; i++) {
    // The next seed is worked out before the call, which overwrites the stored one. The unsigned
    // arithmetic wraps at 32 bits, and that wrap is part of the generator.
    uint32_t seed = Layer()->random_seed * 0x2241EC31u + 0x37924B5Fu;
    NativeCall call("random", {});
    EXPECT_EQ(ixa_math_call(&call.call), 0);
    ASSERT_EQ(call.result.tag, IXA_TAG_FLOAT);
    // The upper 16 bits of the new seed become a fraction from 0 up to, but not including, 1:
    // 0x8000 gives 0.5 and 0xFFFF gives 65535/65536. Such a value fits a float exactly, so
    // comparing for equality is sound.
    EXPECT_EQ(call.result.v.f, (float)(seed >> 16) / 65536.0f);
    EXPECT_EQ(Layer()->random_seed, seed);
  }
}

// The constants come back in float precision, not as doubles. A method name read without calling
// it gives a method value made of a number and the name, here 351.
TEST_F(MathTest, ConstantsAndMethodValues) {
  struct Case {
    const char *name, *value;
  } cases[] = {
      {"E", "float:2.7182817"},       {"LN10", "float:2.3025851"},   {"LN2", "float:0.69314718"},
      {"LOG10E", "float:0.43429449"}, {"LOG2E", "float:1.442695"},   {"PI", "float:3.1415927"},
      {"SQRT1_2", "float:0.70710677"}, {"SQRT2", "float:1.4142135"}, {"cos", "method:351.cos"},
      {"exp", "method:351.exp"},      {"random", "method:351.random"},
  };
  for (const Case &c : cases) {
    NativeCall call(c.name, {});
    EXPECT_EQ(ixa_math_class_get(&call.call), 0) << c.name;
    EXPECT_EQ(describe_value(&call.result), c.value) << c.name;
  }
  // A name that is neither constant nor method is refused with -4 by both the read and the call.
  NativeCall other("length", {});
  EXPECT_EQ(ixa_math_class_get(&other.call), -4);
  EXPECT_EQ(ixa_math_call(&other.call), -4);
}
