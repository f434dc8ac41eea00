#include "formats/batch.h"

#include <QBuffer>
#include <QDataStream>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <system_error>
#include <thread>
#include <vector>

#include "formats/calc_json.h"
#include "formats/csv_text.h"
#include "runs/field_table.h"
#include "formats/roughness_list.h"
#include "platform/interrupt.h"
#include "platform/vector_state.h"

namespace {

const QString kSubtextRight = QStringLiteral(".Subtext_Right");

// One request of the batch and, once run, its answer.
struct Item {
  int line = 0;         // line of the input where the request starts
  QByteArray json;      // JSON Lines: the request
  QStringList fields;   // CSV: the record's fields
  QString readError;    // the record itself could not be read
  // The answer.
  bool usable = false;
  bool runErrors = false;
  QByteArray answerLine;  // JSON Lines output
  QList<QPair<QString, QString>> input;  // JSON Lines input, CSV output: the request flattened
  QString errors, tips;                  // CSV output
  QList<QPair<QString, QString>> store;  // CSV output: key, text
};

QString numberText(double v) {
  return std::isfinite(v) ? QString::number(v, 'g', QLocale::FloatingPointShortest) : QString();
}

QString valueText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (v.isDouble()) return numberText(v.toDouble());
  if (v.isObject()) return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
  if (v.isArray()) return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
  return QString();  // null
}

// The request's keys and values as CSV columns: "section", "explicit", the
// settings by name, the controls by name and a surveyed section's "points"
// as the JSON array text a CSV request gives them in.
QList<QPair<QString, QString>> flatten(const QJsonObject& root) {
  QList<QPair<QString, QString>> columns;
  for (const char* key : {"section", "explicit"})
    if (root.contains(QLatin1String(key))) columns.append({QLatin1String(key), valueText(root.value(QLatin1String(key)))});
  for (const char* group : {"settings", "panel"}) {
    const QJsonObject o = root.value(QLatin1String(group)).toObject();
    for (auto it = o.begin(); it != o.end(); ++it) columns.append({it.key(), valueText(it.value())});
  }
  if (root.contains(QLatin1String("points"))) columns.append({QStringLiteral("points"), valueText(root.value("points"))});
  return columns;
}

bool isSetting(const QString& name) {
  static const QStringList settings = {QStringLiteral("CompKeta"), QStringLiteral("MarumeD"),
                                       QStringLiteral("MarumeQ"),  QStringLiteral("MarumeH"),
                                       QStringLiteral("MarumeI"),  QStringLiteral("MarumeFb"),
                                       QStringLiteral("g")};
  return settings.contains(name);
}

bool readBool(const QString& text, bool& value) {
  const QString t = text.trimmed().toLower();
  if (t == u"true" || t == u"1") value = true;
  else if (t == u"false" || t == u"0") value = false;
  else return false;
  return true;
}

// A CSV record as the JSON request it stands for. Cells are texts; each is
// typed by what its column names, so that the request's own checks (ranges,
// unknown controls) apply unchanged.
bool csvRequest(const QStringList& header, const QStringList& fields, QJsonObject& root, QString& error) {
  QJsonObject settings, panel;
  for (qsizetype i = 0; i < header.size() && i < fields.size(); ++i) {
    const QString& name = header[i];
    const QString& cell = fields[i];
    if (cell.isEmpty() || name == u"title") continue;
    if (name == u"section") {
      root["section"] = cell.trimmed();
    } else if (name == u"points") {
      // The same JSON array as a request's "points"; the request's own
      // reading checks its rows.
      QJsonParseError parsed;
      const QJsonDocument doc = QJsonDocument::fromJson(cell.toUtf8(), &parsed);
      if (parsed.error != QJsonParseError::NoError) {
        error = QStringLiteral("\"points\" is not JSON: %1 at character %2")
                    .arg(parsed.errorString())
                    .arg(parsed.offset + 1);
        return false;
      }
      root["points"] = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    } else if (name == u"explicit") {
      bool value = false;
      if (!readBool(cell, value)) {
        error = QStringLiteral("\"explicit\" must be true or false");
        return false;
      }
      root["explicit"] = value;
    } else if (isSetting(name)) {
      bool ok = false;
      const double v = cell.trimmed().toDouble(&ok);
      if (!ok) {
        error = QStringLiteral("setting \"%1\" must be a number").arg(name);
        return false;
      }
      settings[name] = v;
    } else if (FindOptionGroup(name) || FindList(name)) {
      bool ok = false;
      const int index = cell.trimmed().toInt(&ok);
      if (!ok) {
        error = QStringLiteral("control \"%1\" takes an index").arg(name);
        return false;
      }
      panel[name] = index;
    } else if (FindCheck(name)) {
      bool value = false;
      if (!readBool(cell, value)) {
        error = QStringLiteral("control \"%1\" takes true or false").arg(name);
        return false;
      }
      panel[name] = value;
    } else {
      // Input boxes, slope units and names the request does not know (it
      // reports those).
      panel[name] = cell;
    }
  }
  if (!settings.isEmpty()) root["settings"] = settings;
  root["panel"] = panel;
  return true;
}

