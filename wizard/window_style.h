#pragma once
// The fonts of the wizard's windows and helpers that place controls at their design geometry.

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <string>

class QLabel;
class QPushButton;
class QWidget;

namespace lumivex::wizard {

// "MS Sans Serif" and "Courier New" at 11 pixels; where they are not installed, metric-compatible
// fonts stand in (see InstallFontSubstitutes).
QFont SansSerifFont();
QFont CourierFont();
// Maps the two design fonts to installed ones; idempotent.
void InstallFontSubstitutes();

// A label sized to its text, with its top-left corner at (left, top).
QLabel* PlaceLabel(QWidget* parent, const QString& text, int left, int top);
// A 75 x 24 button.
QPushButton* PlaceButton(QWidget* parent, const QString& text, int left, int top);

// `path` as it fits `width` pixels of `metrics`: whole, or with the middle of its folder left out
// ("/home/…/forms/About.dfm"), so that the file's own name stays whole; a name that does not fit
// even so loses its own middle.
QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width);

// Text shown literally in a label or button that treats "&" as an accelerator mark.
QString EscapeMnemonics(QString text);

// The text of a message made of bytes: paths are UTF-8, form text is Windows-1252.
QString MessageText(const std::string& bytes);

}  // namespace lumivex::wizard
