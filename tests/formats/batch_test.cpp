#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>

#include "common/calc_exe.h"
#include "formats/batch.h"
#include "formats/calc_file.h"
#include "formats/calc_json.h"
#include "formats/roughness_list.h"

namespace {

// Mixed sections and targets; the third is a saved calculation file.
const QList<QByteArray> kRequests = {
    R"({"section":"OPEN","panel":{"optO_CalcType":1,"utxtO_Q":"4.605","utxtO_I":"1000","utxtO_Na_1":"0.015","utxtO_Ma_1":"1","utxtO_Ba":"2"}})",
    R"({"section":"PIPE","settings":{"CompKeta":8},"panel":{"optP_CalcType":0,"cboP_H":1,"cboSiki":1,"utxtP_Q":"0.5","utxtP_I":"0.2","utxtP_I.Subtext_Right":"%","utxtP_N":"0.013"}})",
    R"({"format":"rillo3-calculation","version":1,"title":"水路 A","section":"HORO","panel":{"optH_CalcType":0,"utxtH_H":"1","utxtH_I":"500","utxtH_N1":"0.015","utxtH_N2":"0.015","utxtH_N3":"0.015","utxtH_R1":"0.8","utxtH_BH":"1.6","utxtH_Y":"2","utxtH_B":"1.2","utxtH_K":"0"}})",
    R"({"section":"BATEI","panel":{"optB_CalcType":2,"utxtB_Q":"1.2","utxtB_H":"0.8","utxtB_N1":"0.013","utxtB_N2":"0.013","utxtB_N3":"0.013","utxtB_R1":"0.6","utxtB_K":"2"}})",
    // A run that reports an error: more water than the pipe carries.
    R"({"section":"PIPE","panel":{"optP_CalcType":2,"utxtP_D":"0.3","utxtP_Q":"5","utxtP_I":"1000","utxtP_N":"0.013"}})",
};

// The single run's answer, on one line.
QByteArray SingleAnswer(const QByteArray& json) {
  CalcRequest request;
  QString error;
  EXPECT_TRUE(ParseCalcRequest(json, request, error)) << error.toStdString();
  return CalcAnswerJson(RunCalcRequest(request).outcome, QJsonDocument::Compact);
}

BatchResult RunBatchOf(const QByteArray& input, BatchFormat in, BatchFormat out, int threads) {
  BatchOptions options;
  options.input = in;
  options.output = out;
  options.threads = threads;
  return RunBatch(input, options);
}

TEST(Batch, JsonLinesAnswerAsSingleRunsInOrder) {
  QByteArray input;
  for (int i = 0; i < kRequests.size(); ++i) {
    if (i == 2) input += "{\"section\": \"OPEN\", \"panel\": \n";  // malformed
    input += kRequests[i] + "\r\n";
  }
  input += "\n";  // blank lines are skipped
  const BatchResult result = RunBatchOf(input, BatchFormat::JsonLines, BatchFormat::JsonLines, 2);
  ASSERT_TRUE(result.error.isEmpty());
  const QList<QByteArray> lines = result.output.split('\n');
  ASSERT_EQ(lines.size(), kRequests.size() + 2);  // one answer per request and the bad line, then ""
  EXPECT_TRUE(lines.last().isEmpty());
  for (int i = 0, answer = 0; i < kRequests.size(); ++i, ++answer) {
    if (i == 2) {
      const QJsonObject bad = QJsonDocument::fromJson(lines[answer++]).object();
      EXPECT_TRUE(bad["error"].toString().startsWith("unreadable JSON")) << bad["error"].toString().toStdString();
      EXPECT_EQ(bad["line"].toInt(), 3);
    }
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[answer], SingleAnswer(kRequests[i]));
  }
  EXPECT_EQ(result.requests, kRequests.size() + 1);
  EXPECT_EQ(result.unusable, 1);
  EXPECT_EQ(result.runErrors, 1);
}

