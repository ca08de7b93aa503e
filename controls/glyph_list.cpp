/*
 * Holds images in slots filled on demand: Glyph allocates a missing image, whereas Slot and
 * IsStored only look, so a query never changes what is stored.
 */
#include "controls/glyph_list.h"

#include <stdexcept>
#include <string>

namespace lumivex {

std::unique_ptr<QImage>& TGlyphList::At(int n) {
  if (n < 1 || n > kSlots) throw std::out_of_range("Glyph slot " + std::to_string(n));
  return slots_[static_cast<std::size_t>(n - 1)];
}

QImage& TGlyphList::Glyph(int n) {
  // Bound by reference so that the new image is kept in slots_ itself.
  std::unique_ptr<QImage>& slot = At(n);
  if (!slot) slot = std::make_unique<QImage>();
  return *slot;
}

void TGlyphList::SetGlyph(int n, const QImage& picture) {
  Glyph(n) = picture;
}

const QImage* TGlyphList::Slot(int n) const {
  if (n < 1 || n > kSlots) return nullptr;
  return slots_[static_cast<std::size_t>(n - 1)].get();
}

bool TGlyphList::IsStored(int n) const {
  const QImage* slot = Slot(n);
  return slot != nullptr && !slot->isNull();
}

}  // namespace lumivex