// The single run's answer as CalcAnswerJson gives it compact, byte for byte,
// written straight into bytes: building the JSON objects first took a third
// of a request's time. Qt's writer orders an object's keys, escapes
// quotes, backslashes and control characters (\u00xx in lower case, as a
// lone surrogate), writes a whole number of at most 2^53 as an integer and
// any other finite number in its shortest form, and infinity as null.
void appendJsonString(QByteArray& out, QStringView text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  // Most texts need no escape: one conversion then.
  if (std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == u'"' || c == u'\\' || c.isSurrogate();
      })) {
    out += text.toUtf8();
    out += '"';
    return;
  }
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (u >= 0x80) {
      const bool pair = QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
      if (QChar::isSurrogate(u) && !pair) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xf];
      } else {
        out += text.sliced(i, pair ? 2 : 1).toUtf8();
        if (pair) ++i;
      }
      continue;
    }
    if (u >= 0x20 && u != u'"' && u != u'\\') {
      out += char(u);
      continue;
    }
    out += '\\';
    switch (u) {
      case u'"': out += '"'; break;
      case u'\\': out += '\\'; break;
      case u'\b': out += 'b'; break;
      case u'\f': out += 'f'; break;
      case u'\n': out += 'n'; break;
      case u'\r': out += 'r'; break;
      case u'\t': out += 't'; break;
      default: out += "u00"; out += kHex[u >> 4]; out += kHex[u & 0xf]; break;
    }
  }
  out += '"';
}

void appendJsonNumber(QByteArray& out, double v) {
  if (!std::isfinite(v)) out += "null";
  else if (std::abs(v) <= 9007199254740992.0 && v == std::trunc(v)) out += QByteArray::number(static_cast<qint64>(v));
  else out += QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
}

void appendJsonStrings(QByteArray& out, const QStringList& texts) {
  out += '[';
  for (qsizetype i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, texts[i]);
  }
  out += ']';
}

// Written over `out`, whose memory is kept from one answer to the next.
void answerJson(const RunOutcome& outcome, QByteArray& out) {
  out.resize(0);
  out.reserve(2048);
  out += "{\"errors\":";
  appendJsonStrings(out, outcome.messages.errors);
  out += ",\"info\":";
  appendJsonStrings(out, outcome.messages.info);
  out += outcome.inputsComplete ? ",\"inputsComplete\":true,\"lines\":[" : ",\"inputsComplete\":false,\"lines\":[";
  for (qsizetype i = 0; i < outcome.lines.size(); ++i) {
    const ResultLine& line = outcome.lines[i];
    out += i > 0 ? ",{\"label\":" : "{\"label\":";
    appendJsonString(out, line.label);
    out += ",\"regime\":";
    appendJsonString(out, line.regime);
    out += ",\"value\":";
    appendJsonString(out, line.value);
    out += '}';
  }
  out += ']';
  if (outcome.result) {
    out += ",\"store\":{";
    const ResultStore keyed = ResultStoreOf(*outcome.result);
    bool first = true;
    for (auto it = keyed.Values().begin(); it != keyed.Values().end(); ++it) {
      if (!first) out += ',';
      first = false;
      appendJsonString(out, it.key());
      out += ':';
      if (const double* v = std::get_if<double>(&it.value())) appendJsonNumber(out, *v);
      else appendJsonString(out, std::get<QString>(it.value()));
    }
    out += '}';
  }
  out += ",\"tips\":";
  appendJsonStrings(out, outcome.messages.tips);
  // A control written twice keeps its last text.
  QMap<QString, QString> writes;
  for (const auto& [control, text] : outcome.writes) writes.insert(control, text);
  out += ",\"writes\":{";
  for (auto it = writes.cbegin(); it != writes.cend(); ++it) {
    if (it != writes.cbegin()) out += ',';
    appendJsonString(out, it.key());
    out += ':';
    appendJsonString(out, it.value());
  }
  out += "}}";
}