// Saved calculation files as the window writes them (indented, one value
// over many lines): one file, several one after another, an array of them,
// and a broken one among them, which is reported at the line where it starts
// while the others still run.
TEST(Batch, SavedCalculationFilesAreOneRequestEach) {
  const auto saved = [](const QByteArray& json) {
    CalcRequest request;
    QString error;
    EXPECT_TRUE(ParseCalcRequest(json, request, error)) << error.toStdString();
    return CalcFileJson(request);
  };
  const QByteArray hood = saved(kRequests[2]), open = saved(kRequests[0]);
  ASSERT_GT(hood.count('\n'), 10);
  const QByteArray broken = "{\n    \"section\": \"OPEN\",\n}\n";
  const int afterHood = int(hood.count('\n')) + 1;
  struct Row {
    const char* name;
    QByteArray input;
    QList<int> lines;       // where each request starts
    QList<bool> readable;
  } rows[] = {
      {"one file", hood, {1}, {true}},
      {"with a byte-order mark", "\xEF\xBB\xBF" + hood, {1}, {true}},
      {"one after another", hood + "\n" + open, {1, afterHood + 1}, {true, true}},
      {"an array of them", "[\n" + hood.trimmed() + ",\n" + open + "]\n", {2, afterHood + 1}, {true, true}},
      {"a broken one among them", hood + broken + open,
       {1, afterHood, afterHood + int(broken.count('\n'))}, {true, false, true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const BatchResult result = RunBatchOf(row.input, BatchFormat::JsonLines, BatchFormat::JsonLines, 1);
    ASSERT_TRUE(result.error.isEmpty());
    QList<QByteArray> answers = result.output.split('\n');
    ASSERT_EQ(answers.takeLast(), QByteArray());
    ASSERT_EQ(answers.size(), row.lines.size());
    EXPECT_EQ(result.unusable, row.readable.count(false));
    for (qsizetype i = 0, document = 0; i < answers.size(); ++i) {
      if (!row.readable[i]) {
        const QJsonObject bad = QJsonDocument::fromJson(answers[i]).object();
        EXPECT_TRUE(bad["error"].toString().startsWith("unreadable JSON")) << answers[i].toStdString();
        EXPECT_EQ(bad["line"].toInt(), row.lines[i]);
        continue;
      }
      EXPECT_EQ(answers[i], SingleAnswer(document++ == 0 ? hood : open));
    }
  }
}

// The same cases as CSV rows: quoted fields with commas, quotes and a line
// break; a row with too many fields in the middle.
QByteArray CsvCases() {
  return "section,title,CompKeta,optO_CalcType,utxtO_Q,utxtO_I,utxtO_Na_1,utxtO_Ma_1,utxtO_Ba,"
         "optP_CalcType,cboP_H,cboSiki,utxtP_Q,utxtP_I,utxtP_I.Subtext_Right,utxtP_N,chkO_Genkai\r\n"
         "OPEN,\"水路 A, \"\"下流\"\"\",,1,4.605,1000,0.015,1,2,,,,,,,,false\r\n"
         "PIPE,\"二行\n目\",8,,,,,,,0,1,1,0.5,0.2,%,0.013,\r\n"
         "OPEN,,,1,4.605,1000,0.015,1,2,,,,,,,,false,extra\r\n"
         "OPEN,,,0,,1000,0.015,1,2,,,,,,,,\r\n";
}

TEST(Batch, CsvRowsAnswerAsSingleRuns) {
  const QByteArray utf8 = CsvCases();
  const QByteArray withMark = "\xEF\xBB\xBF" + utf8;
  const QByteArray cp932 = EncodeNfileText(QString::fromUtf8(utf8), NfileEncoding::Cp932);
  ASSERT_NE(cp932, utf8);
  const QByteArray first = kRequests[0].chopped(2) + R"(,"chkO_Genkai":false}})";
  for (const QByteArray& input : {utf8, withMark, cp932}) {
    const BatchResult result = RunBatchOf(input, BatchFormat::Csv, BatchFormat::JsonLines, 1);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    const QList<QByteArray> lines = result.output.split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], SingleAnswer(first));
    EXPECT_EQ(lines[1], SingleAnswer(kRequests[1]));
    EXPECT_TRUE(QJsonDocument::fromJson(lines[2]).object()["error"].toString().contains("fields"));
    // An empty cell leaves the control as at start-up: no depth, so the
    // run reports the missing input.
    EXPECT_EQ(QJsonDocument::fromJson(lines[3]).object()["errors"].toArray().first().toString(), "入力が未完了");
  }

  // CSV out: the input columns as read, then ok, errors, tips and the store.
  const BatchResult csv = RunBatchOf(cp932, BatchFormat::Csv, BatchFormat::Csv, 1);
  ASSERT_TRUE(csv.output.startsWith("\xEF\xBB\xBF"));
  const QString text = QString::fromUtf8(csv.output.mid(3));
  QStringList fields;
  ASSERT_TRUE(SplitNfileLine(text.section(QStringLiteral("\r\n"), 0, 0), fields));
  const qsizetype ok = fields.indexOf("ok"), H = fields.indexOf("H");
  EXPECT_EQ(ok, 17);
  EXPECT_EQ(fields.mid(ok, 3), QStringList({"ok", "errors", "tips"}));
  ASSERT_GT(H, ok);
  const QStringList rows = text.split(QStringLiteral("\r\n"));
  ASSERT_TRUE(SplitNfileLine(rows[1], fields));
  EXPECT_EQ(fields[1], "水路 A, \"下流\"");
  EXPECT_EQ(fields[ok], "1");
  EXPECT_EQ(fields[H].toDouble(), 0.9999865);
  ASSERT_TRUE(SplitNfileLine(rows[2], fields));  // rows end in CR LF; the cell's LF stays inside
  EXPECT_EQ(fields[1], "二行\n目");
  ASSERT_TRUE(SplitNfileLine(rows[3], fields));
  EXPECT_EQ(fields[ok], "0");
  EXPECT_TRUE(fields[ok + 1].contains("fields"));
}

