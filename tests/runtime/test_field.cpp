/*
 * Checks how a record's fields take, round, cut or refuse values, and how records are searched,
 * copied, compared and restored. Most tests build a fresh Sample, store through set, assign or
 * plain assignment, and read the result back as text or a number. Fields and keys attach
 * themselves to the record through the pointer passed at construction, so declaration order
 * decides a field's index. Refusal tests first store a known small value, so that a field left
 * alone can be told from one that was zeroed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "runtime/field.h"

namespace rt {
namespace {

// The text must be a valid decimal, because the result is taken without checking that the parse
// succeeded.
Decimal D(const char* s) { return Decimal::parse(s).value(); }

// The Records tests rely on this layout: 15 fields, with Importe at index 1. A field added here
// changes that count and also needs a value in fill(). The keys come after the fields because they
// refer to them, and members are constructed in declaration order.
struct Sample : Record {
  Sample() : Record("TST") {}
  LongField Codigo{this, "Codigo"};
  DecimalField Importe{this, "Importe", 9, 2};
  // Five digits with two of them after the point, so the largest value is 999.99; the overflow
  // tests are built around that limit.
  DecimalField Corto{this, "Corto", 5, 2};
  StringField Nombre{this, "Nombre", 10};
  CStringField Clave{this, "Clave", 5};
  PStringField Corta{this, "Corta", 5};
  MemoField Nota{this, "Nota", 6};
  DateField Fecha{this, "Fecha"};
  TimeField Hora{this, "Hora"};
  ByteField Activo{this, "Activo"};
  ShortField Saldo{this, "Saldo"};
  ULongField Contador{this, "Contador"};
  RealField Factor{this, "Factor"};
  RealField Simple{this, "Simple", true};
  BlobField Foto{this, "Foto"};
  Key KeyCodigo{this, "KeyCodigo", Codigo, Key::Primary | Key::NoCase | Key::AutoNumber};
  // Named with its own prefix, unlike KeyCodigo: the registered name keeps the spelling given
  // here, and lookup by the bare name still finds it.
  Key KeyNombre{this, "tst:KeyNombre", Nombre, Key::Dup | Key::NoCase};

  // Gives each field a value that is not blank. The snapshot test clears one field at a time and
  // expects a difference, which a field already blank would not show.
  void fill() {
    Codigo = 7;
    Importe = D("249.88");
    Corto = D("-12.5");
    Nombre = "Muñoz";
    Clave = "AB'C";
    Corta = "xy";
    Nota = "línea";
    Fecha = 77997;
    Hora = 4500001;
    Activo = 1;
    Saldo = -3;
    // Above 2147483647, so it survives only if the field is truly unsigned.
    Contador = 4000000000u;
    Factor = 0.125;
    Simple = 1.5;
    // The length is given because the bytes contain a zero: without it the string would end after
    // four bytes instead of six.
    Foto.set(std::string("\x89PNG\0\x01", 6));
  }
};

TEST(DecimalField, RoundsToItsPlacesAndRefusesOverflow) {
  Sample r;
  // The exact product is 249.875, which rounds up to 249.88.
  EXPECT_TRUE(r.Importe.set(D("12.50") * D("19.99")));
  EXPECT_EQ(r.Importe.get().toString(), "249.88");
  // A half rounds away from zero, so -1.125 becomes -1.13 and not -1.12.
  EXPECT_TRUE(r.Importe.set(D("-1.125")));
  EXPECT_EQ(r.Importe.get().toString(), "-1.13");
  EXPECT_TRUE(r.Importe.set(Decimal(5)));
  EXPECT_EQ(r.Importe.get().toString(), "5.00");

  EXPECT_TRUE(r.Corto.set(D("999.99")));
  EXPECT_FALSE(r.Corto.set(D("1234.5")));
  // The fit is judged after rounding: 999.995 becomes 1000.00, which needs six digits.
  EXPECT_FALSE(r.Corto.set(D("999.995")));
  EXPECT_FALSE(r.Corto.set(Decimal::overflow()));
  EXPECT_EQ(r.Corto.get().toString(), "999.99");  // left as it was
}

TEST(DecimalField, AssignConvertsValues) {
  struct Case {
    Value v;
    bool ok;
    const char* stored;
  };
  // The double nearest 2.675 lies slightly below it, yet 2.68 is expected, so conversion must not
  // round the exact binary value. Text that is no number counts as zero and succeeds, while NaN
  // and infinity are refused.
  const Case cases[] = {
      {Value(2.675), true, "2.68"},
      {Value("12.345"), true, "12.35"},
      {Value(" 3 "), true, "3.00"},
      {Value("abc"), true, "0.00"},
      {Value(1234.5), false, "1.00"},
      {Value("1234.5"), false, "1.00"},
      {Value(std::numeric_limits<double>::quiet_NaN()), false, "1.00"},
      {Value(std::numeric_limits<double>::infinity()), false, "1.00"},
  };
  for (const auto& c : cases) {
    Sample r;
    r.Corto = Decimal(1);
    EXPECT_EQ(r.Corto.assign(c.v), c.ok) << c.v.toText();
    EXPECT_EQ(r.Corto.get().toString(), c.stored) << c.v.toText();
  }
}

// Every way of giving a decimal field a value that does not fit says so:
// set and assign return false and keep the field, an assignment leaves the
// overflow value (never the value before), and a copy copies it.
TEST(DecimalField, AValueThatDoesNotFitIsNeverTakenForTheOldOne) {
  enum How { Set, Assign, Operator, CopyOf };
  struct Case {
    How how;
    Decimal given;
    bool ok;
    const char* held;
  };
  // The product 5000 * 2350 is 11750000, an ordinary value too big for the field, so set and
  // assign leave 1.00. An overflow value handed to assign is also refused, but the field then
  // holds the overflow, shown as "####".
  const Case cases[] = {
      {Set, D("999.99"), true, "999.99"},
      {Set, D("5000") * D("2350"), false, "1.00"},
      {Assign, D("5000") * D("2350"), false, "1.00"},
      {Assign, Decimal::overflow(), false, "####"},
      {Operator, D("12.345"), true, "12.35"},
      {Operator, D("5000") * D("2350"), false, "####"},
      {Operator, D("999.995"), false, "####"},
      {Operator, Decimal::overflow(), false, "####"},
      {CopyOf, D("5000") * D("2350"), false, "####"},
  };
  for (const Case& c : cases) {
    Sample r;
    r.Corto = Decimal(1);
    bool ok = true;
    switch (c.how) {
      case Set:
        ok = r.Corto.set(c.given);
        break;
      case Assign:
        ok = r.Corto.assign(Value(c.given));
        break;
      case Operator:
        r.Corto = c.given;
        break;
      case CopyOf: {
        Sample from;
        from.Corto = c.given;
        r.copyFrom(from);
        break;
      }
    }
    const std::string label = std::to_string(c.how) + ": " + c.given.toString();
    // Plain assignment and copying return no verdict, so for them only the held value is checked.
    if (c.how == Set || c.how == Assign) {
      EXPECT_EQ(ok, c.ok) << label;
    }
    EXPECT_EQ(r.Corto.isOverflow(), std::string(c.held) == "####") << label;
    EXPECT_EQ(r.Corto.get().toString(2), c.held) << label;
    r.Corto = Decimal(2);
    EXPECT_EQ(r.Corto.get().toString(), "2.00") << label;  // a value that fits clears it
  }
}

TEST(IntegerFields, AssignRefusesWhatDoesNotFit) {
  struct Case {
    const char* field;
    Value v;
    bool ok;
    long long stored;
  };
  // Fractions are cut toward zero: 2.7 gives 2 and -2.7 gives -2. The value -9300000000000000000
  // has only 19 digits but lies below the 64-bit minimum of -9223372036854775808, so counting
  // digits would not catch it.
  const Case cases[] = {
      {"Activo", Value(255), true, 255},
      {"Activo", Value(256), false, 9},
      {"Activo", Value(-1), false, 9},
      {"Saldo", Value(-32768), true, -32768},
      {"Saldo", Value(1e300), false, 9},
      {"Saldo", Value(std::numeric_limits<double>::quiet_NaN()), false, 9},
      {"Codigo", Value(2.7), true, 2},
      {"Codigo", Value(D("-2.7")), true, -2},
      {"Codigo", Value("77997"), true, 77997},
      {"Codigo", Value(D("99999999999999999999")), false, 9},
      {"Codigo", Value(D("-9300000000000000000")), false, 9},
      {"Codigo", Value(Decimal::overflow()), false, 9},
      {"Contador", Value(4294967295LL), true, 4294967295LL},
      {"Contador", Value(-1), false, 9},
  };
  for (const auto& c : cases) {
    Sample r;
    // An unknown name yields a null pointer, so the names in the table must match Sample's fields.
    Field& f = *r.field(c.field);
    f.assign(Value(9));
    EXPECT_EQ(f.assign(c.v), c.ok) << c.field << " = " << c.v.toText();
    EXPECT_EQ(f.value().toInt(), c.stored) << c.field << " = " << c.v.toText();
  }
}

TEST(RealFields, SingleKeepsFloatPrecision) {
  Sample r;
  r.Simple = 0.1;
  // As a float, 0.1 is not the same number as the double 0.1, so the expected value goes through
  // float too. The 0.125 used below is exact in binary and compares directly.
  EXPECT_EQ(r.Simple.get(), static_cast<double>(0.1f));
  EXPECT_TRUE(r.Factor.assign(Value(D("0.125"))));
  EXPECT_EQ(r.Factor.get(), 0.125);
  EXPECT_FALSE(r.Factor.assign(Value(Decimal::overflow())));
  EXPECT_EQ(r.Factor.get(), 0.125);
}

struct TextCase {
  FieldType type;
  int size;
  const char* in;
  const char* stored;
};

TEST(TextFields, CutToCapacityInWholeCharacters) {
  // CString and PString give up one place of their size, so 5 holds four characters. Sizes count
  // characters, not bytes: four euro signs fit although they take twelve bytes in UTF-8.
  const TextCase cases[] = {
      {FieldType::String, 10, "Muñoz", "Muñoz"},
      {FieldType::String, 3, "Muñoz", "Muñ"},
      {FieldType::String, 10, "ab   ", "ab"},
      {FieldType::String, 5, "ab   cd", "ab"},  // cut, then clipped
      {FieldType::String, 0, "abc", ""},
      {FieldType::CString, 5, "abcdef", "abcd"},
      {FieldType::CString, 5, "ñandú", "ñand"},
      {FieldType::CString, 1, "a", ""},
      {FieldType::PString, 5, "€€€€€", "€€€€"},
      // A memo counts characters, as the other texts do.
      {FieldType::Memo, 6, "ñññññ", "ñññññ"},
      {FieldType::Memo, 3, "ñññññ", "ñññ"},
      {FieldType::Memo, 2, "a€€", "a€"},
      {FieldType::Memo, 1, "€€", "€"},
      {FieldType::Memo, 4, "a\nbcd", "a\nbc"},
  };
  for (const auto& c : cases) {
    Record rec("X");
    TextField f(&rec, "T", c.type, c.size);
    f.set(c.in);
    EXPECT_EQ(f.get(), c.stored) << fieldTypeName(c.type) << "(" << c.size << ") " << c.in;
    // Cutting text is not a refusal: assign returns true even when characters were dropped, unlike
    // the numeric fields.
    EXPECT_TRUE(f.assign(Value(c.in)));
    EXPECT_EQ(f.get(), c.stored);
  }
}

// A memo of 1,000 characters holds 1,000 of them, two bytes each or one.
TEST(TextFields, AMemoHoldsItsCharactersWhateverTheirBytes) {
  Record rec("X");
  MemoField notas(&rec, "Notas", 1000);
  std::string enies;
  for (int i = 0; i < 1001; ++i) enies += "Ñ";
  notas.set(enies);
  EXPECT_EQ(notas.get().size(), 2000u);
  EXPECT_EQ(notas.get(), enies.substr(0, 2000));
  notas.set(std::string(1001, 'a'));
  EXPECT_EQ(notas.get(), std::string(1000, 'a'));
}

TEST(TextFields, NumbersAssignAsText) {
  Sample r;
  r.Nombre.assign(Value(D("12.50")));
  EXPECT_EQ(r.Nombre.get(), "12.50");
  r.Clave.assign(Value(D("123456.7")));
  EXPECT_EQ(r.Clave.get(), "1234");
}

TEST(Records, FieldsAndKeysByName) {
  Sample r;
  EXPECT_EQ(r.fields().size(), 15u);
  EXPECT_EQ(r.field("TST:Nombre"), &r.Nombre);
  EXPECT_EQ(r.field("tst:NOMBRE"), &r.Nombre);
  EXPECT_EQ(r.field("importe"), &r.Importe);
  EXPECT_EQ(r.field("OTR:Nombre"), nullptr);
  EXPECT_EQ(r.field("TST:"), nullptr);
  EXPECT_EQ(r.field(""), nullptr);
  EXPECT_EQ(r.field("Nombres"), nullptr);
  EXPECT_EQ(r.Importe.qualifiedName(), "TST:Importe");
  EXPECT_EQ(r.Importe.index(), 1);
  EXPECT_EQ(r.key("KeyCodigo"), &r.KeyCodigo);
  EXPECT_EQ(r.key("TST:keycodigo"), &r.KeyCodigo);
  EXPECT_EQ(r.key("KeyNombre"), &r.KeyNombre);
  EXPECT_EQ(r.key("OTR:KeyCodigo"), nullptr);
  EXPECT_EQ(r.KeyCodigo.registeredName(), "TST:KeyCodigo");
  EXPECT_EQ(r.KeyNombre.registeredName(), "tst:KeyNombre");
  EXPECT_TRUE(r.KeyCodigo.unique());
  EXPECT_FALSE(r.KeyNombre.unique());
}

TEST(Records, CopyEqualsSnapshotRestore) {
  Sample a, b;
  a.fill();
  EXPECT_FALSE(a.equals(b));
  b.copyFrom(a);
  EXPECT_TRUE(a.equals(b));
  EXPECT_EQ(b.Foto.get(), std::string("\x89PNG\0\x01", 6));
  EXPECT_EQ(b.Contador.get(), 4000000000u);
  EXPECT_EQ(b.Simple.get(), 1.5);

  auto snap = a.snapshot();
  // Every field change is seen by equals, and restore undoes it.
  for (Field* f : a.fields()) {
    Sample c;
    c.copyFrom(a);
    // The index is a position in fields(), so it picks the matching field in another record of the
    // same layout.
    Field* cf = c.fields()[static_cast<std::size_t>(f->index())];
    cf->clear();
    EXPECT_FALSE(c.equals(a)) << f->name();
    c.restore(snap);
    EXPECT_TRUE(c.equals(a)) << f->name();
  }

  a.clear();
  for (Field* f : a.fields()) EXPECT_TRUE(f->isBlank()) << f->name();
  a.restore(snap);
  EXPECT_TRUE(a.equals(b));
  // Copying a record onto itself must leave its values intact.
  a.copyFrom(a);
  EXPECT_TRUE(a.equals(b));
}

TEST(Records, EqualsComparesDecimalValuesNotTheirPlaces) {
  Sample a, b;
  a.Importe = D("1.5");
  b.Importe = D("1.50");
  EXPECT_TRUE(a.equals(b));
  b.Importe = D("1.51");
  EXPECT_FALSE(a.equals(b));
}

}  // namespace
}  // namespace rt
