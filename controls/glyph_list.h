#pragma once
// Nine glyph slots, numbered 1 to 9, for the glyph markers of list item texts.

#include <QImage>
#include <array>
#include <memory>

namespace lumivex {

class TGlyphList {
 public:
  static constexpr int kSlots = 9;

  TGlyphList() = default;
  TGlyphList(const TGlyphList&) = delete;
  TGlyphList& operator=(const TGlyphList&) = delete;

  // Slot n's bitmap, created empty when the slot is empty. Throws std::out_of_range outside 1..9.
  QImage& Glyph(int n);
  // Copies the picture into slot n's own bitmap.
  void SetGlyph(int n, const QImage& picture);

  // Slot n's bitmap, or null; creates nothing. Null outside 1..9.
  const QImage* Slot(int n) const;
  // Whether slot n is written to a form description: it holds a bitmap that is not empty.
  bool IsStored(int n) const;

 private:
  std::unique_ptr<QImage>& At(int n);

  std::array<std::unique_ptr<QImage>, kSlots> slots_;
};

}  // namespace lumivex
