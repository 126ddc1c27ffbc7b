#include "runtime/tablefile.h"

#include "runtime/text.h"

namespace rt {

namespace detail {
class SqlFile {};
struct Cursor {};
}  // namespace detail

namespace {
FileStatus g_last;
std::string g_folder;
int g_wait = 2000;
FileStatus notYet() { return FileStatus{FileError::Failed, "sin implementar", {}}; }
}  // namespace

const char* fileErrorName(FileError) { return ""; }
const FileStatus& lastFileStatus() { return g_last; }
void setWorkingFolder(std::string folder) { g_folder = std::move(folder); }
const std::string& workingFolder() { return g_folder; }
std::string tableFilePath(std::string_view fileName) { return std::string(fileName); }
void setLockWait(int ms) { g_wait = ms; }
int lockWait() { return g_wait; }
std::string keyText(std::string_view s) { return toUpper(clipRight(s)); }

TableFile::TableFile(TableDef& def) : def_(def) {}
TableFile::~TableFile() = default;
bool TableFile::open(OpenMode) { return fail(FileError::Failed); }
void TableFile::close() {}
bool TableFile::readOnly() const { return false; }
std::string TableFile::path() const { return tableFilePath(def_.file().fileName); }
bool TableFile::fetch(const Key&) { return fail(FileError::Failed); }
bool TableFile::fetch(Position) { return fail(FileError::Failed); }
void TableFile::setOrder(const Key&) {}
void TableFile::setOrderFrom(const Key&) {}
void TableFile::setOrderFrom(const Key&, const Value&) {}
void TableFile::setOrderAt(const Key&, Position) {}
void TableFile::setRecordOrder() {}
void TableFile::setRecordOrderAt(Position) {}
bool TableFile::next() { return fail(FileError::Failed); }
bool TableFile::previous() { return fail(FileError::Failed); }
void TableFile::setPageSize(int rows) { pageSize_ = rows; }
Position TableFile::add() { return 0; }
bool TableFile::put() { return fail(FileError::Failed); }
bool TableFile::put(Position) { return fail(FileError::Failed); }
bool TableFile::put(Position, const std::vector<Value>&) { return fail(FileError::Failed); }
bool TableFile::remove() { return fail(FileError::Failed); }
bool TableFile::remove(Position) { return fail(FileError::Failed); }
bool TableFile::remove(Position, const std::vector<Value>&) { return fail(FileError::Failed); }
bool TableFile::unchanged(Position, const std::vector<Value>&) { return fail(FileError::Failed); }
bool TableFile::lastValue(const Key&, Decimal&) { return fail(FileError::Failed); }
bool TableFile::isEmpty() { return fail(FileError::Failed); }
long long TableFile::count() { return -1; }
bool TableFile::rebuildKeys() { return fail(FileError::Failed); }
bool TableFile::fail(FileError code, std::string text) {
  status_ = FileStatus{code, std::move(text), {}};
  g_last = status_;
  return false;
}

FileStatus beginTransaction(const std::vector<TableFile*>&) { return notYet(); }
FileStatus commitTransaction() { return notYet(); }
FileStatus rollbackTransaction() { return notYet(); }
bool transactionActive() { return false; }
int transactionDepth() { return 0; }
bool inTransaction(const TableFile&) { return false; }

}  // namespace rt
