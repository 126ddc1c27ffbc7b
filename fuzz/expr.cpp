// Compiles any text against a small record and evaluates what compiles.
#include "runtime/expr.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/field.h"

namespace {

// Six field types, one of each; LITROS and NOTAS get no value here, so expressions can also read
// fields left unset.
struct Car : rt::Record {
  Car() : Record("CAR") {
    FECHA = 77810;
    UNIDAD = "U01";
    IMPORTE = rt::Decimal(125);
    Mie = 1;
  }
  rt::DateField FECHA{this, "FECHA"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};
  rt::ByteField Mie{this, "Mie"};
  rt::RealField LITROS{this, "LITROS"};
  rt::MemoField NOTAS{this, "NOTAS", 1000};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Car car;
  // Built on the first input and reused for later ones, like car, which the lambda can name
  // without a capture because it is static.
  static rt::Bindings* bindings = [] {
    auto* b = new rt::Bindings;
    b->bindRecord(car);
    // A constant, 90 days after the 77810 in FECHA, so results do not depend on the day of the
    // run.
    b->bindValue("hoy", [] { return rt::Value(77900); });
    b->bindValue("loc:texto", [] { return rt::Value("O'B"); });
    b->setPicture("CAR:FECHA", "@d6");
    b->setPicture("CAR:IMPORTE", "@n10.2");
    return b;
  }();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  rt::ExprResult r = rt::Expression::compile(text, *bindings);
  if (r.ok()) {
    // Both results are dropped: the check is that evaluating returns at all.
    r.expression().evaluate();
    r.expression().test();
  }
  return 0;
}
