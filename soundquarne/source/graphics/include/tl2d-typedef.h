// The two bases the engine's and the game's interfaces share: no copies,
// and ending through the base.
#ifndef TL2D_TYPEDEF_H
#define TL2D_TYPEDEF_H

namespace TYPEDEF {

class IUncopyable {
 protected:
  IUncopyable() = default;
  ~IUncopyable() = default;

 public:
  IUncopyable(const IUncopyable &) = delete;
  IUncopyable &operator=(const IUncopyable &) = delete;
};

// A base of interfaces that are owned and ended through their base.
class InterfaceClass {
 public:
  virtual ~InterfaceClass() = default;
};

}  // namespace TYPEDEF

#endif
