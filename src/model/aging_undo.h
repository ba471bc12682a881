#pragma once
// What aging changes in the cells, kept for a step that may be stopped
// after it: the age of every cell, and the potential and state of the
// cells that melted.
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/cell.h"

namespace quarnel {

class TAgingUndo {
 public:
  static constexpr std::size_t BytesPerCell = sizeof(std::int32_t) + sizeof(TExtended) + sizeof(std::uint8_t);

  // Room for a lattice of `cells`; nothing kept yet.
  void Start(std::size_t cells);
  void Keep(std::size_t index, const TCell& cell) {
    FAges[index] = cell.Age;
    // As bytes: every potential comes back as it was, whatever it holds.
    std::memcpy(&FPotentials[index], &cell.Potential, sizeof(TExtended));
    FStates[index] = static_cast<std::uint8_t>(cell.State());
  }
  // Puts the kept values back; nothing when nothing was kept.
  void Restore(std::vector<TCell>& cells) const;
  void Clear() { FKept = false; }

 private:
  bool FKept = false;
  std::vector<std::int32_t> FAges;
  std::vector<TExtended> FPotentials;
  std::vector<std::uint8_t> FStates;
};

}  // namespace quarnel
