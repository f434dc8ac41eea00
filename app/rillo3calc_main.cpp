// rillo3calc: runs one calculation from a JSON request and prints the answer
// as JSON. With --drawing it also writes the section drawing (EMF or PNG by
// the file's extension). Exit code 0 without errors, 1 with run errors, 2 for
// unusable input.

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>

#include "drawing/section_image.h"
#include "platform/emf_writer.h"
#include "platform/fonts.h"
#include "platform/settings_store.h"
#include "runs/calc_json.h"
#include "runs/run_calc.h"

namespace {

int fail(const QString& message) {
  std::fprintf(stderr, "rillo3calc: %s\n", message.toUtf8().constData());
  return 2;
}

constexpr const char* kHelp =
    "usage: rillo3calc [--drawing out.emf|out.png] <request.json | ->\n"
    "\n"
    "Runs one uniform-flow calculation of Rillo3 from a JSON request and prints\n"
    "the outcome as JSON.\n"
    "\n"
    "  request.json | -      the request, or - to read it from standard input\n"
    "  --drawing FILE        also write the section drawing (.png or .emf)\n"
    "  --help                print this help and exit\n"
    "  --version             print the version and exit\n"
    "\n"
    "Request: {\"section\": \"OPEN\"|\"PIPE\"|\"HORO\"|\"BATEI\", \"explicit\": true|false,\n"
    "          \"settings\": {...}, \"panel\": {...}}\n"
    "Exit code: 0 without errors, 1 when the run reported errors, 2 for unusable input.\n"
    "See rillo3calc(1) and the user manual.\n";

bool wantsDrawing(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--drawing") == 0) return true;
  return false;
}

// The drawing's size: the section area of the report's first page.
constexpr double kDrawingWidthMm = 105;
constexpr double kDrawingHeightMm = 65;

}  // namespace

int main(int argc, char* argv[]) {
  // Help and version stand alone on the command line and need no Qt.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("rillo3calc %s\n", RILLO3_VERSION);
    return 0;
  }
  // Text in a drawing is measured with the fonts, which need a Gui
  // application; without a display it runs offscreen.
  std::unique_ptr<QCoreApplication> app;
  const bool drawing = wantsDrawing(argc, argv);
  if (drawing) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
    RegisterFontSubstitutions();
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }

  QStringList args = QCoreApplication::arguments().mid(1);
  QString drawingPath;
  const qsizetype flag = args.indexOf(QStringLiteral("--drawing"));
  if (flag >= 0) {
    if (flag + 1 >= args.size()) return fail(QStringLiteral("--drawing needs a file name ending in .emf or .png"));
    drawingPath = args.at(flag + 1);
    args.remove(flag, 2);
    if (!drawingPath.endsWith(u".emf", Qt::CaseInsensitive) && !drawingPath.endsWith(u".png", Qt::CaseInsensitive))
      return fail(QStringLiteral("--drawing needs a file name ending in .emf or .png"));
  }
  if (args.size() != 1) return fail(QStringLiteral("usage: rillo3calc [--drawing out.emf|out.png] <request.json | ->"));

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

  if (drawing) {
    // Print settings (colour or black and white) take their defaults.
    MemorySettingsStore settings;
    const ResultStore none;
    const bool shown = result.resultsShown && result.outcome.store;
    // The drawing reads the panel as the window shows it after the run, with
    // the solved values written back.
    PanelModel shownPanel = request.panel;
    for (const auto& [control, text] : result.outcome.writes) shownPanel.texts[control] = text;
    const DrawingSources sources{static_cast<int>(request.section), shownPanel,
                                 shown ? *result.outcome.store : none, settings};
    const Recording rec = RecordSectionImage(sources, kDrawingWidthMm, kDrawingHeightMm,
                                             shown ? DrawMode::Result : DrawMode::Sketch);
    const QString writeError = WriteRecordingFile(rec, drawingPath);
    if (!writeError.isEmpty()) return fail(writeError);
  }
  return result.outcome.HasErrors() ? 1 : 0;
}