void runItem(Item& item, const QStringList& header, const BatchOptions& options) {
  CalcRequest request;
  QString error = item.readError;
  QJsonObject root;
  if (error.isEmpty()) {
    if (options.input == BatchFormat::Csv) {
      if (csvRequest(header, item.fields, root, error)) ParseCalcRequestObject(root, request, error);
    } else if (ParseCalcRequest(item.json, request, error) && options.output == BatchFormat::Csv) {
      root = QJsonDocument::fromJson(item.json).object();
    }
  }
  if (options.input == BatchFormat::JsonLines && options.output == BatchFormat::Csv) item.input = flatten(root);
  if (!error.isEmpty()) {
    item.errors = error;
    item.answerLine = QJsonDocument(QJsonObject{{"error", error}, {"line", item.line}}).toJson(QJsonDocument::Compact);
    return;
  }
  item.usable = true;
  // Reading the request may have left the vector registers in a state
  // that slows every floating-point instruction of the run.
  ClearUpperVectorState();
  const RunCalcResult result = RunCalcRequest(request);
  const RunOutcome& outcome = result.outcome;
  item.runErrors = outcome.HasErrors();
  if (options.output == BatchFormat::JsonLines) {
    answerJson(outcome, item.answerLine);
    return;
  }
  item.errors = outcome.messages.errors.join(u'\n');
  item.tips = outcome.messages.tips.join(u'\n');
  if (outcome.result) {
    const ResultStore keyed = ResultStoreOf(*outcome.result);
    for (auto it = keyed.Values().begin(); it != keyed.Values().end(); ++it) {
      const double* v = std::get_if<double>(&it.value());
      item.store.append({it.key(), v ? numberText(*v) : std::get<QString>(it.value())});
    }
  }
}

// A request, a line's or a document's, as an item; line is where it starts.
Item documentItem(QByteArray json, int line) {
  Item item;
  item.line = line;
  if (json.size() > kMaxRequestBytes)
    item.readError = QStringLiteral("the request is longer than 1 MiB");
  else
    item.json = std::move(json);
  return item;
}

// JSON Lines: one request per non-blank line; firstLine is the number of
// the text's first line in the input.
void appendJsonLines(const QByteArray& input, int firstLine, std::deque<Item>& items) {
  int line = firstLine - 1;
  qsizetype start = 0;
  while (start < input.size()) {
    qsizetype end = input.indexOf('\n', start);
    if (end < 0) end = input.size();
    ++line;
    QByteArray text = input.mid(start, end - start);
    start = end + 1;
    if (text.trimmed().isEmpty()) continue;
    items.push_back(documentItem(std::move(text), line));
  }
}

// A whole JSON value of the input, found by its brackets.
struct JsonValueSpan {
  qsizetype begin = 0, end = 0;
  int line = 0;              // where it starts
  bool oneLine = true;
  QList<int> elementLines;   // an array: the line where each object in it starts
};

// Finds the top-level objects and arrays of a text by their brackets
// (strings and escapes respected), fed a piece at a time. Fails when
// anything else stands between them: then the input is not a sequence of
// whole JSON documents.
class JsonValueScanner {
 public:
  explicit JsonValueScanner(int firstLine = 1) : line_(firstLine) {}

  // text continues what was fed before; positions in spans count from the
  // start of this piece.
  void Feed(const QByteArray& text, bool inputStart) {
    qsizetype i = inputStart && text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (; i < text.size() && !failed_; ++i) {
      const char c = text[i];
      if (c == '\n') {
        ++line_;
        if (depth_ > 0) span_.oneLine = false;
      }
      if (inString_) {
        if (escaped_) escaped_ = false;
        else if (c == '\\') escaped_ = true;
        else if (c == '"') inString_ = false;
        continue;
      }
      if (depth_ == 0) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c != '{' && c != '[') {
          failed_ = true;
          return;
        }
        span_ = JsonValueSpan{i, i, line_, true, {}};
        first_ = c;
      }
      switch (c) {
        case '"': inString_ = true; break;
        case '{':
        case '[':
          if (depth_ == 1 && c == '{' && first_ == '[') span_.elementLines << line_;
          ++depth_;
          break;
        case '}':
        case ']':
          if (--depth_ == 0) {
            span_.end = i + 1;
            spans_ << span_;
          }
          break;
        default: break;
      }
    }
  }
  bool Failed() const { return failed_; }
  // Every value fed is closed.
  bool Closed() const { return depth_ == 0 && !inString_; }
  QList<JsonValueSpan>& Spans() { return spans_; }

 private:
  int line_;
  int depth_ = 0;
  bool inString_ = false, escaped_ = false, failed_ = false;
  char first_ = 0;
  JsonValueSpan span_;
  QList<JsonValueSpan> spans_;
};