TEST(Batch, CsvWithoutSectionColumnIsRefused) {
  const BatchResult result = RunBatchOf("utxtO_Q\r\n1\r\n", BatchFormat::Csv, BatchFormat::JsonLines, 1);
  EXPECT_TRUE(result.error.contains("section"));
  EXPECT_TRUE(result.output.isEmpty());
}

TEST(Batch, OneAndTwoThreadsWriteTheSameBytes) {
  QByteArray input;
  for (int copy = 0; copy < 20; ++copy)
    for (const QByteArray& request : kRequests) input += request + "\n";
  for (BatchFormat out : {BatchFormat::JsonLines, BatchFormat::Csv}) {
    const BatchResult one = RunBatchOf(input, BatchFormat::JsonLines, out, 1);
    const BatchResult two = RunBatchOf(input, BatchFormat::JsonLines, out, 2);
    EXPECT_EQ(one.requests, 100);
    EXPECT_EQ(one.output, two.output);
  }
  const BatchResult one = RunBatchOf(CsvCases(), BatchFormat::Csv, BatchFormat::Csv, 1);
  EXPECT_EQ(one.output, RunBatchOf(CsvCases(), BatchFormat::Csv, BatchFormat::Csv, 2).output);
}

// Several times the window, so that its slots are reused while the threads
// still work: the answers come in input order and the reader never runs
// further ahead of the writer than the window, for each kind of input.
TEST(Batch, LongBatchesKeepOrderWithinTheWindow) {
  QList<QByteArray> answers;
  for (const QByteArray& request : kRequests) answers << SingleAnswer(request);
  const QByteArray csvHeader = "section,optO_CalcType,utxtO_Q,utxtO_I,utxtO_Na_1,utxtO_Ma_1,utxtO_Ba\r\n";
  const QByteArray csvRow = "OPEN,1,4.605,1000,0.015,1,2\r\n";
  for (const int threads : {1, 2, 4}) {
    const qsizetype count = 3 * BatchWindow(threads) + 7;
    QByteArray jsonLines, csv = csvHeader;
    for (qsizetype i = 0; i < count; ++i) {
      jsonLines += kRequests[i % kRequests.size()] + "\n";
      csv += csvRow;
    }
    struct Row {
      const char* name;
      const QByteArray& input;
      BatchFormat format;
    } rows[] = {{"JSON Lines", jsonLines, BatchFormat::JsonLines}, {"CSV", csv, BatchFormat::Csv}};
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << row.name << ", " << threads << " threads");
      const BatchResult result = RunBatchOf(row.input, row.format, BatchFormat::JsonLines, threads);
      EXPECT_EQ(result.requests, count);
      EXPECT_GT(result.mostHeld, 0);
      EXPECT_LE(result.mostHeld, BatchWindow(threads));
      const QList<QByteArray> lines = result.output.split('\n');
      ASSERT_EQ(lines.size(), count + 1);
      for (qsizetype i = 0; i < count; ++i)
        ASSERT_EQ(lines[i], row.format == BatchFormat::Csv ? answers[0] : answers[i % answers.size()]) << "answer " << i;
    }
  }
}

using Exe = CalcExeRun;

