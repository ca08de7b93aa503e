// Any bytes that load as a form are laid out and drawn without a fault; bytes
// that do not load are taken for form text as they stand. Either may fail
// only with the layout's own error.

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "formfile/form_file.h"
#include "layout/layout.h"
#include "preview/draw_form.h"
#include "preview/qt_text_metrics.h"

namespace {

class EveryClassWindowed : public lumivex::ControlClasses {
 public:
  std::optional<lumivex::ControlKind> KindOf(std::string_view class_name) const override {
    if (class_name == "TTimer" || class_name == "TMainMenu" || class_name == "TMenuItem") {
      return lumivex::ControlKind::Component;
    }
    return class_name == "TLabel" ? lumivex::ControlKind::Graphic : lumivex::ControlKind::Windowed;
  }
};

lumivex::TextLines AsLines(std::string_view bytes) {
  lumivex::TextLines lines;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int argc = 1;
  static char name[] = "preview_fuzz";
  static char* argv[] = {name, nullptr};
  // Made once, and ended at exit so that the fonts it loaded are let go.
  static const std::unique_ptr<QGuiApplication> app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  lumivex::TextLines text;
  try {
    text = lumivex::FormTextLinesFromBytes(bytes);
  } catch (const lumivex::EFormFileError&) {
    text = AsLines(bytes);
  }
  try {
    const lumivex::FormModel model(text);
    const lumivex::QtTextMetrics metrics(lumivex::ClassicDefaultFont());
    const lumivex::FormLayout layout =
        lumivex::LayOut(model, EveryClassWindowed(), metrics, lumivex::ClassicDefaultFont());
    std::vector<lumivex::DrawWarning> warnings;
    const QImage image = lumivex::DrawForm(model, layout, {1, true}, warnings);
    if (image.isNull()) __builtin_trap();
  } catch (const lumivex::ELayoutError&) {
  }
  return 0;
}