// JSON input: JSON Lines, or whole documents that run over several lines
// (saved calculation files, one or several one after another) and arrays of
// requests. One request a line stays JSON Lines, so that a broken line is
// reported on its own and the lines after it still run.
void appendJson(const QByteArray& input, int firstLine, bool inputStart, std::deque<Item>& items) {
  JsonValueScanner scanner(firstLine);
  scanner.Feed(input, inputStart);
  const QList<JsonValueSpan>& spans = scanner.Spans();
  if (scanner.Failed() || !scanner.Closed() ||
      std::all_of(spans.cbegin(), spans.cend(),
                  [&input](const JsonValueSpan& s) { return s.oneLine && input[s.begin] == '{'; })) {
    appendJsonLines(input, firstLine, items);
    return;
  }
  for (const JsonValueSpan& span : spans) {
    QByteArray json = input.mid(span.begin, span.end - span.begin);
    if (json.startsWith('{') || json.size() > kMaxRequestBytes) {
      items.push_back(documentItem(std::move(json), span.line));
      continue;
    }
    QJsonParseError parseError;
    const QJsonArray array = QJsonDocument::fromJson(json, &parseError).array();
    if (parseError.error != QJsonParseError::NoError) {
      // Read as the request it is meant to hold, for the parser's reason.
      items.push_back(documentItem(std::move(json), span.line));
      continue;
    }
    // Lines are known for objects; anything else in the array shifts them.
    const bool linesKnown = span.elementLines.size() == array.size();
    for (qsizetype k = 0; k < array.size(); ++k) {
      Item item = documentItem(QJsonDocument(array[k].toObject()).toJson(QJsonDocument::Compact),
                               linesKnown ? span.elementLines[k] : span.line);
      if (!array[k].isObject()) item.readError = QStringLiteral("the request must be a JSON object");
      items.push_back(std::move(item));
    }
  }
}

// Whether a CSV text ends inside a quoted field, by the rules of
// ReadCsvRecords (a quote opens a field only as its first character after
// blanks; a doubled quote inside stays in it), fed a piece at a time, so
// that a record over many lines is read once and not again with each line.
class CsvQuotes {
 public:
  void Feed(QStringView text) {
    for (const QChar c : text) {
      const bool ends = c == u',' || c == u'\n';
      switch (state_) {
        case State::FieldStart:
          if (c == u'"') state_ = State::Quoted;
          else if (c != u' ' && c != u'\t' && !ends) state_ = State::Unquoted;
          break;
        case State::Unquoted:
          if (ends) state_ = State::FieldStart;
          break;
        case State::Quoted:
          if (c == u'"') state_ = State::QuoteInQuoted;
          break;
        case State::QuoteInQuoted:
          state_ = c == u'"' ? State::Quoted : ends ? State::FieldStart : State::Unquoted;
          break;
      }
    }
  }
  bool InQuote() const { return state_ == State::Quoted; }

 private:
  enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted } state_ = State::FieldStart;
};

// The input a request at a time. JSON lines that each hold one whole object
// are requests as they come. From the first line that holds anything else
// (a document over several lines, an array, two objects) the rest is held
// until the input's end, as whether it is read as documents or as lines
// depends on all of it; lines before that answer the same either way. CSV
// records go as they come; the bytes are decoded as the first line that is
// not plain ASCII shows them to be.
class RequestReader {
 public:
  RequestReader(const BatchLines& read, BatchFormat format) : read_(read), format_(format) {}

  // False at the input's end, or when the whole input is unusable (error).
  bool Next(Item& item) {
    while (ready_.empty()) {
      if (end_ || !error.isEmpty()) return false;
      if (format_ == BatchFormat::Csv) readCsv();
      else readJson();
    }
    item = std::move(ready_.front());
    ready_.pop_front();
    return true;
  }
  const QStringList& Header() const { return header_; }
  QString error;

 private:
  bool readLine(QByteArray& line) {
    if (end_ || !read_(line)) {
      end_ = true;
      return false;
    }
    return true;
  }

