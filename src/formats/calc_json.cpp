#include "formats/calc_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "platform/app_title.h"
#include "runs/field_table.h"
#include "runs/section_keys.h"

namespace {

const QString kSubtextRight = QStringLiteral(".Subtext_Right");

bool Fail(CalcRequestError& error, const QString& english, const QString& japanese) {
  error = {english, japanese};
  return false;
}

bool readSection(const QJsonValue& v, SectionType& type) {
  const std::optional<SectionType> named = SectionTypeOfKey(v.toString());
  if (named) type = *named;
  return named.has_value();
}

bool readSettings(const QJsonObject& o, CalcSettings& s, CalcRequestError& error) {
  for (auto it = o.begin(); it != o.end(); ++it) {
    const QString& key = it.key();
    if (!it.value().isDouble())
      return Fail(error, QStringLiteral("setting \"%1\" must be a number").arg(key),
                  QStringLiteral("計算設定「%1」の値が数値ではありません。").arg(key));
    const double v = it.value().toDouble();
    const bool isInteger = std::nearbyint(v) == v;
    if (key == u"g") {
      // The program never runs below 9.7 (the settings raise lower values).
      if (!(v >= 9.7 && v <= 100))
        return Fail(error, QStringLiteral("setting \"g\" must be 9.7 to 100"),
                    QStringLiteral("計算設定「g」（重力加速度）は 9.7 から 100 までの数値です。"));
      s.g = v;
      continue;
    }
    int* mode = key == u"MarumeD"    ? &s.MarumeD
                : key == u"MarumeQ"  ? &s.MarumeQ
                : key == u"MarumeH"  ? &s.MarumeH
                : key == u"MarumeI"  ? &s.MarumeI
                : key == u"MarumeFb" ? &s.MarumeFb
                                     : nullptr;
    if (!mode && key != u"CompKeta")
      return Fail(error, QStringLiteral("unknown setting \"%1\"").arg(key),
                  QStringLiteral("不明な計算設定「%1」があります。").arg(key));
    if (!isInteger)
      return Fail(error, QStringLiteral("setting \"%1\" must be an integer").arg(key),
                  QStringLiteral("計算設定「%1」の値が整数ではありません。").arg(key));
    if (!mode) {
      if (v < 4 || v > 13)
        return Fail(error, QStringLiteral("setting \"CompKeta\" must be 4 to 13"),
                    QStringLiteral("計算設定「CompKeta」（計算精度）は 4 から 13 までの整数です。"));
      s.CompKeta = static_cast<int16_t>(v);
      continue;
    }
    if (v < 0 || v > 2)
      return Fail(error, QStringLiteral("setting \"%1\" must be 0, 1 or 2").arg(key),
                  QStringLiteral("計算設定「%1」（丸め方法）は 0、1、2 のいずれかです。").arg(key));
    *mode = static_cast<int>(v);
  }
  return true;
}

bool isIndexBelow(const QJsonValue& v, qsizetype count) {
  return v.isDouble() && v.toDouble() == std::nearbyint(v.toDouble()) && v.toDouble() >= 0 &&
         v.toDouble() < count;
}

bool readControl(const QString& name, const QJsonValue& v, PanelModel& panel, CalcRequestError& error) {
  const auto wrongType = [&](const char* expected, const QString& japanese) {
    return Fail(error, QStringLiteral("control \"%1\" takes %2").arg(name, QLatin1String(expected)),
                QStringLiteral("コントロール「%1」の値は%2でなければなりません。").arg(name, japanese));
  };
  const auto unknown = [&] {
    return Fail(error, QStringLiteral("unknown control \"%1\"").arg(name),
                QStringLiteral("不明なコントロール「%1」があります。").arg(name));
  };
  if (name.endsWith(kSubtextRight)) {
    const QString box = name.left(name.size() - kSubtextRight.size());
    const InputBoxField* field = FindInputBox(box);
    if (!field || field->button != BoxButton::SlopeUnit) return unknown();
    if (!v.isString() || (v.toString() != u"%" && !v.toString().isEmpty()))
      return wrongType("\"%\" or \"\"", QStringLiteral(" \"%\" か \"\" "));
    panel.rightSubtexts[box] = v.toString();
    return true;
  }
  if (FindInputBox(name)) {
    if (!v.isString()) return wrongType("a text", QStringLiteral("文字列"));
    panel.texts[name] = v.toString();
    return true;
  }
  if (const OptionGroupField* group = FindOptionGroup(name)) {
    if (!isIndexBelow(v, group->captions.size()))
      return wrongType("an option index",
                       QStringLiteral("選択肢の番号（0 から %1）").arg(group->captions.size() - 1));
    panel.options[name] = v.toInt();
    return true;
  }
  if (FindCheck(name)) {
    if (!v.isBool()) return wrongType("true or false", QStringLiteral(" true か false "));
    panel.checks[name] = v.toBool();
    return true;
  }
  if (const ListField* list = FindList(name)) {
    if (!isIndexBelow(v, list->items.size()))
      return wrongType("an item index", QStringLiteral("項目の番号（0 から %1）").arg(list->items.size() - 1));
    panel.lists[name] = v.toInt();
    panel.listTexts[name] = list->items.at(v.toInt());
    return true;
  }
  return unknown();
}

// The surveyed section's points: an array of rows [station, elevation, n],
// each cell a number or a text as typed ("0.030"); the last point may leave
// out its roughness, which is unused. Numbers become their shortest text.
bool readPoints(const QJsonValue& v, PanelModel& panel, CalcRequestError& error) {
  const auto wrong = [&](const QString& english, const QString& japanese) { return Fail(error, english, japanese); };
  if (!v.isArray())
    return wrong(QStringLiteral("\"points\" must be an array of [station, elevation, n] rows"),
                 QStringLiteral("「points」（測点）は [測点, 標高, 粗度係数] の行の配列でなければなりません。"));
  QList<QStringList> rows;
  const QJsonArray array = v.toArray();
  for (qsizetype i = 0; i < array.size(); ++i) {
    const QJsonValue row = array.at(i);
    const QJsonArray cells = row.toArray();
    if (!row.isArray() || cells.size() < 2 || cells.size() > 3)
      return wrong(QStringLiteral("point %1 must be [station, elevation, n] or [station, elevation]").arg(i + 1),
                   QStringLiteral("「points」の %1 行目は [測点, 標高, 粗度係数] か [測点, 標高] でなければなりません。")
                       .arg(i + 1));
    QStringList texts;
    for (const QJsonValue& cell : cells) {
      if (cell.isDouble() && std::isfinite(cell.toDouble()))
        texts << QString::number(cell.toDouble(), 'g', QLocale::FloatingPointShortest);
      else if (cell.isString())
        texts << cell.toString();
      else
        return wrong(QStringLiteral("point %1 takes numbers or texts").arg(i + 1),
                     QStringLiteral("「points」の %1 行目の値は数値か文字列でなければなりません。").arg(i + 1));
    }
    rows.append(texts);
  }
  panel.tables[kSurveyPointsTable] = rows;
  return true;
}

// The keys a saved calculation adds: it must say it is one, of a version
// this program reads.
bool readFileKeys(const QJsonObject& root, CalcRequest& request, CalcRequestError& error) {
  if (root.contains("format") && root.value("format") != QJsonValue(kCalcFileFormat))
    return Fail(error, QStringLiteral("\"format\" must be \"%1\"").arg(kCalcFileFormat),
                QStringLiteral("%1 の計算ファイルではありません（format が「%2」ではありません）。")
                    .arg(kAppTitle, kCalcFileFormat));
  if (root.contains("version")) {
    const QJsonValue v = root.value("version");
    if (!v.isDouble() || v.toDouble() != std::nearbyint(v.toDouble()) || v.toDouble() < 1)
      return Fail(error, QStringLiteral("\"version\" must be a whole number from 1"),
                  QStringLiteral("「version」の値が 1 以上の整数ではありません。"));
    if (v.toDouble() > kCalcFileVersion)
      return Fail(error,
                  QStringLiteral("version %1 is newer than this program reads (%2)")
                      .arg(v.toDouble())
                      .arg(kCalcFileVersion),
                  QStringLiteral("新しい版の %1 で保存されたファイルです（version %2）。この版では開けません。")
                      .arg(kAppTitle)
                      .arg(v.toDouble()));
  }
  if (root.contains("title")) {
    if (!root.value("title").isString())
      return Fail(error, QStringLiteral("\"title\" must be a text"),
                  QStringLiteral("「title」（表題）の値が文字列ではありません。"));
    request.title = root.value("title").toString();
  }
  return true;
}

}  // namespace

