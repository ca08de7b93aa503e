#pragma once
// Paints a window while a long step holds the event loop: at once, or at most every few dozen
// milliseconds.

#include <QElapsedTimer>

class QWidget;

namespace lumivex::wizard {

class Repainter {
 public:
  explicit Repainter(QWidget& window) : window_(window) {}

  // The window and its opaque children, now.
  void Now();
  // Now, unless the last paint is less than the interval ago.
  void Throttled();

 private:
  QWidget& window_;
  QElapsedTimer clock_;
};

}  // namespace lumivex::wizard
