#pragma once
// The run time's errors. Every failure of the model is one of these, thrown
// where it happens and left to travel to whoever started the operation.
#include <optional>
#include <stdexcept>
#include <string>

namespace quarnel {

enum class TField;

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A field text that does not convert to a number. The message is the
// conversion's own; the field is known once the text was read from one.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
  std::optional<TField> Field;
};

// Where a floating-point fault came from, where the model knows it: a
// field's text beyond a double, the potentials in the diffusion, or a gray
// level (a potential times the multiplier).
enum class TFaultSource { Text, Diffusion, Gray };
struct TFaultCause {
  TFaultSource Source;
  TField Field;
  bool operator==(const TFaultCause&) const = default;
};

// Floating-point faults, with the messages the user sees, and their cause
// beside them for a hint of where to look.
class EFloatingPointError : public Exception {
 public:
  using Exception::Exception;
  std::optional<TFaultCause> Cause;
};

class EInvalidOp : public EFloatingPointError {
 public:
  EInvalidOp() : EFloatingPointError("Invalid floating point operation") {}
};

class EOverflow : public EFloatingPointError {
 public:
  EOverflow() : EFloatingPointError("Floating point overflow") {}
};

// What a failing allocation shows, in place of the library's "std::bad_alloc".
constexpr const char* OutOfMemoryText = "Out of memory";

// What the user is shown for an error: its message, with a full stop
// appended when it ends in a character that sorts after "." (UTF-8 bytes of
// other characters all do).
inline std::string ErrorBoxText(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
    message += '.';
  }
  return message;
}

}  // namespace quarnel
