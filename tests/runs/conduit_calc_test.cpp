// The conduit panels through the command-line calculator: a JSON request in,
// the JSON answer out, as other programs use it.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

struct Answer {
  int exitCode = -1;
  QJsonObject json;
};

Answer RunCalculator(const QByteArray& request) {
  QProcess process;
  process.start(QStringLiteral(RILLO3_CALC_EXE), {QStringLiteral("-")});
  Answer answer;
  if (!process.waitForStarted(10000)) return answer;
  process.write(request);
  process.closeWriteChannel();
  if (!process.waitForFinished(30000)) return answer;
  answer.exitCode = process.exitCode();
  answer.json = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
  return answer;
}

QStringList Texts(const QJsonValue& array) {
  QStringList list;
  for (const QJsonValue& v : array.toArray()) list << v.toString();
  return list;
}

// Full pipe D = 1, n = 0.013, I = 1/1000 (Manning): Q = (pi/4) (1/4)^(2/3)
// sqrt(0.001)/0.013 = 0.758182 by hand.
TEST(ConduitCalc, PipeFullDischarge) {
  const Answer a = RunCalculator(R"({"section":"PIPE","panel":{
      "optP_CalcType":1,"cboP_H":0,"utxtP_D":"1","utxtP_I":"1000","utxtP_N":"0.013"}})");
  ASSERT_EQ(a.exitCode, 0);
  EXPECT_TRUE(a.json["inputsComplete"].toBool());
  EXPECT_TRUE(a.json["errors"].toArray().isEmpty());
  EXPECT_EQ(a.json["writes"].toObject()["utxtP_Q"].toString(), "0.758");
  const QJsonArray lines = a.json["lines"].toArray();
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[1].toObject()["label"].toString(), "計算流量 Q");
  EXPECT_EQ(lines[2].toObject()["value"].toString(), "= 計算不可");
  const QJsonObject store = a.json["store"].toObject();
  EXPECT_NEAR(store["Q"].toDouble(), 0.758182, 1e-6);
  EXPECT_EQ(store["Z"].toString(), "6.283");
  EXPECT_EQ(Texts(a.json["info"]).size(), 2);
}

// Hood H = 2, r = 0.8, B = 1.2, BH = 1.6, flat invert: the depth that
// carries the discharge of h = 1 comes back as 1.000, with critical flow.
TEST(ConduitCalc, HoodDepthWithCriticalFlow) {
  const Answer q = RunCalculator(R"({"section":"HORO","panel":{
      "optH_CalcType":0,"utxtH_H":"1","utxtH_I":"500","utxtH_N1":"0.015","utxtH_N2":"0.015",
      "utxtH_N3":"0.015","utxtH_R1":"0.8","utxtH_BH":"1.6","utxtH_Y":"2","utxtH_B":"1.2","utxtH_K":"0"}})");
  ASSERT_EQ(q.exitCode, 0);
  const double Q = q.json["store"].toObject()["Q"].toDouble();
  ASSERT_GT(Q, 0);
  const QByteArray request = QStringLiteral(R"({"section":"HORO","panel":{
      "optH_CalcType":1,"chkH_Genkai":true,"utxtH_Q":"%1","utxtH_I":"500","utxtH_N1":"0.015",
      "utxtH_N2":"0.015","utxtH_N3":"0.015","utxtH_R1":"0.8","utxtH_BH":"1.6","utxtH_Y":"2",
      "utxtH_B":"1.2","utxtH_K":"0"}})").arg(Q, 0, 'g', 17).toUtf8();
  const Answer h = RunCalculator(request);
  ASSERT_EQ(h.exitCode, 0) << Texts(h.json["errors"]).join("|").toStdString();
  EXPECT_EQ(h.json["writes"].toObject()["utxtH_H"].toString(), "1.000");
  EXPECT_NEAR(h.json["store"].toObject()["H"].toDouble(), 1.0, 2e-6);
  EXPECT_GT(h.json["store"].toObject()["cH"].toDouble(), 0);
  bool critical = false;
  for (const QString& line : Texts(h.json["info"])) critical |= line.startsWith("限界水深 cH は ");
  EXPECT_TRUE(critical);
}

// A horseshoe asked to carry more than its maximum: an error, no store.
TEST(ConduitCalc, HorseshoeTooMuchWater) {
  const Answer a = RunCalculator(R"({"section":"BATEI","explicit":false,"panel":{
      "optB_CalcType":1,"utxtB_Q":"5","utxtB_I":"1000","utxtB_N1":"0.013","utxtB_N2":"0.013",
      "utxtB_N3":"0.013","utxtB_R1":"0.5","utxtB_K":"1"}})");
  EXPECT_EQ(a.exitCode, 1);
  EXPECT_TRUE(a.json["inputsComplete"].toBool());
  const QStringList errors = Texts(a.json["errors"]);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].startsWith("流量が多すぎて流下できません(流下可能流量=")) << errors[0].toStdString();
  EXPECT_FALSE(a.json.contains("store"));
}

}  // namespace
