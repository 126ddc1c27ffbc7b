#pragma once
// Worksheet writer: a BIFF2 (.xls) file written record by record. Texts are
// stored as Windows-1252 bytes. The file takes its name when it is closed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/files.h"

namespace shell {

class XlsWriter {
 public:
  enum CellType { Integer = 0, Number = 1, Label = 2 };
  enum Align : std::uint8_t { AlignGeneral = 0, AlignLeft = 1, AlignCentre = 2, AlignRight = 3 };
  static constexpr int kDateFormat = 12;
  // Rows the format can address (1-based rows 1..kMaxRows).
  static constexpr int kMaxRows = 16384;

  XlsWriter() = default;
  XlsWriter(const XlsWriter&) = delete;
  XlsWriter& operator=(const XlsWriter&) = delete;
  ~XlsWriter();

  // Each writing operation returns 0 or the errno of the failed file operation.
  int Create(std::string_view fileName);
  int Close();
  void AddPageBreak(int row);
  int SetPrintGridlines(bool on);
  int SetProtect(bool on);
  int SetColumnWidth(int firstColumn, int lastColumn, int widthChars);
  int SetDefaultRowHeight(int points);
  int AddFont(int points, std::uint8_t attributes, std::string_view face);
  int SetFooter(std::string_view text);
  int SetHeader(std::string_view text);
  int WriteDoubleRecord(std::uint16_t type, double value);
  int SetRowHeight(int row, int points);
  // Rows and columns 1-based. A number cell takes a double; a label a UTF-8 text.
  int WriteCell(int type, std::uint8_t fontBits, std::uint8_t alignment, int format, double value,
                int column, int row, std::uint8_t attribute = 0);
  int WriteCell(int type, std::uint8_t fontBits, std::uint8_t alignment, int format,
                std::string_view text, int column, int row, std::uint8_t attribute = 0);

  bool isOpen() const { return file_.isOpen(); }
  const std::string& fileName() const { return name_; }

  // The worksheet serial of a day number (days since 30 December 1899).
  static double dateSerial(std::int32_t dayNumber) { return dayNumber - 36161; }
  // UTF-8 to Windows-1252; characters it lacks become '?'.
  static std::string toCp1252(std::string_view utf8);

 private:
  int WriteFormats();
  int append(const void* data, std::size_t n);
  int record(std::uint16_t type, const std::vector<std::uint8_t>& data);
  int textRecord(std::uint16_t type, std::vector<std::uint8_t> fixed, std::string_view utf8);
  void cellHeader(std::vector<std::uint8_t>& d, int column, int row, std::uint8_t attribute,
                  std::uint8_t fontBits, int format, std::uint8_t alignment);

  rt::ReplacementFile file_;
  std::string name_;
  std::vector<std::uint16_t> breaks_;
  int error_ = 0;
};

}  // namespace shell
