// The main window: owns the connection record for the whole run, offers every
// function through its menu and shows the connection in its status bar.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "common/Dekl.h"
#include "common/Settings.h"

class QAction;
class TStatusBar;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // Allocates the connection record; returns null when that fails.
  using Allocator = std::function<TData*()>;
  // Tells the user about a failure that has no status bar to go to.
  using ErrorReporter = std::function<void(QWidget* parent, const QString& text)>;

  explicit TForm1(QString settingsPath = SettingsFilePath(), Allocator allocate = {},
                  QWidget* parent = nullptr);
  ~TForm1() override;

  TData* Data() const { return data_.get(); }
  TStatusBar* StatusBar() const { return statusBar_; }
  void SetErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }

  void Pipojen1Click();
  void AdresaRychlost1Click();
  void OkamAIN2Click();
  void OkamDIN2Click();
  void OkamDOUT1Click();
  void Statusregistr1Click();

  void NastavAIN1Click();
  void Internteplomr1Click();
  void NastavDIO1Click();

  void Kalibracevstup1Click();
  void Konec2Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu();
  void FormCreate(const Allocator& allocate);
  // Saves the settings and shuts the connection down, once; interactive when
  // the window is closed, not when the program quits.
  void FormClose(bool interactive);
  void ShowConnectionInStatusBar();
  template <typename Dialog>
  void RunDialog();

  std::unique_ptr<TData> data_;
  std::unique_ptr<TData> retired_;  // the record after closing
  QString settingsPath_;
  TStatusBar* statusBar_ = nullptr;
  ErrorReporter reportError_;
  bool closed_ = false;
};
