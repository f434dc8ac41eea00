#include "runs/calc_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "runs/field_table.h"

namespace {

const QString kSubtextRight = QStringLiteral(".Subtext_Right");

bool readSection(const QJsonValue& v, SectionType& type) {
  static const char* keys[] = {"OPEN", "PIPE", "HORO", "BATEI"};
  for (int i = 0; i < 4; ++i) {
    if (v.toString() == QLatin1String(keys[i])) {
      type = static_cast<SectionType>(i);
      return true;
    }
  }
  return false;
}

bool readSettings(const QJsonObject& o, CalcSettings& s, QString& error) {
  for (auto it = o.begin(); it != o.end(); ++it) {
    if (!it.value().isDouble()) {
      error = QStringLiteral("setting \"%1\" must be a number").arg(it.key());
      return false;
    }
    const double v = it.value().toDouble();
    const QString& key = it.key();
    const bool isInteger = std::nearbyint(v) == v;
    if (key == u"g") {
      // The program never runs below 9.7 (the settings raise lower values).
      if (!(v >= 9.7 && v <= 100)) {
        error = QStringLiteral("setting \"g\" must be 9.7 to 100");
        return false;
      }
      s.g = v;
      continue;
    }
    if (!isInteger) {
      error = QStringLiteral("setting \"%1\" must be an integer").arg(key);
      return false;
    }
    if (key == u"CompKeta") {
      if (v < 4 || v > 13) {
        error = QStringLiteral("setting \"CompKeta\" must be 4 to 13");
        return false;
      }
      s.CompKeta = static_cast<int16_t>(v);
      continue;
    }
    int* mode = key == u"MarumeD"    ? &s.MarumeD
                : key == u"MarumeQ"  ? &s.MarumeQ
                : key == u"MarumeH"  ? &s.MarumeH
                : key == u"MarumeI"  ? &s.MarumeI
                : key == u"MarumeFb" ? &s.MarumeFb
                                     : nullptr;
    if (!mode) {
      error = QStringLiteral("unknown setting \"%1\"").arg(key);
      return false;
    }
    if (v < 0 || v > 2) {
      error = QStringLiteral("setting \"%1\" must be 0, 1 or 2").arg(key);
      return false;
    }
    *mode = static_cast<int>(v);
  }
  return true;
}

bool readControl(const QString& name, const QJsonValue& v, PanelModel& panel, QString& error) {
  const auto wrongType = [&](const char* expected) {
    error = QStringLiteral("control \"%1\" takes %2").arg(name, QLatin1String(expected));
    return false;
  };
  if (name.endsWith(kSubtextRight)) {
    const QString box = name.left(name.size() - kSubtextRight.size());
    const InputBoxField* field = FindInputBox(box);
    if (!field || field->button != BoxButton::SlopeUnit) {
      error = QStringLiteral("unknown control \"%1\"").arg(name);
      return false;
    }
    if (!v.isString() || (v.toString() != u"%" && !v.toString().isEmpty())) return wrongType("\"%\" or \"\"");
    panel.rightSubtexts[box] = v.toString();
    return true;
  }
  if (FindInputBox(name)) {
    if (!v.isString()) return wrongType("a text");
    panel.texts[name] = v.toString();
    return true;
  }
  if (const OptionGroupField* group = FindOptionGroup(name)) {
    if (!v.isDouble() || v.toDouble() != std::nearbyint(v.toDouble()) || v.toDouble() < 0 ||
        v.toDouble() >= group->captions.size())
      return wrongType("an option index");
    panel.options[name] = v.toInt();
    return true;
  }
  if (FindCheck(name)) {
    if (!v.isBool()) return wrongType("true or false");
    panel.checks[name] = v.toBool();
    return true;
  }
  if (const ListField* list = FindList(name)) {
    if (!v.isDouble() || v.toDouble() != std::nearbyint(v.toDouble()) || v.toDouble() < 0 ||
        v.toDouble() >= list->items.size())
      return wrongType("an item index");
    panel.lists[name] = v.toInt();
    panel.listTexts[name] = list->items.at(v.toInt());
    return true;
  }
  error = QStringLiteral("unknown control \"%1\"").arg(name);
  return false;
}

}  // namespace

bool ParseCalcRequest(const QByteArray& json, CalcRequest& request, QString& error) {
  QJsonParseError parseError;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
  if (doc.isNull() || !doc.isObject()) {
    error = parseError.error != QJsonParseError::NoError
                ? QStringLiteral("unreadable JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset)
                : QStringLiteral("the request must be a JSON object");
    return false;
  }
  return ParseCalcRequestObject(doc.object(), request, error);
}

RunCalcResult RunCalcRequest(const CalcRequest& request) {
  return RunCalc(request.explicitRun, request.section, request.panel, request.settings);
}

bool ParseCalcRequestObject(const QJsonObject& root, CalcRequest& request, QString& error) {
  for (auto it = root.begin(); it != root.end(); ++it) {
    const QString& key = it.key();
    // What a saved calculation file adds to a request.
    if (key == u"format" || key == u"version" || key == u"title") continue;
    if (key != u"section" && key != u"explicit" && key != u"settings" && key != u"panel") {
      error = QStringLiteral("unknown key \"%1\"").arg(it.key());
      return false;
    }
  }
  if (!readSection(root.value("section"), request.section)) {
    error = QStringLiteral("\"section\" must be \"OPEN\", \"PIPE\", \"HORO\" or \"BATEI\"");
    return false;
  }
  if (root.contains("explicit")) {
    if (!root.value("explicit").isBool()) {
      error = QStringLiteral("\"explicit\" must be true or false");
      return false;
    }
    request.explicitRun = root.value("explicit").toBool();
  }
  if (root.contains("settings")) {
    if (!root.value("settings").isObject()) {
      error = QStringLiteral("\"settings\" must be an object");
      return false;
    }
    if (!readSettings(root.value("settings").toObject(), request.settings, error)) return false;
  }
  request.panel = InitialPanelModel(request.section);
  if (root.contains("panel")) {
    if (!root.value("panel").isObject()) {
      error = QStringLiteral("\"panel\" must be an object");
      return false;
    }
    const QJsonObject panel = root.value("panel").toObject();
    for (auto it = panel.begin(); it != panel.end(); ++it)
      if (!readControl(it.key(), it.value(), request.panel, error)) return false;
  }
  // Apply the targets as the window does when an option is clicked: the
  // target's box shows "答えを求める", the other quantity boxes that still
  // show it start empty, and the pipe's depth method list holds its items
  // unless the depth is the target.
  for (const OptionGroupField& group : OptionGroupFields()) {
    const int selected = request.panel.Option(group.name);
    for (int i = 0; i < group.targetBoxes.size(); ++i) {
      const QString& box = group.targetBoxes.at(i);
      if (i == selected) request.panel.texts[box] = kAnswerPlaceholder;
      else if (request.panel.Text(box) == kAnswerPlaceholder) request.panel.texts[box].clear();
    }
  }
  if (const ListField* depthMethods = FindList(QStringLiteral("cboP_H"))) {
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
  if (outcome.store) {
    QJsonObject store;
    for (auto it = outcome.store->Values().begin(); it != outcome.store->Values().end(); ++it) {
      if (const double* v = std::get_if<double>(&it.value()))
        store[it.key()] = std::isfinite(*v) ? QJsonValue(*v) : QJsonValue();
      else
        store[it.key()] = std::get<QString>(it.value());
    }
    root["store"] = store;
  }
  return QJsonDocument(root).toJson(format);
}
