// Writes quarnel.pyi, the module's type stubs for editors and mypy, with the
// keywords taken from the tables of the fields and check boxes that the
// module's own keywords come from.
#include <fstream>
#include <string>
#include <utility>

#include "keyword_names.h"

namespace {

using namespace quarnel;
using namespace quarnel::python;

// Copied out as it stands, ahead of the generated part. The aliases _FieldName and _CheckBoxName
// are absent here because main appends them from the tables.
constexpr const char* Head = R"(# The quarnel module's types (written by the build, from its tables).
from os import PathLike
from typing import Any, Iterable, Literal, Optional, Union

import numpy as np
import numpy.typing as npt

__version__: str

class ConvertError(ValueError):
    keyword: Optional[str]

class Overflow(OverflowError): ...
class InvalidOperation(ArithmeticError): ...
class StateFileError(ValueError): ...

_Path = Union[str, bytes, PathLike[str], PathLike[bytes]]
# A field's text, or a number written as its text.
_FieldValue = Union[str, int, float, np.integer[Any]]
_CheckBoxValue = Union[bool, np.bool_]
_Mask = npt.NDArray[np.bool_]
# The crystal's measures: None where one is undefined.
_Measures = dict[str, Optional[float]]

def measure(mask: _Mask, *, origin: Optional[tuple[int, int]] = None, earlier: Optional[_Mask] = None,
            steps: Optional[int] = None) -> _Measures: ...

)";

// Indented as a class body, since main appends it straight after __init__ within class Simulation.
// It refers to _FieldName and _CheckBoxName, so main has to write the aliases under these names.
constexpr const char* Methods = R"(    def step(self, count: int = 1) -> None: ...
    def run(self, steps: int, until: Union[str, Iterable[str], None] = None) -> str: ...
    def new_setup(self, seed: Optional[int] = None) -> None: ...
    def set_text(self, name: _FieldName, text: _FieldValue) -> None: ...
    def text(self, name: _FieldName) -> str: ...
    def set_checked(self, name: _CheckBoxName, checked: _CheckBoxValue) -> None: ...
    def checked(self, name: _CheckBoxName) -> bool: ...
    def measure(self, *, earlier: Optional[_Mask] = None, steps: Optional[int] = None) -> _Measures: ...
    def save(self, path: _Path) -> None: ...
    def save_png(self, path: _Path) -> None: ...
    def save_chart_png(self, path: _Path) -> None: ...
    def record_movie(self, path: _Path, steps: int, *, until: Union[str, Iterable[str], None] = None,
                     every: int = 1, fps: int = 25) -> str: ...
    @staticmethod
    def load(path: _Path, *, threads: Optional[int] = None) -> Simulation: ...
    def _repr_png_(self) -> bytes: ...
    def _repr_html_(self) -> str: ...
)";

// The read-only properties, each with its type.
constexpr std::pair<const char*, const char*> Properties[] = {
    {"seed", "int"},
    {"decimal_symbol", "str"},
    {"step_count", "int"},
    {"solid_cells", "int"},
    {"potential_sum", "np.longdouble"},
    {"potentials", "npt.NDArray[np.longdouble]"},
    {"potential_significands", "npt.NDArray[np.uint64]"},
    {"potential_exponents", "npt.NDArray[np.uint16]"},
    {"states", "npt.NDArray[np.int32]"},
    {"ages", "npt.NDArray[np.int32]"},
    {"birth_steps", "npt.NDArray[np.int32]"},
    {"gray_levels", "npt.NDArray[np.int32]"},
    {"picture", "npt.NDArray[np.uint8]"},
    {"chart_segments", "list[tuple[int, int, int, int]]"},
};

// Literal["a", "b", ...]
template <typename TTable, typename TName>
std::string Names(const TTable& table, TName name) {
  std::string text = "Literal[";
  // The first entry is known by its address, so the loop must bind by reference: a copy would
  // never sit at &table[0], and the list would start with a comma. Names go in unescaped, so they
  // must hold no quotes or backslashes.
  for (const auto& entry : table) text += std::string(&entry == &table[0] ? "" : ", ") + "\"" + name(entry) + "\"";
  return text + "]";
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means a wrong call, with nothing written; 1, at the end, means the stubs could not
  // be written.
  if (argc != 2) return 2;
  std::string stubs = Head;
  stubs += "_FieldName = " + Names(Fields, [](const TFieldInfo& info) { return KeywordName(info.Field); }) + "\n";
  // Leaves the signature of __init__ open: the two loops below add its keywords, and the text
  // after them closes it.
  stubs += "_CheckBoxName = " + Names(CheckBoxes, [](const TCheckBoxInfo& info) { return KeywordName(info.Box); }) +
           "\n\nclass Simulation:\n    def __init__(\n        self,\n        *,\n"
           "        lattice: Union[tuple[int, int], str] = (101, 101),\n        seed: Optional[int] = None,\n";
  for (const TFieldInfo& info : Fields) {
    stubs += "        " + KeywordName(info.Field) + ": Optional[_FieldValue] = None,\n";
  }
  // A check box has two states, so its keyword defaults to False where a field's defaults to None.
  for (const TCheckBoxInfo& info : CheckBoxes) {
    stubs += "        " + KeywordName(info.Box) + ": _CheckBoxValue = False,\n";
  }
  stubs += "        decimal_symbol: str = \".\",\n        threads: Optional[int] = None,\n    ) -> None: ...\n";
  stubs += Methods;
  for (const auto& [name, type] : Properties) {
    // A getter without a setter makes type checkers refuse an assignment. The first pair gives
    // "def seed(self) -> int: ...".
    stubs += std::string("    @property\n    def ") + name + "(self) -> " + type + ": ...\n";
  }
  // Binary keeps each line end a single "\n" on every platform.
  std::ofstream out(argv[1], std::ios::binary);
  out << stubs;
  // Closing writes out what is still buffered, and a failure there sets the stream's state; tested
  // before it, a full disk could pass unnoticed. A file that failed to open ends in exit code 1 as
  // well.
  out.close();
  return out ? 0 : 1;
}
