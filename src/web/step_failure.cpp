/*
 * Flattens a step's exception into a plain object of kind, message, field and source, and builds
 * an exception of the matching type from such an object again. Both functions must agree on the
 * kind strings and on -1 for no field or source. Enumerators travel as their numbers, so both
 * sides need the same enumerator order.
 */
#include "web/step_failure.h"

#include <new>
#include <string>

#include "model/errors.h"

namespace quarnel {

namespace {

int OrNone(const std::optional<TField>& field) { return field ? static_cast<int>(*field) : -1; }

}  // namespace

emscripten::val StepFailure(const std::exception_ptr& error) {
  if (!error) return emscripten::val::null();
  emscripten::val failure = emscripten::val::object();
  failure.set("field", -1);
  failure.set("source", -1);
  try {
    // Rethrowing lets the handlers sort the error by type; std::exception stands last, as it would
    // also catch std::bad_alloc.
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    failure.set("kind", std::string("memory"));
  } catch (const EConvertError& convert) {
    failure.set("kind", std::string("convert"));
    failure.set("message", std::string(convert.what()));
    failure.set("field", OrNone(convert.Field));
  } catch (const EFloatingPointError& fault) {
    failure.set("kind", std::string("fault"));
    failure.set("message", std::string(fault.what()));
    if (fault.Cause) {
      failure.set("source", static_cast<int>(fault.Cause->Source));
      failure.set("field", static_cast<int>(fault.Cause->Field));
    }
  } catch (const std::exception& other) {
    failure.set("kind", std::string("other"));
    failure.set("message", std::string(other.what()));
  }
  return failure;
}

void ThrowStepFailure(const emscripten::val& failure) {
  const auto kind = failure["kind"].as<std::string>();
  // Thrown before the message is read, because StepFailure sets none for this kind.
  if (kind == "memory") throw std::bad_alloc();
  const auto message = failure["message"].as<std::string>();
  const int field = failure["field"].as<int>();
  if (kind == "convert") {
    EConvertError error(message);
    if (field >= 0) error.Field = static_cast<TField>(field);
    throw error;
  }
  if (kind == "fault") {
    EFloatingPointError error(message);
    // The source alone tells whether there was a cause: StepFailure sets source and field
    // together, so source 0 with field 2 restores both, and -1 leaves Cause as constructed.
    if (const int source = failure["source"].as<int>(); source >= 0) {
      error.Cause = TFaultCause{static_cast<TFaultSource>(source), static_cast<TField>(field)};
    }
    throw error;
  }
  // Kind "other" keeps its message but not its original type.
  throw Exception(message);
}

}  // namespace quarnel
