#pragma once
// The type a list box links to as its column header: a plain control.

#include <QWidget>

namespace lumivex {

class TvxCustomHeader : public QWidget {
  Q_OBJECT

 public:
  explicit TvxCustomHeader(QWidget* parent = nullptr) : QWidget(parent) {}
};

}  // namespace lumivex
