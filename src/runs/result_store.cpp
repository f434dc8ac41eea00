#include "runs/result_store.h"

#include "engine/rounding.h"

double ResultStore::Number(const QString& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return 0;
  if (const double* v = std::get_if<double>(&*it)) return *v;
  return 0;
}

QString ResultStore::Text(const QString& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return QString();
  if (const QString* t = std::get_if<QString>(&*it)) return *t;
  return ShortestText(std::get<double>(*it));
}

bool ResultStore::IsNumber(const QString& key) const {
  const auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<double>(*it);
}
