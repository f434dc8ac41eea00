#include "formats/calc_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

#include "formats/batch.h"
#include "platform/output_file.h"
#include "runs/field_table.h"
#include "runs/section_keys.h"

namespace {

// The box of the selected target shows the answer, not an input.
bool IsSelectedTarget(const QString& name, const PanelModel& model) {
  for (const OptionGroupField& group : OptionGroupFields())
    if (group.targetBoxes.value(model.Option(group.name)) == name) return true;
  return false;
}

bool Saved(FieldPanel control, FieldPanel panel) {
  return control == panel || control == FieldPanel::Window;
}

QJsonObject PanelControls(SectionType section, const PanelModel& model) {
  const FieldPanel panel = PanelOf(section);
  QJsonObject controls;
  for (const OptionGroupField& group : OptionGroupFields())
    if (group.panel == panel) controls[group.name] = model.Option(group.name);
  for (const InputBoxField& box : InputBoxFields()) {
    if (!Saved(box.panel, panel) || box.name == TitleBoxField().name || IsSelectedTarget(box.name, model)) continue;
    controls[box.name] = model.Text(box.name);
    if (box.button == BoxButton::SlopeUnit)
      controls[box.name + QStringLiteral(".Subtext_Right")] = model.RightSubtext(box.name);
  }
  for (const CheckField& check : CheckFields())
    if (Saved(check.panel, panel)) controls[check.name] = model.Checked(check.name);
  for (const ListField& list : ListFields())
    if (Saved(list.panel, panel)) controls[list.name] = std::max(model.ListIndex(list.name), 0);
  return controls;
}

// The surveyed section's points as typed, a row of three texts each: a
// text keeps what a number would lose ("0.030", a cell not yet filled in).
QJsonArray PointRows(const PanelModel& model) {
  QJsonArray rows;
  for (const QStringList& row : model.tables.value(kSurveyPointsTable)) {
    QJsonArray cells;
    for (int column = 0; column < 3; ++column) cells.append(row.value(column));
    rows.append(cells);
  }
  return rows;
}

// A text a number box can show: the characters its own filter keeps (digits,
// signs, separators and the "m" of a unit). Anything else would stand in the
// box as it is, where no one could have typed it.
bool NumberBoxCanShow(const QString& text) {
  for (const QChar c : text)
    if (!(c.isDigit() && c.unicode() < 0x80) && c != u'-' && c != u'.' && c != u',' && c != u'm') return false;
  return true;
}

// The first number box whose text it cannot show; empty when none.
QString BoxWithJunk(const PanelModel& model) {
  for (auto it = model.texts.cbegin(); it != model.texts.cend(); ++it) {
    const InputBoxField* box = FindInputBox(it.key());
    if (box && box->numericOnly && it.value() != kAnswerPlaceholder && !NumberBoxCanShow(it.value()))
      return it.key();
  }
  return QString();
}

}  // namespace

QString ReadFailureText(ReadFailure failure, const QString& systemReason) {
  switch (failure) {
    case ReadFailure::None: break;
    case ReadFailure::Missing: return QStringLiteral("ファイルを読み込めません（ファイルが見つかりません）。");
    case ReadFailure::NotRegular: return QStringLiteral("通常のファイルではありません。");
    case ReadFailure::TooLarge:
      return QStringLiteral("ファイルが大きすぎます（%1 バイトまで）。").arg(kMaxRequestBytes);
    case ReadFailure::Unreadable: break;
  }
  return QStringLiteral("ファイルを読み込めません（%1）。").arg(systemReason);
}

QJsonObject CalcFileObject(const CalcRequest& calculation) {
  const CalcSettings& s = calculation.settings;
  QJsonObject file{
      {"format", kCalcFileFormat},
      {"version", kCalcFileVersion},
      {"title", calculation.title},
      {"section", SectionKeyText(calculation.section)},
      {"settings", QJsonObject{{"CompKeta", s.CompKeta},
                               {"MarumeD", s.MarumeD},
                               {"MarumeQ", s.MarumeQ},
                               {"MarumeH", s.MarumeH},
                               {"MarumeI", s.MarumeI},
                               {"MarumeFb", s.MarumeFb},
                               {"g", s.g}}},
      {"panel", PanelControls(calculation.section, calculation.panel)},
  };
  if (calculation.section == SectionType::Surveyed) file["points"] = PointRows(calculation.panel);
  return file;
}

QByteArray CalcFileJson(const CalcRequest& calculation) {
  return QJsonDocument(CalcFileObject(calculation)).toJson(QJsonDocument::Indented);
}

bool ReadCalcFile(const QString& path, CalcRequest& calculation, QString& reason) {
  QByteArray bytes;
  QString systemReason;
  const ReadFailure failure = ReadFileCapped(path, kMaxRequestBytes, bytes, &systemReason);
  if (failure != ReadFailure::None) {
    reason = ReadFailureText(failure, systemReason);
    return false;
  }
  CalcRequestError error;
  CalcRequest read;
  if (!ParseCalcRequest(bytes, read, error)) {
    reason = error.japanese;
    return false;
  }
  if (const QString box = BoxWithJunk(read.panel); !box.isEmpty()) {
    reason = QStringLiteral("コントロール「%1」の値「%2」は数値ではありません。").arg(box, read.panel.Text(box));
    return false;
  }
  calculation = read;
  return true;
}

QString WriteCalcFile(const QString& path, const CalcRequest& calculation) {
  const QString reason = SaveBytesAtomically(path, CalcFileJson(calculation));
  return reason.isEmpty() ? reason : QStringLiteral("ファイルに書き込めません（%1）。").arg(reason);
}
