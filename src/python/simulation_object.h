#pragma once
// What a quarnel.Simulation holds, and the rule that one thread at a time
// uses it: a step runs without the interpreter's lock, so another thread can
// call in while it computes.
#include <pybind11/pybind11.h>

#include <atomic>
#include <memory>

#include "model/session.h"

namespace quarnel::python {

struct TSimulationObject {
  explicit TSimulationObject(std::unique_ptr<TSession> session) : Session(std::move(session)) {}
  std::unique_ptr<TSession> Session;
  std::atomic<bool> Busy{false};
};

// self as the methods take it, to be looked at through TUse (pybind11 would
// hand over a Simulation that was never set up as if it were one).
struct TSelf {
  pybind11::handle Object;
};

// The session of self for one call. Raises TypeError where self is not a
// Simulation whose __init__ ran (Simulation.__new__ alone makes one without
// a session), RuntimeError where another thread is using it.
class TUse {
 public:
  explicit TUse(TSelf self);
  ~TUse();
  TUse(const TUse&) = delete;
  TUse& operator=(const TUse&) = delete;

  TSession& operator*() const { return *FObject.Session; }
  TSession* operator->() const { return FObject.Session.get(); }

 private:
  TSimulationObject& FObject;
};

}  // namespace quarnel::python

namespace pybind11::detail {

// Named as the class in signatures and help().
template <>
struct type_caster<quarnel::python::TSelf> {
  PYBIND11_TYPE_CASTER(quarnel::python::TSelf, const_name("Simulation"));
  bool load(handle source, bool) {
    value.Object = source;
    return true;
  }
  static handle cast(const quarnel::python::TSelf& self, return_value_policy, handle) {
    return self.Object.inc_ref();
  }
};

}  // namespace pybind11::detail
