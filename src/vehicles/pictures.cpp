/*
 * Decodes picture bytes with Qt, checks them and shows them scaled in an image control. Reading a
 * file and fitting a picture both rest on decode, which gives a null image for bytes Qt cannot
 * read. The fitting is done in pixels and turned back into dialog units to place the control.
 */
#include "vehicles/pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runtime/files.h"
#include "shell/helpers.h"

namespace vehicles {

namespace {

QImage decode(const std::string& bytes) {
  if (bytes.empty()) return {};
  QImage image;
  // loadFromData takes an int length, so the size is capped before the cast.
  image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                     static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
  return image;
}

}  // namespace

bool IsPicture(const std::string& bytes) {
  QImage image = decode(bytes);
  return !image.isNull() && image.width() > 0 && image.height() > 0;
}

std::string ReadPictureFile(const std::string& path) {
  std::string bytes = rt::readRegularFile(path, rt::kMaxPictureBytes).value_or(std::string());
  return IsPicture(bytes) ? bytes : std::string();
}

bool FitPictureInBox(rt::Window& w, int control, const std::string& bytes, int x, int y,
                     int boxWidth, int boxHeight) {
  if (!w.valid(control)) return false;
  QImage image = decode(bytes);
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return false;
  // Pixels per dialog unit. They are divisors below, so a window that reports none gets 1.
  const double dx = w.dluX() > 0 ? w.dluX() : 1.0;
  const double dy = w.dluY() > 0 ? w.dluY() : 1.0;
  const int boxW = static_cast<int>(std::lround(boxWidth * dx));
  const int boxH = static_cast<int>(std::lround(boxHeight * dy));
  shell::FittedImage fit = shell::fitImageSize(image.width(), image.height(), boxW, boxH);
  if (fit.width <= 0 || fit.height <= 0) return false;
  // The fitted size already settles the proportions, so Qt must produce exactly that size.
  QImage scaled =
      image.scaled(fit.width, fit.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // Encoding comes before the first setProp, so a failure here leaves the control as it was.
  if (!scaled.save(&buffer, "PNG")) return false;
  // With 2 pixels to a unit, 300 pixels give 150 units. One pixel at 3 to a unit rounds to 0 and
  // is raised to 1, so the control never gets a zero size.
  auto dlu = [](double pixels, double unit) {
    return rt::Value(static_cast<long long>(std::max(1L, std::lround(pixels / unit))));
  };
  w.setProp(control, rt::Prop::Xpos, rt::Value(static_cast<long long>(x + fit.offsetX / dx)));
  w.setProp(control, rt::Prop::Ypos, rt::Value(static_cast<long long>(y + fit.offsetY / dy)));
  w.setProp(control, rt::Prop::Width, dlu(fit.width, dx));
  w.setProp(control, rt::Prop::Height, dlu(fit.height, dy));
  return w.setImageData(control,
                        std::string(png.constData(), static_cast<std::size_t>(png.size())));
}

}  // namespace vehicles
