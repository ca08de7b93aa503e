#include "wizard/window_style.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QStringDecoder>

#include "controls/qt_windows1252.h"

namespace lumivex::wizard {

void InstallFontSubstitutes() {
  static const bool installed = [] {
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Arial", "DejaVu Sans"});
    QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono"});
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

QLabel* PlaceLabel(QWidget* parent, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->move(left, top);
  label->adjustSize();
  return label;
}

QPushButton* PlaceButton(QWidget* parent, const QString& text, int left, int top) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(left, top, 75, 24);
  return button;
}

QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(path) <= width) return path;
  const qsizetype slash = path.lastIndexOf('/');
  const QString name = path.mid(slash + 1);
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
  if (!utf8.hasError()) return text;
  return FromWindows1252(bytes);
}

}  // namespace lumivex::wizard
