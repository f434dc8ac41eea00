#pragma once
// The results of the last run that reached its end, read by the drawing and
// the report. Numbers are unrounded; texts are already formatted.

#include <QMap>
#include <QString>
#include <QStringList>
#include <variant>

using ResultValue = std::variant<double, QString>;

class ResultStore {
 public:
  void Set(const QString& key, double value) { values_.insert(key, value); }
  void Set(const QString& key, const QString& text) { values_.insert(key, text); }
  void Set(const QString& key, const char16_t* text) { values_.insert(key, QString::fromUtf16(text)); }
  bool Contains(const QString& key) const { return values_.contains(key); }
  // The number under key; 0 when missing or a text.
  double Number(const QString& key) const;
  // The text under key; a number is given as its shortest text.
  QString Text(const QString& key) const;
  bool IsNumber(const QString& key) const;
  QStringList Keys() const { return values_.keys(); }
  const QMap<QString, ResultValue>& Values() const { return values_; }
  bool IsEmpty() const { return values_.isEmpty(); }

 private:
  QMap<QString, ResultValue> values_;
};
