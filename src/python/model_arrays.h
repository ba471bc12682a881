#pragma once
// NumPy copies of the model's state. Copies, not views: each one is the
// state at the moment it was taken and stays so while the run goes on, and
// nothing written to it can reach the model.
#include <pybind11/numpy.h>

#include "model/lattice_picture.h"
#include "model/simulation.h"

namespace quarnel::python {

// (rows, columns), numpy.longdouble: the 80-bit values bit for bit.
pybind11::array_t<long double> PotentialArray(const TSimulation& simulation);

// (rows, columns): the same 80 bits as whole numbers, for formats that hold
// no 80-bit type, the significand (uint64, its integer bit explicit) and the
// sign and biased exponent (uint16, the sign its top bit), as the x87 holds
// them.
pybind11::array_t<std::uint64_t> PotentialSignificandArray(const TSimulation& simulation);
pybind11::array_t<std::uint16_t> PotentialExponentArray(const TSimulation& simulation);

// (rows, columns), int32.
pybind11::array_t<std::int32_t> StateArray(const TSimulation& simulation);
pybind11::array_t<std::int32_t> AgeArray(const TSimulation& simulation);
pybind11::array_t<std::int32_t> BirthStepArray(const TSimulation& simulation);
pybind11::array_t<std::int32_t> GrayLevelArray(const TSimulation& simulation);

// (height, width, 3), uint8: red, green, blue.
pybind11::array_t<std::uint8_t> PictureArray(const TLatticePicture& picture);

// A numpy.longdouble scalar of the exact value; a Python float would round
// it.
pybind11::object LongDoubleScalar(TExtended value);

}  // namespace quarnel::python