bool ParseCalcRequest(const QByteArray& json, CalcRequest& request, CalcRequestError& error) {
  QJsonParseError parseError;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
  if (doc.isNull() || !doc.isObject()) {
    if (parseError.error != QJsonParseError::NoError)
      return Fail(error,
                  QStringLiteral("unreadable JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset),
                  QStringLiteral("JSON として読めません（%1 バイト目付近）。").arg(parseError.offset));
    return Fail(error, QStringLiteral("the request must be a JSON object"),
                QStringLiteral("内容が JSON のオブジェクト（{ … }）ではありません。"));
  }
  return ParseCalcRequestObject(doc.object(), request, error);
}

RunCalcResult RunCalcRequest(const CalcRequest& request) {
  return RunCalc(request.explicitRun, request.section, request.panel, request.settings);
}

bool ParseCalcRequestObject(const QJsonObject& root, CalcRequest& request, CalcRequestError& error) {
  static const QStringList kKeys = {"section", "explicit", "settings", "panel", "points", "format", "version", "title"};
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (!kKeys.contains(it.key()))
      return Fail(error, QStringLiteral("unknown key \"%1\"").arg(it.key()),
                  QStringLiteral("不明な項目「%1」があります。").arg(it.key()));
  }
  // The file's own keys first: a file of another format or version is named
  // as such rather than by whatever it holds.
  if (!readFileKeys(root, request, error)) return false;
  if (!readSection(root.value("section"), request.section))
    return Fail(error,
                QStringLiteral("\"section\" must be \"OPEN\", \"PIPE\", \"HORO\", \"BATEI\", \"TAMAGO\", \"KUKEI\" or \"NINI\""),
                QStringLiteral("断面の種類「section」は \"OPEN\"、\"PIPE\"、\"HORO\"、\"BATEI\"、\"TAMAGO\"、\"KUKEI\"、\"NINI\" のいずれかです。"));
  if (root.contains("explicit")) {
    if (!root.value("explicit").isBool())
      return Fail(error, QStringLiteral("\"explicit\" must be true or false"),
                  QStringLiteral("「explicit」の値は true か false でなければなりません。"));
    request.explicitRun = root.value("explicit").toBool();
  }
  if (root.contains("settings")) {
    if (!root.value("settings").isObject())
      return Fail(error, QStringLiteral("\"settings\" must be an object"),
                  QStringLiteral("「settings」（計算設定）がオブジェクトではありません。"));
    if (!readSettings(root.value("settings").toObject(), request.settings, error)) return false;
  }
  request.panel = InitialPanelModel(request.section);
  if (root.contains("title")) request.panel.texts[TitleBoxField().name] = request.title;
  if (root.contains("panel")) {
    if (!root.value("panel").isObject())
      return Fail(error, QStringLiteral("\"panel\" must be an object"),
                  QStringLiteral("「panel」（入力値）がオブジェクトではありません。"));
    const QJsonObject panel = root.value("panel").toObject();
    for (auto it = panel.begin(); it != panel.end(); ++it)
      if (!readControl(it.key(), it.value(), request.panel, error)) return false;
  }
  if (root.contains("points")) {
    if (request.section != SectionType::Surveyed)
      return Fail(error, QStringLiteral("\"points\" is only for the section \"NINI\""),
                  QStringLiteral("「points」（測点）は断面の種類が \"NINI\" のときだけ指定できます。"));
    if (!readPoints(root.value("points"), request.panel, error)) return false;
  }
  // Apply the targets as the window does when an option is clicked: the
  // target's box shows "答えを求める", the other quantity boxes that still
  // show it start empty, and the pipe's depth method list holds its items
  // unless the depth is the target.
  for (const OptionGroupField& group : OptionGroupFields()) {
    // Only the section's panel is in the request.
    if (!request.panel.options.contains(group.name)) continue;
    const int selected = request.panel.Option(group.name);
    for (int i = 0; i < group.targetBoxes.size(); ++i) {
      const QString& box = group.targetBoxes.at(i);
      if (i == selected) request.panel.texts[box] = kAnswerPlaceholder;
      else if (request.panel.Text(box) == kAnswerPlaceholder) request.panel.texts[box].clear();
    }
  }
  const ListField* depthMethods = FindList(QStringLiteral("cboP_H"));
  if (depthMethods && request.panel.options.contains(QStringLiteral("optP_CalcType"))) {
    const OptionGroupField* pipeTargets = FindOptionGroup(QStringLiteral("optP_CalcType"));
    const int target = request.panel.Option(pipeTargets->name);
    if (pipeTargets->targets.at(static_cast<size_t>(target)) == CalcTarget::Depth) {
      request.panel.lists[depthMethods->name] = 0;
      request.panel.listTexts[depthMethods->name] = kAnswerPlaceholder;
    } else if (request.panel.ListText(depthMethods->name) == kAnswerPlaceholder) {
      request.panel.lists[depthMethods->name] = 0;
      request.panel.listTexts[depthMethods->name] = depthMethods->items.value(0);
    }
  }
  return true;
}

