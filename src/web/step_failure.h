#pragma once
// A step's failure as plain values, so that it can go from the page's
// worker, which took the step, to the page's session, which then fails with
// it as if it had taken the step itself: the same message, the same field
// and cause for its box, its marks and its status line.
#include <emscripten/val.h>

#include <exception>

namespace quarnel {

// null where there was none.
emscripten::val StepFailure(const std::exception_ptr& error);

// Throws the failure StepFailure gave.
[[noreturn]] void ThrowStepFailure(const emscripten::val& failure);

}  // namespace quarnel
