#pragma once
// The picture of a laid-out form: the window with its caption and menu bars,
// then every showing control by its family, in the classic look.

#include <QImage>
#include <string>
#include <vector>

#include "layout/form_model.h"
#include "layout/layout.h"

namespace lumivex {

struct DrawOptions {
  int scale = 1;            // 1 to 8
  bool non_visual = false;  // non-visual components as tiles at their design places
};

struct DrawWarning {
  std::size_t line = 0;  // from 1
  std::string message;
};

// Draws the form; a value that cannot be drawn (a damaged picture) draws
// empty and adds a warning.
QImage DrawForm(const FormModel& model, const FormLayout& layout, const DrawOptions& options,
                std::vector<DrawWarning>& warnings);

// The images of an image list's Bitmap value (its header, the bitmap of the
// images four to a row, and their mask), each masked; empty when damaged.
std::vector<QImage> DecodeImageList(std::string_view bytes);

// The picture data of a form text's binary value (a bitmap's, an icon's or a
// picture's with its class name first); a null image when it is damaged.
QImage DecodePicture(std::string_view bytes, bool with_class_name);

}  // namespace lumivex
