#pragma once
// Scroll steps: how the thumb of a list's scroll bar maps to the values of
// the list's key. A step learns the key's first and last values and turns a
// thumb position (0 to 100) into a key value to locate, and a key value into
// a thumb position.
//
//   cl::LongScrollStep step;            // dates, folios
//   browse.AddSortOrder(&step, &CAR.KeyFolio);
//   cl::StringScrollStep codes;
//   codes.Init(cl::ScrollStep::AllowAlpha | cl::ScrollStep::AllowNumeric);

#include <string>

#include "runtime/value.h"

namespace cl {

class ScrollStep {
 public:
  // Controls of the string step: which characters its letter table holds.
  enum Control : unsigned {
    AllowAlpha = 1,    // letters (with Ñ)
    AllowNumeric = 2,  // digits
    AllowSpace = 4,    // blank
    AllowOther = 8     // a few punctuation characters
  };

  virtual ~ScrollStep() = default;
  virtual void Init(unsigned controls = AllowAlpha | AllowNumeric) { controls_ = controls; }
  unsigned controls() const { return controls_; }

  // The key's values at the first and the last record of the order.
  virtual void SetLimits(const rt::Value& low, const rt::Value& high) = 0;
  // The thumb position (0..100) of a key value; 0 before the low limit, 100
  // past the high one.
  virtual int GetPercentile(const rt::Value& value) const = 0;
  // The key value at a thumb position (clamped to 0..100).
  virtual rt::Value GetValue(int percent) const = 0;

 protected:
  unsigned controls_ = AllowAlpha | AllowNumeric;
};

// Whole numbers and day numbers, mapped linearly.
class LongScrollStep : public ScrollStep {
 public:
  void SetLimits(const rt::Value& low, const rt::Value& high) override;
  int GetPercentile(const rt::Value& value) const override;
  rt::Value GetValue(int percent) const override;

 private:
  long long low_ = 0;
  long long high_ = 0;
};

// Decimal and real values, mapped linearly.
class RealScrollStep : public ScrollStep {
 public:
  void SetLimits(const rt::Value& low, const rt::Value& high) override;
  int GetPercentile(const rt::Value& value) const override;
  rt::Value GetValue(int percent) const override;

 private:
  double low_ = 0;
  double high_ = 0;
};

// Texts: the leading characters, upper-cased, read as digits of a number in
// the base of the letter table; characters outside the table count as its
// first entry.
class StringScrollStep : public ScrollStep {
 public:
  static constexpr int kDepth = 3;  // leading characters that count

  void Init(unsigned controls = AllowAlpha | AllowNumeric) override;
  void SetLimits(const rt::Value& low, const rt::Value& high) override;
  int GetPercentile(const rt::Value& value) const override;
  rt::Value GetValue(int percent) const override;
  // The letter table, in key order (built by Init).
  const std::u32string& letters() const { return letters_; }

 private:
  double weigh(const std::string& text) const;

  std::u32string letters_;
  double low_ = 0;
  double high_ = 0;
};

}  // namespace cl
