#pragma once
// A picture as the bytes of a PNG file, made fast: one cheap filter and light compression,
// which suit pictures of flat colour.

#include <QImage>
#include <string>

namespace lumivex {

// Empty when the picture cannot be encoded.
std::string PngBytes(const QImage& image);

}  // namespace lumivex
