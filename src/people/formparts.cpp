/*
 * Fills drop combos from code lists and shows picture files in image controls for the windows that
 * share these helpers. A picture takes two steps in a fixed order: ShowPicture loads the file into
 * the control, then FitImageInBox measures what the control holds, resizes the control and
 * replaces the picture with a scaled copy.
 */
#include "people/formparts.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cmath>

#include "classlib/registry.h"
#include "runtime/files.h"
#include "runtime/message.h"
#include "runtime/text.h"
#include "shell/helpers.h"

namespace people {

void SetupCodeList(cl::FileDrop& combo, cl::WindowManager& w, int control, rt::Field& target,
                   rt::TableDef& source, rt::Key* order, rt::Field& concepto,
                   const std::string& filter, const std::string& header) {
  combo.Init(w, control, target, cl::access(source));
  if (order) combo.AddSortOrder(*order);
  combo.SetFilter(filter);
  combo.AddField(concepto, header, "@s40", 160);
  // The choice stores the entry's text itself in the target field, not a key to the code list row.
  combo.AddUpdateField(concepto, target);
}

std::string Trimmed(const rt::Field& field) {
  return std::string(rt::clipRight(field.value().toText()));
}

bool ShowPicture(rt::Window& w, int control, const std::string& path) {
  if (!control) return false;
  return w.setImageFile(control, path);
}

// One text serves both a missing file and an unreadable picture, because ShowPicture's false does
// not tell them apart.
void FileMissingMessage(const std::string& path, const std::string& caption) {
  std::string text = path.empty() ? std::string("No hay un archivo indicado.")
                                  : "No se encontró el archivo o no se puede mostrar: " + path;
  rt::message(text, caption, rt::MessageIcon::Exclamation);
}

void FitImageInBox(rt::Window& w, int control, const std::string& path, int x, int y, int boxWidth,
                   int boxHeight) {
  if (!control) return;
  auto [naturalW, naturalH] = w.imageSize(control);
  if (naturalW <= 0 || naturalH <= 0) return;
  const double dx = w.dluX() > 0 ? w.dluX() : 1.0;
  const double dy = w.dluY() > 0 ? w.dluY() : 1.0;
  // The fit is worked out in pixels, since the picture's size is in pixels: a box 271 units wide
  // at 1.5 pixels per unit is 406.5, rounded to 407.
  const int boxW = static_cast<int>(std::lround(boxWidth * dx));
  const int boxH = static_cast<int>(std::lround(boxHeight * dy));
  shell::FittedImage fit = shell::fitImageSize(naturalW, naturalH, boxW, boxH);
  if (fit.width <= 0 || fit.height <= 0) return;
  // Back to dialog units, with the fraction of the position dropped: x 9 and an offset of 100
  // pixels at 1.5 give 75.67, so 75. Width and height are rounded and kept at 1 or more, so a very
  // thin picture does not vanish.
  w.setProp(control, rt::Prop::Xpos, rt::Value(static_cast<long long>(x + fit.offsetX / dx)));
  w.setProp(control, rt::Prop::Ypos, rt::Value(static_cast<long long>(y + fit.offsetY / dy)));
  w.setProp(control, rt::Prop::Width,
            rt::Value(static_cast<long long>(std::max(1L, std::lround(fit.width / dx)))));
  w.setProp(control, rt::Prop::Height,
            rt::Value(static_cast<long long>(std::max(1L, std::lround(fit.height / dy)))));
  // The control shows the picture at the fitted size.
  const std::string file = rt::readRegularFile(path, rt::kMaxPictureBytes).value_or(std::string());
  QImage image;
  if (file.empty() || !image.loadFromData(reinterpret_cast<const uchar*>(file.data()),
                                          static_cast<int>(file.size())))
    return;
  // The fitted size already carries the proportions, so the aspect ratio is ignored here to get
  // exactly that size.
  QImage scaled =
      image.scaled(fit.width, fit.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (scaled.save(&buffer, "PNG"))
    w.setImageData(control, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace people