  void readJson() {
    QByteArray line;
    if (!readLine(line)) {
      if (mode_ == Json::Held) appendJson(held_, heldLine_, heldLine_ == 1, ready_);
      held_.clear();
      return;
    }
    const int number = ++lines_;
    if (mode_ == Json::Lines) {
      if (line.endsWith('\n')) line.chop(1);
      if (!line.trimmed().isEmpty()) ready_.push_back(documentItem(std::move(line), number));
      return;
    }
    if (mode_ == Json::Held) {
      held_ += line;
      scanner_.Feed(line, false);
      scanner_.Spans().clear();
      if (scanner_.Closed()) closedAt_ = held_.size();
      // Not a sequence of documents, or one left open for longer than a
      // request may be (a line cut short: every line after it would be
      // held): every line is a request.
      if (scanner_.Failed() || held_.size() - closedAt_ > kMaxRequestBytes) {
        appendJsonLines(held_, heldLine_, ready_);
        held_.clear();
        mode_ = Json::Lines;
      }
      return;
    }
    scanner_.Feed(line, number == 1);
    const QList<JsonValueSpan>& spans = scanner_.Spans();
    const bool oneObject = scanner_.Closed() && spans.size() == 1 &&
                           line[spans[0].begin] == '{';
    if (scanner_.Failed() || oneObject || (spans.isEmpty() && scanner_.Closed())) {
      if (scanner_.Failed()) mode_ = Json::Lines;
      scanner_.Spans().clear();
      if (line.endsWith('\n')) line.chop(1);
      if (!line.trimmed().isEmpty()) ready_.push_back(documentItem(std::move(line), number));
      return;
    }
    scanner_.Spans().clear();
    mode_ = Json::Held;
    held_ = std::move(line);
    heldLine_ = number;
    closedAt_ = scanner_.Closed() ? held_.size() : 0;
  }

  QString decode(QByteArray line) {
    if (lines_ == 0 && line.startsWith("\xEF\xBB\xBF")) {
      line.remove(0, 3);
      encoding_ = Encoding::Utf8;
    }
    if (encoding_ == Encoding::Unknown &&
        std::any_of(line.cbegin(), line.cend(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
      const QString text = DecodeNfileBytes(line);
      encoding_ = text == QString::fromUtf8(line) ? Encoding::Utf8 : Encoding::Cp932;
      return text;
    }
    return encoding_ == Encoding::Cp932 ? DecodeNfileBytes(line) : QString::fromUtf8(line);
  }

  void readCsv() {
    QByteArray bytes;
    const bool more = readLine(bytes);
    if (more && lines_ == 0 && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))) {
      // UTF-16: its line feeds are two bytes; such a file is read whole.
      QByteArray rest;
      while (readLine(rest)) bytes += rest;
      text_ = DecodeNfileBytes(bytes);
      if (text_.startsWith(QChar(0xFEFF))) text_.remove(0, 1);
      normalise(text_);
      if (text_.endsWith(u'\n')) text_.chop(1);
      textLine_ = 1;
      lines_ = int(text_.count(u'\n')) + 1;
      takeCsvRecords();
      if (!haveHeader_ && error.isEmpty()) error = QStringLiteral("the CSV input has no header row");
      return;
    }
    if (more) {
      QString text = decode(std::move(bytes));
      if (lines_ == 0 && text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
      normalise(text);
      if (text.endsWith(u'\n')) text.chop(1);
      if (textLine_ == 0) {
        textLine_ = lines_ + 1;
      } else {
        text_ += u'\n';
        quotes_.Feed(u"\n");
      }
      text_ += text;
      quotes_.Feed(text);
      lines_ += int(text.count(u'\n')) + 1;
    }
    // A record in a quote at its line's end goes on, unless it is already
    // longer than a request may be.
    if (textLine_ > 0 && (end_ || !quotes_.InQuote() || text_.size() > kMaxRequestBytes)) takeCsvRecords();
    if (end_ && !haveHeader_ && error.isEmpty()) error = QStringLiteral("the CSV input has no header row");
  }

  static void normalise(QString& text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
  }

  // The records of the text read so far.
  void takeCsvRecords() {
    for (CsvRecord& record : ReadCsvRecords(text_, kMaxRequestBytes)) {
      record.line += textLine_ - 1;
      if (record.openQuoteLine > 0) record.openQuoteLine += textLine_ - 1;
      takeCsvRecord(record);
      if (!error.isEmpty()) return;
    }
    text_.clear();
    textLine_ = 0;
    quotes_ = CsvQuotes();
  }

  void takeCsvRecord(CsvRecord& record) {
    if (record.blank) return;
    if (!haveHeader_) {
      if (record.openQuoteLine > 0) {
        error = QStringLiteral("the CSV header has a quote opened on line %1 that is never closed")
                    .arg(record.openQuoteLine);
        return;
      }
      for (const QString& name : record.fields) header_ << name.trimmed();
      if (!header_.contains(QStringLiteral("section"))) {
        error = QStringLiteral("the CSV header has no \"section\" column");
        return;
      }
      haveHeader_ = true;
      return;
    }
    Item item;
    item.line = record.line;
    item.fields = std::move(record.fields);
    if (record.length > kMaxRequestBytes)
      item.readError = QStringLiteral("the request is longer than 1 MiB");
    else if (record.openQuoteLine > 0)
      item.readError = QStringLiteral("a quote opened on line %1 is never closed").arg(record.openQuoteLine);
    else if (item.fields.size() > header_.size())
      item.readError = QStringLiteral("the row has %1 fields, the header %2").arg(item.fields.size()).arg(header_.size());
    ready_.push_back(std::move(item));
  }

  const BatchLines& read_;
  const BatchFormat format_;
  std::deque<Item> ready_;
  int lines_ = 0;  // lines read so far
  bool end_ = false;
  // JSON
  enum class Json { Maybe, Held, Lines } mode_ = Json::Maybe;
  JsonValueScanner scanner_;
  QByteArray held_;
  int heldLine_ = 0;
  qsizetype closedAt_ = 0;  // held_ up to here holds only whole values
  // CSV
  enum class Encoding { Unknown, Utf8, Cp932 } encoding_ = Encoding::Unknown;
  QString text_;      // lines not yet made records
  CsvQuotes quotes_;  // whether text_ ends in a quote
  int textLine_ = 0;  // the line text_ starts on; 0 when empty
  QStringList header_;
  bool haveHeader_ = false;
};

// Keys in the order they first appear.
void addKeys(QStringList& keys, const QList<QPair<QString, QString>>& pairs) {
  for (const auto& [key, value] : pairs)
    if (!keys.contains(key)) keys << key;
}

QString valueOf(const QList<QPair<QString, QString>>& pairs, const QString& key) {
  for (const auto& [k, v] : pairs)
    if (k == key) return v;
  return QString();
}

// The answers in input order onto the output. JSON Lines go out as they
// come; CSV rows wait in a scratch file for the header, which names every
// key of every answer.
class AnswerWriter {
 public:
  AnswerWriter(const BatchWrite& write, const BatchOptions& options, const QStringList& header)
      : write_(write), options_(options), inputKeys_(header) {
    if (options.output != BatchFormat::Csv) return;
    if (spoolFile_.open()) {
      spool_.setDevice(&spoolFile_);
    } else {
      spoolMemory_.open(QIODevice::ReadWrite);
      spool_.setDevice(&spoolMemory_);
    }
  }

