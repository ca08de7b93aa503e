/*
 * Converts list text between Windows-1252 bytes and Qt's UTF-16 strings.
 */
#include "controls/qt_windows1252.h"

#include "controls/cp1252.h"

namespace lumivex {

QString FromWindows1252(std::string_view bytes) {
  // Each byte becomes one QChar. The string starts uninitialised, so the loop has to write all of
  // its positions.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out[i] = QChar(Windows1252ToUnicode(static_cast<unsigned char>(bytes[i])));
  }
  return text;
}

std::string ToWindows1252(const QString& text) {
  return EncodeWindows1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                               static_cast<std::size_t>(text.size())));
}

}  // namespace lumivex
