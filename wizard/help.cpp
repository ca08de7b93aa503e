/*
 * Turns context strings and numbers into addresses of help topics and shows the topics in a
 * browser window. Widgets are tagged through SetHelpContext; on F1, HelpTopicForFocus climbs from
 * the focused widget to a tag and returns the address for it. ShowTopic then loads such an
 * address, and the window's constructor registers the resources before that can happen.
 */
#include "wizard/help.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>

// The resources live in a static library: their registration has to be asked for.
static void InitResources() {
  // The macro declares a function in the global namespace, so it cannot stand inside
  // lumivex::wizard.
  Q_INIT_RESOURCE(wizard);
}

namespace lumivex::wizard {

void InitWizardResources() {
  // A static local is initialised once, so later calls register nothing again. The comma supplies
  // the bool, as InitResources returns no value.
  static const bool done = (InitResources(), true);
  (void)done;
}

namespace {

constexpr const char* kHelpContextProperty = "lumivexHelpContext";

}  // namespace

QString HelpTopicUrl(const QString& context_string) {
  return QStringLiteral("qrc:/help/") + context_string.toLower() + QStringLiteral(".html");
}

QString HelpTopicUrl(int context) {
  if (context < 1 || context > 12) return HelpTopicUrl(QStringLiteral("Contents"));
  return QStringLiteral("qrc:/help/context_%1.html").arg(context);
}

int HelpContext(const QWidget* widget) {
  // A widget without the property gives an invalid QVariant, which toInt reads as 0.
  return widget ? widget->property(kHelpContextProperty).toInt() : 0;
}

void SetHelpContext(QWidget* widget, int context) {
  widget->setProperty(kHelpContextProperty, context);
}

QString HelpTopicForFocus(const QWidget* focused) {
  // The climb ends after the first window. A dialog's parent is its owner, whose context would
  // otherwise answer for the dialog.
  for (const QWidget* w = focused; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    if (const int context = HelpContext(w)) return HelpTopicUrl(context);
  }
  return HelpTopicUrl(QStringLiteral("Contents"));
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  InitWizardResources();
  setWindowTitle(tr("Lumivex Help"));
  resize(520, 440);
  browser_ = new QTextBrowser(this);
  browser_->setOpenExternalLinks(true);
  auto* contents = new QPushButton(tr("&Contents"), this);
  auto* back = new QPushButton(tr("&Back"), this);
  auto* close = new QPushButton(tr("Close"), this);
  connect(contents, &QPushButton::clicked, this,
          [this] { ShowTopic(HelpTopicUrl(QStringLiteral("Contents"))); });
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  // Esc closes the help as it closes the wizard's dialogs.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  // The signal above comes only when the history changes, so the starting state is set by hand.
  back->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents);
  buttons->addWidget(back);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_);
}

void HelpWindow::ShowTopic(const QString& topic_url) {
  browser_->setSource(QUrl(topic_url));
  show();
  raise();
  activateWindow();
}

QString HelpWindow::Topic() const {
  return browser_->source().toString();
}

}  // namespace lumivex::wizard