bool ParseCalcRequest(const QByteArray& json, CalcRequest& request, QString& error) {
  CalcRequestError reason;
  if (ParseCalcRequest(json, request, reason)) return true;
  error = reason.english;
  return false;
}

bool ParseCalcRequestObject(const QJsonObject& root, CalcRequest& request, QString& error) {
  CalcRequestError reason;
  if (ParseCalcRequestObject(root, request, reason)) return true;
  error = reason.english;
  return false;
}

QByteArray CalcAnswerJson(const RunOutcome& outcome, QJsonDocument::JsonFormat format) {
  QJsonObject root;
  root["inputsComplete"] = outcome.inputsComplete;
  root["errors"] = QJsonArray::fromStringList(outcome.messages.errors);
  root["tips"] = QJsonArray::fromStringList(outcome.messages.tips);
  root["info"] = QJsonArray::fromStringList(outcome.messages.info);
  QJsonArray lines;
  for (const ResultLine& line : outcome.lines)
    lines.append(QJsonObject{{"label", line.label}, {"value", line.value}, {"regime", line.regime}});
  root["lines"] = lines;
  QJsonObject writes;
  for (const auto& [control, text] : outcome.writes) writes[control] = text;
  root["writes"] = writes;
  if (outcome.result) {
    const ResultStore keyed = ResultStoreOf(*outcome.result);
    QJsonObject store;
    for (auto it = keyed.Values().begin(); it != keyed.Values().end(); ++it) {
      if (const double* v = std::get_if<double>(&it.value()))
        store[it.key()] = std::isfinite(*v) ? QJsonValue(*v) : QJsonValue();
      else
        store[it.key()] = std::get<QString>(it.value());
    }
    root["store"] = store;
  }
  return QJsonDocument(root).toJson(format);
}
