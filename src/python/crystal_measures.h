#pragma once
// The crystal's measures for Python: quarnel.measure(mask) on any 2-D
// boolean array, and Simulation.measure(), as one dict of the same keys.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "model/crystal_measures.h"

namespace quarnel::python {

// Keys as the batch runner's columns; counts as int, reals as float or
// None where undefined, touches_edge as bool.
pybind11::dict MeasuresDict(const TCrystalMeasures& measures);

// mask: 2-D, dtype bool, rows by columns, measured where it lies (any
// strides, a broadcast view too); origin (row, column), None for the centre
// cell, where a run's crystal grows from. Raises TypeError or ValueError
// for arguments it cannot take, MemoryError (with quarnel-batch's sentence)
// before it allocates where the measures would not fit.
TCrystalMeasures MeasureMask(const pybind11::object& mask, const pybind11::object& origin);

}  // namespace quarnel::python