  void Add(const Item& item, BatchResult& result) {
    ++result.requests;
    if (!item.usable) ++result.unusable;
    else if (item.runErrors) ++result.runErrors;
    if (options_.output == BatchFormat::JsonLines) {
      pending_ += item.answerLine;
      pending_ += '\n';
      return;
    }
    if (options_.input == BatchFormat::JsonLines) addKeys(inputKeys_, item.input);
    addKeys(storeKeys_, item.store);
    spool_ << (options_.input == BatchFormat::Csv ? item.fields : QStringList()) << item.input
           << bool(item.usable && !item.runErrors) << item.errors << item.tips << item.store;
    ++rows_;
  }

  // What Add gathered, onto the output.
  bool Flush() {
    if (pending_.isEmpty()) return true;
    const bool ok = write_(pending_);
    pending_.resize(0);  // its memory kept for the next answers
    return ok;
  }

  // CSV: the header, then every row.
  bool Finish() {
    if (options_.output != BatchFormat::Csv) return Flush();
    QByteArray out(kCsvByteOrderMark);
    AppendCsvRow(out, inputKeys_ + QStringList{"ok", "errors", "tips"} + storeKeys_);
    spool_.device()->seek(0);
    for (qsizetype r = 0; r < rows_; ++r) {
      QStringList fields;
      QList<QPair<QString, QString>> input, store;
      bool ok = false;
      QString errors, tips;
      spool_ >> fields >> input >> ok >> errors >> tips >> store;
      QStringList row;
      for (qsizetype i = 0; i < inputKeys_.size(); ++i)
        row << (options_.input == BatchFormat::Csv ? fields.value(i) : valueOf(input, inputKeys_[i]));
      row << (ok ? QStringLiteral("1") : QStringLiteral("0")) << errors << tips;
      for (const QString& key : storeKeys_) row << valueOf(store, key);
      AppendCsvRow(out, row);
      if (out.size() >= (1 << 16)) {
        if (!write_(out)) return false;
        out.clear();
      }
    }
    return write_(out);
  }

