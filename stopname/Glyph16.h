#pragma once

#include <array>
#include <cstdint>

namespace soratobi {

// A 16 x 16 one-bit glyph as sampled from the scratch: pixel (a, b) is
// column a, row b, both 0..15. Pixels outside are ignored on writing and
// read as unset.
class Glyph16 {
public:
  static constexpr int Size = 16;

  bool at(int a, int b) const {
    if (!inside(a, b))
      return false;
    return (rows_[b] >> a) & 1u;
  }
  void set(int a, int b) {
    if (inside(a, b))
      rows_[b] = uint16_t(rows_[b] | (1u << a));
  }
  int count() const {
    int n = 0;
    for (uint16_t r : rows_)
      n += __builtin_popcount(r);
    return n;
  }
  bool isEmpty() const { return count() == 0; }
  // The glyph mirrored at its main diagonal: (a, b) becomes (b, a).
  Glyph16 transposed() const {
    Glyph16 t;
    for (int b = 0; b < Size; ++b)
      for (int a = 0; a < Size; ++a)
        if (at(a, b))
          t.set(b, a);
    return t;
  }
  bool operator==(const Glyph16 &) const = default;

private:
  static bool inside(int a, int b) { return a >= 0 && a < Size && b >= 0 && b < Size; }
  std::array<uint16_t, Size> rows_{};
};

} // namespace soratobi
