// qr360ctl as a process against qr360-sim over its pseudo-terminal and UDP.
// Each test copies the program beside its own driver libraries and drivers.ini.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <vector>

#include "tests/support/SimProcess.h"

struct CtlRun {
  int code = -1;
  QString out, err;
};

class CtlEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.Started());
    Prepare({sim_.Pty()});
  }
  // The program's directory; COMn of drivers.ini is the n-th pseudo-terminal.
  // moreIni: further lines of drivers.ini.
  void Prepare(const std::vector<std::string>& ptys, const std::string& moreIni = {}) {
    std::string ini = "[ZCOM380]\n";
    for (size_t i = 0; i < ptys.size(); ++i)
      ini += "COM" + std::to_string(i + 1) + "=" + ptys[i] + "\n";
    ini += moreIni;
    dir_ = QString::fromStdString(PrepareDriverDirectory(tmp_.path().toStdString(), ini));
    QFile::remove(dir_ + "/qr360ctl");
    ASSERT_TRUE(QFile::copy(QR360_CTL_PATH, dir_ + "/qr360ctl"));
  }
  QStringList Lan(const SimProcess& sim) const {
    return {"--interface", "lan", "--ip", "127.0.0.1", "--udp-port", QString::number(sim.UdpPort()),
            "--timeout",   "20"};
  }
  QStringList Lan() const { return Lan(sim_); }
  QStringList Com1() const { return {"--interface", "com", "--port", "1"}; }
  void Start(QProcess& p, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "cs_CZ.UTF-8");
    env.insert("LC_ALL", "cs_CZ.UTF-8");
    for (const auto& [key, value] : env_) env.insert(key, value);
    p.setProcessEnvironment(env);
    p.start(dir_ + "/qr360ctl", args);
    ASSERT_TRUE(p.waitForStarted(5000));
  }
  CtlRun Finish(QProcess& p, const QStringList& args, int timeoutMs = 30000) {
    EXPECT_TRUE(p.waitForFinished(timeoutMs)) << args.join(' ').toStdString();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
  }
  CtlRun Ctl(const QStringList& args, int timeoutMs = 30000) {
    QProcess p;
    Start(p, args);
    p.closeWriteChannel();
    return Finish(p, args, timeoutMs);
  }
  // Waits until the process has written text to standard error; all it wrote so far.
  static QString WaitForError(QProcess& p, const QString& text, QString& seen) {
    for (int i = 0; i < 1000 && !seen.contains(text); ++i) {
      p.waitForReadyRead(10);
      seen += QString::fromUtf8(p.readAllStandardError());
    }
    return seen;
  }
  // The module's 64 registers, as a backup holds them.
  QJsonArray Registers(const QStringList& connection) {
    const QString file = tmp_.filePath("registers-now.json");
    QFile::remove(file);
    const CtlRun r = Ctl(QStringList{"config", "save", file} + connection);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return BackupObject(file)["registers"].toArray();
  }
  static QJsonObject BackupObject(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
  }
  static QJsonArray BackupRegisters(const QString& file) {
    return BackupObject(file)["registers"].toArray();
  }
  // A file of the test's directory with the given bytes.
  QString File(const QString& name, const QByteArray& bytes) {
    QFile f(tmp_.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }

  QTemporaryDir tmp_;
  SimProcess sim_{tmp_.path().toStdString()};
  QString dir_;
  std::map<QString, QString> env_;  // set in the programs' environment
};
