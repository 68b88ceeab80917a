// The writer's steps report a failure by filling the caller's message and
// answering false, so a chain of steps returns at the first one that fails.
#ifndef KZM_NGPPACK_FAIL_H
#define KZM_NGPPACK_FAIL_H

#include <string>

namespace ngppack {

inline bool fail(std::string *error, const std::string &what) {
  *error = what;
  return false;
}

}  // namespace ngppack

#endif