// The first answer reaches standard output while the input is still open,
// whether one thread reads, runs and writes or several share the work.
TEST(Batch, AnswersLeaveBeforeTheInputEnds) {
  for (const char* threads : {"1", "2"}) {
    SCOPED_TRACE(threads);
    QProcess p;
    p.start(QStringLiteral(RILLO3_CALC_EXE), {"--batch", "-", "-", "--threads", threads});
    ASSERT_TRUE(p.waitForStarted());
    p.write(kRequests[0] + "\n");
    QByteArray out;
    while (!out.contains('\n') && p.waitForReadyRead(30000)) out += p.readAllStandardOutput();
    EXPECT_EQ(out, SingleAnswer(kRequests[0]) + "\n");
    p.write(kRequests[1] + "\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    out += p.readAllStandardOutput();
    EXPECT_EQ(out, SingleAnswer(kRequests[0]) + "\n" + SingleAnswer(kRequests[1]) + "\n");
    EXPECT_EQ(p.exitCode(), 0);
  }
}

// Ctrl+C in the middle of a batch: the program stops, says so, and leaves
// neither the output file nor its scratch file.
TEST(Batch, InterruptedRunLeavesNoOutputFile) {
#ifdef Q_OS_WIN
  GTEST_SKIP() << "no signal to send to another process";
#else
  for (const char* threads : {"1", "2"}) {
    SCOPED_TRACE(threads);
    QTemporaryDir dir;
    const QString out = dir.filePath("out.jsonl");
    QProcess p;
    p.start(QStringLiteral(RILLO3_CALC_EXE), {"--batch", "-", out, "--threads", threads});
    ASSERT_TRUE(p.waitForStarted());
    // More than a pipe holds: once it is all written, the program is reading.
    QByteArray input;
    for (int i = 0; i < 2000; ++i) input += kRequests[i % kRequests.size()] + "\n";
    p.write(input);
    while (p.bytesToWrite() > 0) ASSERT_TRUE(p.waitForBytesWritten(30000));
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 130);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("interrupted"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
  }
#endif
}

// Split by GNU parallel into pieces, each run by its own rillo3calc, the
// answers come back in order, the same as from one run.
TEST(Batch, SplitOverSeveralProgramsAnswersAsOne) {
  const QString parallel = QStandardPaths::findExecutable(QStringLiteral("parallel"));
  if (parallel.isEmpty()) GTEST_SKIP() << "GNU parallel is not installed";
  QTemporaryDir dir;
  const QString in = dir.filePath("in.jsonl");
  QFile file(in);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  for (int i = 0; i < 600; ++i) file.write(kRequests[i % kRequests.size()] + "\n");
  file.close();
  const Exe whole = RunCalcExe({"--batch", in, "-"});
  ASSERT_EQ(whole.out.count('\n'), 600);
  QProcess p;
  p.setStandardInputFile(in);
  p.start(parallel, {"--will-cite", "--pipe", "--keep-order", "--block", "20k", "-j", "3",
                     QStringLiteral(RILLO3_CALC_EXE), "--batch", "-", "-", "--threads", "1"});
  ASSERT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.readAllStandardOutput(), whole.out);
}

// Through the program: exit codes, the output file, the checks made before
// any work.
TEST(Batch, CommandLine) {
  QTemporaryDir dir;
  const QString in = dir.filePath("in.jsonl"), out = dir.filePath("out.csv");
  QFile file(in);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(kRequests[0] + "\n" + kRequests[1] + "\n");
  file.close();

  const Exe good = RunCalcExe({"--batch", in, out});
  EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
  EXPECT_TRUE(good.out.isEmpty());
  EXPECT_TRUE(QFile::exists(out));

  ASSERT_TRUE(file.open(QIODevice::Append));
  file.write(kRequests[4] + "\n");
  file.close();
  EXPECT_EQ(RunCalcExe({"--batch", in, "-"}).exitCode, 1);  // a run reported errors
  ASSERT_TRUE(file.open(QIODevice::Append));
  file.write("not json\n");
  file.close();
  const Exe bad = RunCalcExe({"--batch", in, "-", "--threads", "2"});
  EXPECT_EQ(bad.exitCode, 3);  // a request could not be run
  EXPECT_EQ(bad.out.count('\n'), 4);

  const Exe noFolder = RunCalcExe({"--batch", in, dir.filePath("missing/out.jsonl")});
  EXPECT_EQ(noFolder.exitCode, 2);
  EXPECT_TRUE(noFolder.err.contains("does not exist")) << noFolder.err.toStdString();
}

TEST(CalcHardening, EndlessInputIsCappedAt1MiB) {
  const Exe r = RunCalcExe({"/dev/zero"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.out.isEmpty());
  EXPECT_EQ(r.err.count('\n'), 1);
  EXPECT_TRUE(r.err.contains("longer than 1048576 bytes")) << r.err.toStdString();
}

// A drawing that cannot be written is reported before the run: no answer,
// exit 2, whatever the run would have said.
TEST(CalcHardening, UnwritableDrawingIsRefusedBeforeTheRun) {
  QTemporaryDir dir;
  const QString request = dir.filePath("request.json");
  QFile file(request);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(kRequests[4]);  // a run with errors would exit 1
  file.close();
  const Exe r = RunCalcExe({"--drawing", dir.filePath("missing/section.png"), request});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.out.isEmpty());
  EXPECT_TRUE(r.err.contains("does not exist")) << r.err.toStdString();
  // A writable one keeps the run's own exit code.
  EXPECT_EQ(RunCalcExe({"--drawing", dir.filePath("section.png"), request}).exitCode, 1);
}

}  // namespace
