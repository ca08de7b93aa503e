#pragma once
// The fonts of the wizard's windows and helpers that place controls at their design geometry.

#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QSize>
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

// The window flags of a dialog of fixed size: a title with its menu and a close button, no
// maximise or minimise button. The buttons are named one by one: a window that names none gets
// all of them, maximise included, from the window manager.
Qt::WindowFlags FixedDialogFlags();

// A label sized to its text, with its top-left corner at (left, top).
QLabel* PlaceLabel(QWidget* parent, const QString& text, int left, int top);
// A 75 x 24 button.
QPushButton* PlaceButton(QWidget* parent, const QString& text, int left, int top);

// Where a window of `size` opens beside the window whose frame is `anchor` on a screen of
// `available` room, top edges level: to its right, else to its left; where neither side has the
// room, narrowed to the wider side when that leaves it `min_width`, else as near the right side
// as the screen allows. An empty `available` takes the right side.
QRect BesideGeometry(const QRect& anchor, QSize size, const QRect& available, int min_width);

// `path` as it fits `width` pixels of `metrics`: whole, or with the middle of its folder left out
// ("/home/…/forms/About.dfm"), so that the file's own name stays whole; a name that does not fit
// even so loses its own middle.
QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width);

// Text shown literally in a label or button that treats "&" as an accelerator mark.
QString EscapeMnemonics(QString text);

// The text of a message made of bytes: paths are UTF-8, form text is Windows-1252.
QString MessageText(const std::string& bytes);

}  // namespace lumivex::wizard
