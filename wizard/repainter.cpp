#include "wizard/repainter.h"

#include <QWidget>

namespace lumivex::wizard {

namespace {

// Repaints during a long step come at most this often.
constexpr qint64 kRepaintIntervalMs = 40;

}  // namespace

void Repainter::Now() {
  window_.repaint();
  // A window's repaint leaves out its opaque children (the picture's panel, the meter, the lists'
  // insides): after a question closed over them, the screen would keep the question's picture.
  for (QWidget* child : window_.findChildren<QWidget*>()) {
    if ((child->autoFillBackground() || child->testAttribute(Qt::WA_OpaquePaintEvent)) &&
        child->isVisible()) {
      child->repaint();
    }
  }
  clock_.restart();
}

void Repainter::Throttled() {
  if (!clock_.isValid() || clock_.elapsed() >= kRepaintIntervalMs) Now();
}

}  // namespace lumivex::wizard
