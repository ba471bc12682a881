/*
 * Packs a saved run into a string of bytes and unpacks it again. The writer appends the mark,
 * lattice size, seed values, texts, check boxes, scalars and the two lists in a fixed order, and
 * the reader takes them off in the same order, so a change on one side needs its twin on the
 * other. No field is named in the bytes; texts and lists carry a 64-bit count in front. The reader
 * throws std::invalid_argument when bytes run short, are left over or disagree with the lattice
 * size.
 */
#include "model/run_image.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace quarnel {

namespace {

// PutList and GetList copy these as raw bytes, which the language defines only for trivially
// copyable types; a std::string member added to either stops the build here.
static_assert(std::is_trivially_copyable_v<TSavedCell> && std::is_trivially_copyable_v<TChartRequest>);

// Tells an image of this layout from other bytes.
constexpr std::uint32_t ImageMark = 0x51524931;  // "QRI1"

class TImageWriter {
 public:
  template <typename T>
  void Put(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    PutBytes(&value, sizeof value);
  }
  void PutText(const std::string& text) {
    Put(static_cast<std::uint64_t>(text.size()));
    PutBytes(text.data(), text.size());
  }
  template <typename T>
  void PutList(const std::vector<T>& list) {
    Put(static_cast<std::uint64_t>(list.size()));
    PutBytes(list.data(), list.size() * sizeof(T));
  }
  std::string Bytes() && { return std::move(FBytes); }

 private:
  void PutBytes(const void* data, std::size_t size) { FBytes.append(static_cast<const char*>(data), size); }
  std::string FBytes;
};

class TImageReader {
 public:
  explicit TImageReader(std::string_view bytes) : FBytes(bytes) {}

  template <typename T>
  T Get() {
    T value;
    std::memcpy(&value, Take(sizeof value), sizeof value);
    return value;
  }
  template <typename T>
  void GetInto(T& value) {
    value = Get<T>();
  }
  std::string GetText() {
    const auto size = Count(1);
    return std::string(Take(size), size);
  }
  template <typename T>
  std::vector<T> GetList() {
    const auto count = Count(sizeof(T));
    std::vector<T> list(count);
    std::memcpy(list.data(), Take(count * sizeof(T)), count * sizeof(T));
    return list;
  }
  bool AtEnd() const { return FBytes.empty(); }

 private:
  std::size_t Count(std::size_t itemSize) {
    const auto count = Get<std::uint64_t>();
    // Dividing the bytes left keeps a huge count from overflowing a product: with 100 bytes left
    // and items of 24, a count of 4 passes and 5 fails. It also fails before GetList allocates.
    if (count > FBytes.size() / itemSize) Fail();
    return static_cast<std::size_t>(count);
  }
  const char* Take(std::size_t size) {
    if (size > FBytes.size()) Fail();
    const char* data = FBytes.data();
    FBytes.remove_prefix(size);
    return data;
  }
  [[noreturn]] static void Fail() { throw std::invalid_argument("not a run image of this program"); }

  std::string_view FBytes;
};

}  // namespace

std::string RunImage(const TSavedState& state) {
  TImageWriter out;
  out.Put(ImageMark);
  out.Put(state.Columns);
  out.Put(state.Rows);
  out.Put(state.SeedBase);
  out.Put(state.SeedsDrawn);
  out.Put(state.SeedGiven);
  out.PutText(state.Texts.DecimalSymbol());
  for (const TFieldInfo& field : Fields) out.PutText(state.Texts.FieldText(field.Field));
  for (const TCheckBoxInfo& box : CheckBoxes) out.Put(state.Texts.IsChecked(box.Box));
  ForEachRunScalar([&](const auto& scalar) { out.Put(state.*scalar.Member); });
  out.PutList(state.Chart);
  out.PutList(state.Cells);
  return std::move(out).Bytes();
}

TSavedState ReadRunImage(std::string_view image) {
  TImageReader in(image);
  if (in.Get<std::uint32_t>() != ImageMark) throw std::invalid_argument("not a run image of this program");
  TSavedState state;
  // Put takes its width from the member, Get from the type named here, so the two must agree.
  state.Columns = in.Get<std::int32_t>();
  state.Rows = in.Get<std::int32_t>();
  state.SeedBase = in.Get<std::uint64_t>();
  state.SeedsDrawn = in.Get<std::uint64_t>();
  state.SeedGiven = in.Get<bool>();
  state.Texts = TFieldTexts(in.GetText());
  for (const TFieldInfo& field : Fields) state.Texts.SetText(field.Field, in.GetText());
  for (const TCheckBoxInfo& box : CheckBoxes) state.Texts.SetChecked(box.Box, in.Get<bool>());
  ForEachRunScalar([&](const auto& scalar) { in.GetInto(state.*scalar.Member); });
  state.Chart = in.GetList<TChartRequest>();
  state.Cells = in.GetList<TSavedCell>();
  // Unsigned, the product of -1 and -1 wraps to 1 and would match a single cell, so the sides are
  // tested on their own as well.
  const auto cells = static_cast<std::uint64_t>(state.Columns) * static_cast<std::uint64_t>(state.Rows);
  if (state.Columns < 1 || state.Rows < 1 || state.Cells.size() != cells || !in.AtEnd()) {
    throw std::invalid_argument("not a run image of this program");
  }
  return state;
}

}  // namespace quarnel
