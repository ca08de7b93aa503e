#pragma once
// The program's help: HTML topics compiled in as resources under qrc:/help/, shown in a help
// window. Topics are found by context string ("Contents", "Component_Lists") or number (1-12).

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace lumivex::wizard {

// The help file path kept as the application's help file setting.
inline constexpr const char* kHelpFile = "D:\\TOOLS\\LUMIV20\\LUMIVEX.HLP";

// Registers the compiled-in help topics and picture (once).
void InitWizardResources();

// "Contents" gives qrc:/help/contents.html, "Component_Lists" qrc:/help/component_lists.html.
QString HelpTopicUrl(const QString& context_string);
// 1 to 12 give qrc:/help/context_N.html; any other number the contents topic.
QString HelpTopicUrl(int context);

// The help context number of a widget (0: none).
int HelpContext(const QWidget* widget);
void SetHelpContext(QWidget* widget, int context);
// The topic for F1 with `focused` holding the focus: the help context of the widget or of its
// nearest ancestor that has one, else the contents.
QString HelpTopicForFocus(const QWidget* focused);

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  void ShowTopic(const QString& topic_url);
  QString Topic() const;

 private:
  QTextBrowser* browser_;
};

}  // namespace lumivex::wizard
