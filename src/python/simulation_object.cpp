#include "simulation_object.h"

#include <string>

namespace py = pybind11;

namespace quarnel::python {

namespace {

TSimulationObject& Initialised(py::handle self) {
  if (!py::isinstance<TSimulationObject>(self)) {
    throw py::type_error("a quarnel.Simulation method called on " +
                         py::str(self.get_type().attr("__name__")).cast<std::string>());
  }
  auto* instance = reinterpret_cast<py::detail::instance*>(self.ptr());
  auto holder = instance->get_value_and_holder(py::detail::get_type_info(typeid(TSimulationObject)));
  if (!holder.holder_constructed()) {
    throw py::type_error("this Simulation was never set up: make one with quarnel.Simulation(...) or Simulation.load");
  }
  return *holder.value_ptr<TSimulationObject>();
}

// A forked child sees the flag as its parent left it: a Simulation that was
// stepping in another thread then stays refused, as its state is half a step.
TSimulationObject& Claimed(TSimulationObject& object) {
  if (object.Busy.exchange(true, std::memory_order_acquire)) {
    throw std::runtime_error(
        "this Simulation is in use by another thread (or was, when this process was forked): "
        "use each Simulation from one thread at a time");
  }
  return object;
}

}  // namespace

TUse::TUse(TSelf self) : FObject(Claimed(Initialised(self.Object))) {}

TUse::~TUse() { FObject.Busy.store(false, std::memory_order_release); }

}  // namespace quarnel::python
