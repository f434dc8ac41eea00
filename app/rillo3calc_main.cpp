// rillo3calc: runs one calculation from a JSON request and prints the answer
// as JSON. Exit code 0 without errors, 1 with run errors, 2 for unusable input.

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "runs/calc_json.h"
#include "runs/run_calc.h"

namespace {
int fail(const QString& message) {
  std::fprintf(stderr, "rillo3calc: %s\n", message.toUtf8().constData());
  return 2;
}
}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() != 1) return fail(QStringLiteral("usage: rillo3calc <request.json | ->"));
  QFile file;
  if (args[0] == u"-") {
    if (!file.open(stdin, QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read standard input"));
  } else {
    file.setFileName(args[0]);
    if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read %1").arg(args[0]));
  }
  CalcRequest request;
  QString error;
  if (!ParseCalcRequest(file.readAll(), request, error)) return fail(error);
  const RunCalcResult result = RunCalc(request.explicitRun, request.section, request.panel, request.settings);
  const QByteArray answer = CalcAnswerJson(result.outcome);
  std::fwrite(answer.constData(), 1, static_cast<size_t>(answer.size()), stdout);
  return result.outcome.HasErrors() ? 1 : 0;
}
