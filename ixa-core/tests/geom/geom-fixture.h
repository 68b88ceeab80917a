// Geometry objects held by a test, and their members and methods called
// the way the interpreter calls a class's handlers.
#ifndef GEOM_FIXTURE_H
#define GEOM_FIXTURE_H

#include <math.h>

#include <string>
#include <vector>

#include "ixa-call-fixture.h"
#include "ixa-geom.h"
#include "ixa-play-fixture.h"

// An object value holding one reference.
inline ixa_variant ObjectArg(ixa_object *o) {
  ixa_variant v = {};
  v.tag = IXA_TAG_OBJECT;
  v.sub = o->type;
  v.v.p = o;
  return v;
}

template <class Base>
class GeomTestOn : public Base {
 protected:
  void TearDown() override {
    for (ixa_variant &v : held_) variant_object_free(&v);
    held_.clear();
    Base::TearDown();
  }

  // Keeps a new object (one reference) until the end of the test.
  ixa_object *Hold(ixa_object *o) {
    held_.push_back(ObjectArg(o));
    return o;
  }
  // Keeps the object a result refers to (the result gives up its reference).
  ixa_object *HoldResult(ixa_variant *result) {
    if (result->tag != IXA_TAG_OBJECT) return nullptr;
    held_.push_back(*result);
    *result = {};
    return (ixa_object *)held_.back().v.p;
  }
  // A counted reference to an object the test holds, for an argument.
  static ixa_variant Ref(ixa_object *o) {
    o->share_count++;
    return ObjectArg(o);
  }
  ixa_object *Construct(int32_t (*construct)(ixa_native_call *), const char *name,
                        std::vector<ixa_variant> args = {}) {
    NativeCall c(name, args);
    EXPECT_EQ(construct(&c.call), 0) << name;
    return HoldResult(&c.result);
  }

  typedef int32_t (*Handler)(ixa_object *, ixa_native_call *);
  // Runs a handler; the result is kept in `last` (objects are held).
  int32_t Run(Handler h, ixa_object *o, const char *member, std::vector<ixa_variant> args = {}) {
    NativeCall c(member, args);
    c.result.tag = -1;  // marks a result the handler left untouched
    int32_t status = h(o, &c.call);
    Keep(&c);
    return status;
  }
  int32_t RunStatic(int32_t (*h)(ixa_native_call *), const char *member,
                    std::vector<ixa_variant> args) {
    NativeCall c(member, args);
    c.result.tag = -1;
    int32_t status = h(&c.call);
    Keep(&c);
    return status;
  }
  void Keep(NativeCall *c) {
    bool untouched = c->result.tag == -1;
    if (untouched) c->result = {};
    last_text = untouched ? "<untouched>" : c->text();
    last_tag = untouched ? -1 : c->result.tag;
    last_number = untouched ? NAN : ixa_variant_get_dv(&c->result);
    last_bool = c->result.tag == IXA_TAG_BOOLEAN && c->result.v.b;
    last_object = c->result.tag == IXA_TAG_OBJECT ? HoldResult(&c->result) : nullptr;
  }
  // Stores a value through a set handler.
  int32_t Set(Handler h, ixa_object *o, const char *member, ixa_variant value) {
    NativeCall c(member);
    c.result = value;
    return h(o, &c.call);
  }
  double GetNumber(Handler h, ixa_object *o, const char *member) {
    EXPECT_EQ(Run(h, o, member), 0) << member;
    return last_number;
  }

  std::string last_text;
  int32_t last_tag = 0;
  ixa_object *last_object = nullptr;
  double last_number = 0;
  bool last_bool = false;

 private:
  std::vector<ixa_variant> held_;
};

// Geometry objects alone, and beside a placed movie.
using GeomTest = GeomTestOn<IxaPlayerTest>;
using GeomPlayTest = GeomTestOn<IxaPlayFixture>;

#endif