 private:
  const BatchWrite& write_;
  const BatchOptions& options_;
  QByteArray pending_;
  QStringList inputKeys_, storeKeys_;
  QTemporaryFile spoolFile_;
  QBuffer spoolMemory_;
  QDataStream spool_;
  qsizetype rows_ = 0;
};

// What two threads write at once stays on separate cache lines: a line
// written on one core is taken from the other's cache at every write.
constexpr size_t kCacheLine = 64;

// A request of the window and whether its answer is in. Neighbouring slots
// are run on different threads.
struct alignas(kCacheLine) Slot {
  Item item;
  std::atomic<bool> done{false};
};

}  // namespace

BatchFormat BatchFormatOf(const QString& path) {
  return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? BatchFormat::Csv : BatchFormat::JsonLines;
}

qsizetype BatchWindow(int threads) { return std::max(threads, 1) * kBatchWindowPerThread; }

BatchLines FileLines(std::FILE* file) {
  // fgets stops at a line feed without waiting for more. It writes over the
  // buffer from its start and ends with a zero byte; the rest of the buffer
  // is kept filled with a byte fgets cannot leave behind there, so that the
  // first line feed is the one just read and, without one, the last zero
  // byte is its end, even when the line holds zero bytes itself. Only what
  // was read is filled again, so a short line costs little.
  return [file, buffer = std::vector<char>(4096, '\x01')](QByteArray& line) mutable {
    line.clear();
    for (;;) {
      if (!std::fgets(buffer.data(), int(buffer.size()), file)) return !line.isEmpty();
      const auto feed = std::find(buffer.begin(), buffer.end(), '\n');
      qsizetype n = 0;
      if (feed != buffer.end()) {
        n = feed - buffer.begin() + 1;
      } else {
        n = qsizetype(buffer.size()) - 1;
        while (n > 0 && buffer[n] != '\0') --n;
      }
      // Beyond the longest request a line is only read to its end: it is
      // refused whatever its length, and an endless one (/dev/zero) must not
      // fill the memory.
      if (line.size() <= kMaxRequestBytes) line.append(buffer.data(), n);
      std::fill(buffer.begin(), buffer.begin() + std::min(n + 1, qsizetype(buffer.size())), '\x01');
      if (feed != buffer.end()) return true;
    }
  };
}

