/*
 * Supplies the wizard windows' fonts, places labels and buttons at fixed pixel positions, and fits
 * windows and texts into limited room. Both font functions register the substitutes themselves, so
 * their callers need no set-up call. The placed widgets belong to the parent passed in; the other
 * helpers keep no state between calls.
 */
#include "wizard/window_style.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QStringDecoder>
#include <algorithm>

#include "controls/qt_windows1252.h"

namespace lumivex::wizard {

void InstallFontSubstitutes() {
  static const bool installed = [] {
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Arial", "DejaVu Sans"});
    QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono"});
    // A local static is initialised once, so later calls skip the lambda.
    return true;
  }();
  (void)installed;
}

QFont SansSerifFont() {
  InstallFontSubstitutes();
  QFont font("MS Sans Serif");
  font.setPixelSize(11);
  // The stand-ins run a little wider than the design font: narrowed, the design's texts fit
  // their places.
  if (QFontInfo(font).family() != "MS Sans Serif") font.setStretch(94);
  return font;
}

QFont CourierFont() {
  InstallFontSubstitutes();
  QFont font("Courier New");
  font.setPixelSize(11);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

Qt::WindowFlags FixedDialogFlags() {
  return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
         Qt::WindowCloseButtonHint;
}

QLabel* PlaceLabel(QWidget* parent, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->move(left, top);
  // Measures with the font in force now; a later change of text or font needs another
  // adjustSize().
  label->adjustSize();
  return label;
}

QPushButton* PlaceButton(QWidget* parent, const QString& text, int left, int top) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(left, top, 75, 24);
  return button;
}

QRect BesideGeometry(const QRect& anchor, QSize size, const QRect& available, int min_width) {
  constexpr int kGap = 8;
  const int right = anchor.right() + 1 + kGap;
  if (available.isEmpty()) return QRect(QPoint(right, anchor.top()), size);
  const int room_right = available.right() + 1 - right;
  const int room_left = anchor.left() - kGap - available.left();
  // Screen 0 to 999, anchor 400 wide at 400: 192 pixels remain on the right, 392 on the left. A
  // width of 500 with min_width 300 becomes 392 and opens at x = 0; with min_width 450 it stays
  // 500 and is clamped to x = 500, over the anchor.
  if (size.width() > room_right && size.width() > room_left &&
      std::max(room_right, room_left) >= min_width) {
    size.setWidth(std::max(room_right, room_left));
  }
  // Must precede the clamps: a size larger than the screen would put their upper bound below the
  // lower one, which std::clamp does not allow.
  size = size.boundedTo(available.size());
  int x = right;
  if (size.width() > room_right && size.width() <= room_left)
    x = anchor.left() - kGap - size.width();
  x = std::clamp(x, available.left(), available.right() + 1 - size.width());
  const int y = std::clamp(anchor.top(), available.top(), available.bottom() + 1 - size.height());
  return QRect(QPoint(x, y), size);
}

QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(path) <= width) return path;
  const qsizetype slash = path.lastIndexOf('/');
  const QString name = path.mid(slash + 1);
  // The name's width is set aside first and the folder gets the rest. Without a slash, lastIndexOf
  // gives -1 and the name is the whole path.
  const int folder_room = width - metrics.horizontalAdvance(name);
  if (slash >= 0 && folder_room >= metrics.horizontalAdvance(QStringLiteral("\u2026/"))) {
    return metrics.elidedText(path.left(slash + 1), Qt::ElideMiddle, folder_room) + name;
  }
  return metrics.elidedText(path, Qt::ElideMiddle, width);
}

QString EscapeMnemonics(QString text) {
  return text.replace('&', QStringLiteral("&&"));
}

QString MessageText(const std::string& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(QByteArray::fromStdString(bytes));
  // Meaningful only after the decoding above. Byte E9 followed by a space, for example, is invalid
  // UTF-8 and sends the whole text to Windows-1252.
  if (!utf8.hasError()) return text;
  return FromWindows1252(bytes);
}

}  // namespace lumivex::wizard
