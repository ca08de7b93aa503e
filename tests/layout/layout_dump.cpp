// Dumps the rectangle of every named control of a form as the layout gives
// it with the run-time library's default font: "NAME LEFT TOP WIDTH HEIGHT
// [auto]", the form first as "@root" with its client size.

#include <QGuiApplication>
#include <fstream>
#include <iostream>

#include "formfile/form_file.h"
#include "layout/layout.h"
#include "preview/qt_text_metrics.h"
#include "shell/default_lists.h"
#include "shell/settings.h"
#include "shell/shipped_lists.h"

namespace {

// Tells the layout what kind a class is by looking it up in the lists read from the "modern"
// shipped settings.
class ListedClasses : public lumivex::ControlClasses {
 public:
  // ReadSettings fills conversion options as well as the lists, so the options go into a local
  // that is dropped afterwards.
  ListedClasses() {
    const std::string path = lumivex::ShippedListsPath("modern");
    lumivex::ConversionOptions unused;
    lumivex::ReadSettings(path, unused, lists_);
  }
  // The lists are asked in a fixed order, so a class named in more than one takes the first match:
  // windowed before graphic before component. No match gives nullopt, which leaves the choice to
  // LayOut.
  std::optional<lumivex::ControlKind> KindOf(std::string_view class_name) const override {
    if (lists_.Contains(lumivex::ClassList::WinControls, class_name)) {
      return lumivex::ControlKind::Windowed;
    }
    if (lists_.Contains(lumivex::ClassList::Controls, class_name)) {
      return lumivex::ControlKind::Graphic;
    }
    if (lists_.Contains(lumivex::ClassList::Components, class_name)) {
      return lumivex::ControlKind::Component;
    }
    return std::nullopt;
  }

 private:
  lumivex::ClassLists lists_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: layout_dump FORM OUT\n";
    return 2;
  }
  // Qt picks its platform plugin while QGuiApplication is constructed, so this has to come first.
  // The offscreen plugin needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  // A count of 1 shows Qt the program name alone, so FORM and OUT are not taken for Qt options.
  // QGuiApplication keeps a reference to the count, so the variable must outlive app.
  int qt_argc = 1;
  QGuiApplication app(qt_argc, argv);
  try {
    lumivex::TextLines text;
    lumivex::LoadFormFile(argv[1], text);
    const lumivex::FormModel model(text);
    const lumivex::QtTextMetrics metrics(lumivex::RunTimeDefaultFont(), false);
    const lumivex::FormLayout layout =
        lumivex::LayOut(model, ListedClasses(), metrics, lumivex::RunTimeDefaultFont());
    std::ofstream out(argv[2]);
    out << "@root " << layout.items[0].client.width << ' ' << layout.items[0].client.height << '\n';
    // Model and layout share one index per object. Index 0 is the form, already written as
    // "@root".
    for (std::size_t c = 1; c < model.size(); ++c) {
      const lumivex::LaidOut& item = layout.items[c];
      if (item.kind == lumivex::ControlKind::Component || model[c].name.empty()) continue;
      out << model[c].name << ' ' << item.bounds.left << ' ' << item.bounds.top << ' '
          << item.bounds.width << ' ' << item.bounds.height << (item.auto_sized ? " auto" : "")
          << '\n';
    }
    // A stream that could not be opened stays failed through the writes above, so that case ends
    // with status 1.
    return out ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << argv[1] << ": " << e.what() << '\n';
    return 1;
  }
}
