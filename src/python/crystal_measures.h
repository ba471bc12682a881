#pragma once
// The crystal's measures for Python: quarnel.measure(mask) on any 2-D
// boolean array, and Simulation.measure(), as one dict of the same keys.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>

#include "model/crystal_measures.h"

namespace quarnel::python {

// Keys as the batch runner's columns; counts as int, reals as float or
// None where undefined, touches_edge as bool.
pybind11::dict MeasuresDict(const TCrystalMeasures& measures);

// mask: 2-D, dtype bool, rows by columns, measured where it lies (any
// strides, a broadcast view too); origin (row, column), None for the centre
// cell, where a run's crystal grows from. Raises TypeError or ValueError
// for arguments it cannot take, MemoryError (with quarnel-batch's sentence)
// before it allocates where the measures would not fit. With earlier and
// steps, the tip velocity since earlier (TipVelocitySince).
TCrystalMeasures MeasureMask(const pybind11::object& mask, const pybind11::object& origin,
                             const pybind11::object& earlier, const pybind11::object& steps);

// The tip velocity from earlier, a mask of the same shape taken steps
// before the crystal now (both measured from origin), as the batch runner
// has it over its last steps; None for both: no velocity, a lattice alone
// has no history. Raises TypeError or ValueError for what it cannot take.
std::optional<double> TipVelocitySince(const TTipReach& now, std::int32_t rows, std::int32_t columns,
                                       TCellPlace origin, const pybind11::object& earlier,
                                       const pybind11::object& steps);

}  // namespace quarnel::python