BatchResult RunBatch(const BatchLines& read, const BatchWrite& write, const BatchOptions& options) {
  BatchResult result;
  RequestReader reader(read, options.input);
  // The first request before any thread: a CSV header that cannot be used
  // ends the batch with nothing written.
  Item next;
  bool have = reader.Next(next);
  if (!reader.error.isEmpty()) {
    result.error = reader.error;
    return result;
  }
  const QStringList& header = reader.Header();
  AnswerWriter writer(write, options, header);
  const auto stopAsked = [&options] { return options.stop && options.stop->load(std::memory_order_relaxed); };

  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const int threads = options.threads > 0 ? options.threads : static_cast<int>(cores);
  const qsizetype capacity = BatchWindow(threads);
  std::vector<Slot> ring(static_cast<size_t>(capacity));

  // This thread reads: it fills the window in input order and, when the
  // window is full, runs requests itself. Every thread claims requests one
  // by one with one atomic step, and the thread that finds the output free
  // after an answer writes every answer then in order. No thread only
  // hands work to others: the switching between threads would cost more
  // than the reading and writing themselves.
  alignas(kCacheLine) std::atomic<qsizetype> published{0};
  alignas(kCacheLine) std::atomic<qsizetype> claimed{0};
  alignas(kCacheLine) std::atomic<qsizetype> written{0};
  std::atomic<bool> writing{false};
  alignas(kCacheLine) std::atomic<bool> finished{false}, failed{false};
  // Threads asleep for want of work, and what wakes them. Waking is a
  // system call: it is made only when one sleeps (both counts sequentially
  // consistent, so that a thread about to sleep sees the request published
  // just before or is woken by it).
  std::atomic<unsigned> wake{0};
  std::atomic<int> sleeping{0};
  const auto notify = [&] {
    if (sleeping.load() == 0) return;
    wake.fetch_add(1);
    wake.notify_all();
  };
  // Whoever takes the output writes the answers that are in order. One that
  // finds it taken leaves its answer to the one writing and looks again
  // once it is free, so an answer done meanwhile is never left behind (the
  // steps are sequentially consistent for that).
  const auto writeReady = [&] {
    const auto nextDone = [&](qsizetype n) {
      return n < published.load() && ring[static_cast<size_t>(n % capacity)].done.load();
    };
    while (nextDone(written.load()) && !writing.exchange(true)) {
      qsizetype n = written.load();
      const qsizetype from = n;
      for (; nextDone(n); ++n) writer.Add(ring[static_cast<size_t>(n % capacity)].item, result);
      if (n > from) {
        if (!failed.load() && (stopAsked() || !writer.Flush())) failed.store(true);
        written.store(n);
        written.notify_all();
      }
      writing.store(false);
    }
  };
  const auto claimOne = [&] {
    qsizetype n = claimed.load(std::memory_order_relaxed);
    while (n < published.load(std::memory_order_acquire)) {
      if (!claimed.compare_exchange_weak(n, n + 1, std::memory_order_relaxed)) continue;
      Slot& slot = ring[static_cast<size_t>(n % capacity)];
      if (!stopAsked()) runItem(slot.item, header, options);
      slot.done.store(true);
      writeReady();
      return true;
    }
    return false;
  };
  const auto work = [&] {
    LeaveInterruptToOtherThreads();
    for (;;) {
      if (claimOne()) continue;
      sleeping.fetch_add(1);
      const unsigned seen = wake.load();
      const bool none = claimed.load() >= published.load();
      const bool ended = finished.load();
      if (none && !ended) wake.wait(seen);
      sleeping.fetch_sub(1);
      if (none && ended) return;
    }
  };

  // A system short of threads (a process limit, no room for another stack)
  // runs the batch on those it gave, this one at least.
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  const qsizetype running = std::ssize(pool) + 1;
  if (running < threads)
    result.warning = QStringLiteral("only %1 of %2 threads could be started; the batch ran on %1")
                         .arg(running).arg(threads);

  auto lastProgress = std::chrono::steady_clock::now();
  const auto reportProgress = [&](bool last) {
    if (!options.progress) return;
    const auto now = std::chrono::steady_clock::now();
    if (!last && now - lastProgress < std::chrono::milliseconds(200)) return;
    lastProgress = now;
    options.progress(written.load(std::memory_order_acquire));
  };

  qsizetype n = 0;
  for (; have && !stopAsked() && !failed.load(); have = reader.Next(next)) {
    // Room in the window: this thread runs requests until there is. Alone,
    // it runs each request as soon as it is read, so that the answer to a
    // slow input's line is not held back for the next line.
    for (;;) {
      const qsizetype out = written.load(std::memory_order_acquire);
      if (n - out < (pool.empty() ? 1 : capacity)) break;
      if (!claimOne()) written.wait(out, std::memory_order_acquire);
    }
    Slot& slot = ring[static_cast<size_t>(n % capacity)];
    // A slot keeps the memory of its answer for the next one: answers are
    // made on any thread, and freeing them here reached into the heaps of
    // the others on every request.
    QByteArray answer = std::move(slot.item.answerLine);
    slot.item = std::move(next);
    slot.item.answerLine = std::move(answer);
    slot.done.store(false, std::memory_order_relaxed);
    published.store(++n);
    result.mostHeld = std::max(result.mostHeld, n - written.load(std::memory_order_relaxed));
    if (pool.empty()) claimOne();
    else notify();
    reportProgress(false);
  }
  finished.store(true);
  notify();
  while (claimOne()) {
  }
  for (std::thread& t : pool) t.join();
  writeReady();
  result.stopped = stopAsked();
  result.writeFailed = failed.load() && !result.stopped;
  if (!failed.load() && !result.stopped && !writer.Finish()) result.writeFailed = true;
  reportProgress(true);
  return result;
}

BatchResult RunBatch(const QByteArray& input, const BatchOptions& options) {
  qsizetype at = 0;
  const BatchLines lines = [&input, &at](QByteArray& line) {
    if (at >= input.size()) return false;
    qsizetype end = input.indexOf('\n', at);
    end = end < 0 ? input.size() : end + 1;
    line = input.mid(at, end - at);
    at = end;
    return true;
  };
  QByteArray output;
  const BatchWrite write = [&output](const QByteArray& bytes) {
    output += bytes;
    return true;
  };
  BatchResult result = RunBatch(lines, write, options);
  result.output = std::move(output);
  return result;
}
