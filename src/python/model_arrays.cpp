/*
 * Copies the lattice's cells, a drawn picture or a single potential into NumPy objects that own
 * their memory. The integer arrays share CellArray, which walks the cells once and stores what a
 * small reader function returns for each. Potentials go through StoreX87Bytes instead of a
 * conversion, so no bit of the 80 is lost; the two whole-number arrays cut the same ten bytes into
 * significand and exponent.
 */
#include "model_arrays.h"

#include <cstring>
#include <limits>

namespace quarnel::python {

namespace py = pybind11;

namespace {

// The cells must come row by row and number exactly rows times columns, for out advances unchecked
// through NumPy's row-major memory. With 4 columns, the cell at index 5 lands at row 1, column 1.
template <typename T, typename TRead>
py::array_t<T> CellArray(const TSimulation& simulation, TRead read) {
  py::array_t<T> array({simulation.RowCount(), simulation.ColCount()});
  T* out = array.mutable_data();
  // long double fills 10 of its 16 bytes; zero the padding so that equal
  // values have equal bytes.
  std::memset(out, 0, static_cast<std::size_t>(array.nbytes()));
  for (const TCell& cell : simulation.Lattice().CellList()) *out++ = read(cell);
  return array;
}

// The bytes from first to first + count of the potential's x87 form (its
// significand's 8 then its sign and exponent's 2, little-endian) as a number.
template <typename T>
T X87Part(TExtended value, std::size_t first) {
  unsigned char bytes[10];
  StoreX87Bytes(value, bytes);
  T part = 0;
  // Starts at the highest byte, so the result does not depend on the machine's byte order. For 1.0
  // the bytes at 8 and 9 are FF and 3F, which gives 0x3FFF. first plus the size of T must not
  // exceed 10.
  for (std::size_t i = sizeof(T); i-- > 0;) part = static_cast<T>(part << 8 | bytes[first + i]);
  return part;
}

}  // namespace

// numpy's longdouble is the x87 format only where long double is.
static_assert(std::numeric_limits<long double>::digits == 64, "numpy.longdouble is not the x87 format here");

py::array_t<long double> PotentialArray(const TSimulation& simulation) {
  py::array_t<long double> array({simulation.RowCount(), simulation.ColCount()});
  auto* out = reinterpret_cast<unsigned char*>(array.mutable_data());
  std::memset(out, 0, static_cast<std::size_t>(array.nbytes()));
  for (const TCell& cell : simulation.Lattice().CellList()) {
    // Storing bytes leaves the zeroed padding alone, which assigning a long double need not do.
    StoreX87Bytes(cell.Potential, out);
    out += sizeof(long double);
  }
  return array;
}

py::array_t<std::uint64_t> PotentialSignificandArray(const TSimulation& simulation) {
  return CellArray<std::uint64_t>(simulation,
                                  [](const TCell& cell) { return X87Part<std::uint64_t>(cell.Potential, 0); });
}

py::array_t<std::uint16_t> PotentialExponentArray(const TSimulation& simulation) {
  return CellArray<std::uint16_t>(simulation,
                                  [](const TCell& cell) { return X87Part<std::uint16_t>(cell.Potential, 8); });
}

py::array_t<std::int32_t> StateArray(const TSimulation& simulation) {
  return CellArray<std::int32_t>(simulation, [](const TCell& cell) { return cell.State(); });
}

py::array_t<std::int32_t> AgeArray(const TSimulation& simulation) {
  return CellArray<std::int32_t>(simulation, [](const TCell& cell) { return cell.Age; });
}

py::array_t<std::int32_t> BirthStepArray(const TSimulation& simulation) {
  return CellArray<std::int32_t>(simulation, [](const TCell& cell) { return cell.BirthStep; });
}

py::array_t<std::int32_t> GrayLevelArray(const TSimulation& simulation) {
  return CellArray<std::int32_t>(simulation, [](const TCell& cell) { return cell.GrayLevel; });
}

py::array_t<std::uint8_t> PictureArray(const TLatticePicture& picture) {
  py::array_t<std::uint8_t> array({picture.Height(), picture.Width(), 3});
  std::uint8_t* out = array.mutable_data();
  const std::uint32_t* pixel = picture.Pixels();
  // Both sides are widened before they are multiplied, so the product is not limited to the range
  // of an int.
  const std::size_t count = static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height());
  // The pixels are read as one unbroken run, without gaps between rows. The shifts drop a pixel's
  // top byte: 0x112233 gives 17, 34, 51.
  for (std::size_t i = 0; i < count; ++i, ++pixel) {
    *out++ = static_cast<std::uint8_t>(*pixel >> 16);
    *out++ = static_cast<std::uint8_t>(*pixel >> 8);
    *out++ = static_cast<std::uint8_t>(*pixel);
  }
  return array;
}

py::object LongDoubleScalar(TExtended value) {
  // An empty shape means an array without axes, which holds exactly one element.
  py::array_t<long double> array(std::vector<py::ssize_t>{});
  std::memset(array.mutable_data(), 0, sizeof(long double));
  StoreX87Bytes(value, reinterpret_cast<unsigned char*>(array.mutable_data()));
  // Indexing with an empty tuple takes that element out as a NumPy scalar; returning the array
  // itself would give Python an array.
  return array[py::tuple()];
}

}  // namespace quarnel::python
