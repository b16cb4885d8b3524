#include "app/Hlavni.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>

#include "app/HlavniTexts.h"
#include "calibration/Kalibrace.h"
#include "common/TextDisplay.h"
#include "config/NastavAIN.h"
#include "config/NastavAdr.h"
#include "config/NastavDIO.h"
#include "config/NastavIT.h"
#include "connection/Inicializace.h"
#include "connection/Pripojeni.h"
#include "live/OkamAIN.h"
#include "live/OkamDIN.h"
#include "live/OkamDOUT.h"
#include "live/StatReg.h"
#include "ui/StatusBar.h"

using namespace texts::hlavni;

namespace {

TData* AllocateRecord() {
  return new (std::nothrow) TData();
}

void ShowErrorBox(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QGuiApplication::applicationDisplayName(), text);
}

}  // namespace

TForm1::TForm1(QString settingsPath, Allocator allocate, QWidget* parent)
    : QMainWindow(parent), settingsPath_(std::move(settingsPath)), reportError_(ShowErrorBox) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kCaption);
  resize(600, 400);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  BuildMenu();
  statusBar_ = new TStatusBar({140, 80, 120, 50}, this);
  setStatusBar(statusBar_);
  statusBar_->SetText(0, kModule);
  statusBar_->SetText(1, kAddress);
  statusBar_->SetText(2, kRate);
  FormCreate(allocate ? allocate : Allocator(AllocateRecord));
  // Quitting without closing the window (session end, a signal, quit())
  // saves and shuts down too.
  if (QCoreApplication* app = QCoreApplication::instance()) {
    connect(app, &QCoreApplication::aboutToQuit, this, [this] { FormClose(false); });
  }
}

TForm1::~TForm1() = default;

void TForm1::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  // A menu item named by its item name, running its handler when chosen.
  auto item = [this](QWidget* menu, const char* name, const QString& caption,
                     void (TForm1::*handler)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    menu->addAction(action);
    if (handler != nullptr) connect(action, &QAction::triggered, this, handler);
    return action;
  };
  auto submenu = [bar](const char* name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
  };

  item(bar, "Pipojen1", kConnection, &TForm1::Pipojen1Click);
  QMenu* nastaveni = submenu("Nastaven1", kSettings);
  item(nastaveni, "AdresaRychlost1", kAddressRate, &TForm1::AdresaRychlost1Click);
  item(nastaveni, "NastavAIN1", kAnalogInputs, &TForm1::NastavAIN1Click);
  item(nastaveni, "Internteplomr1", kThermometer, &TForm1::Internteplomr1Click);
  item(nastaveni, "NastavDIO1", kDigitalIo, &TForm1::NastavDIO1Click);
  // The calibration item exists with its handler but the menu never shows it.
  item(nastaveni, "Kalibracevstup1", kCalibration, &TForm1::Kalibracevstup1Click)
      ->setVisible(false);
  QMenu* okamzite = submenu("Okamithodnoty1", kLiveValues);
  item(okamzite, "OkamAIN2", kAnalogInputs, &TForm1::OkamAIN2Click);
  item(okamzite, "OkamDIN2", kDigitalInputs, &TForm1::OkamDIN2Click);
  item(okamzite, "OkamDOUT1", kDigitalOutputs, &TForm1::OkamDOUT1Click);
  item(okamzite, "Statusregistr1", kStatusRegister, &TForm1::Statusregistr1Click);
  item(bar, "Konec2", kEnd, &TForm1::Konec2Click);
}

void TForm1::FormCreate(const Allocator& allocate) {
  data_.reset(allocate());
  if (!data_) {
    statusBar_->SetText(3, u' ' + texts::dekl::kNelzeVytvoritData);
    return;
  }
  SetDefaults(data_.get());
  LoadSettings(data_.get(), settingsPath_);
}

void TForm1::FormClose(bool interactive) {
  if (closed_ || !data_) return;
  closed_ = true;
  QString error;
  if (!SaveSettings(data_.get(), &error, settingsPath_)) {
    // The user learns that the settings were not kept; the connection is
    // still shut down so that the port or converter is released. While the
    // program quits nobody is there to answer a message box.
    if (interactive) {
      reportError_(this, error);
    } else {
      std::fprintf(stderr, "%s\n", qPrintable(error));
    }
  }
  CloseConnection(*data_);
  // A window still open when the program ends (it quits with a dialog
  // showing) keeps a pointer to the record until its event loop returns: the
  // record is retired, disconnected, and freed with the main window.
  data_->DriverHandle = 0;
  retired_ = std::move(data_);
}

void TForm1::closeEvent(QCloseEvent* event) {
  FormClose(true);
  event->accept();
}

void TForm1::Konec2Click() {
  close();
}

void TForm1::ShowConnectionInStatusBar() {
  statusBar_->SetText(0, kModule + kValueGap + DisplayText(data_->ModuleIdent));
  statusBar_->SetText(1, kAddress + kValueGap + QString::number(data_->ModuleAddress));
  statusBar_->SetText(2, kRate + kValueGap + QString::number(data_->BaudRate) + kBaudUnit);
}

template <typename Dialog>
void TForm1::RunDialog() {
  if (!data_) return;
  Dialog dialog(this);
  dialog.SetData(data_.get());
  dialog.exec();
}

void TForm1::Pipojen1Click() {
  if (!data_) return;
  RunDialog<TForm2>();
  if (data_) ShowConnectionInStatusBar();  // not when the program ended meanwhile
}

void TForm1::AdresaRychlost1Click() {
  RunDialog<TForm12>();
}

void TForm1::OkamAIN2Click() {
  RunDialog<TForm3>();
}

void TForm1::OkamDIN2Click() {
  RunDialog<TForm11>();
}

void TForm1::OkamDOUT1Click() {
  RunDialog<TForm9>();
}

void TForm1::Statusregistr1Click() {
  RunDialog<TForm15>();
}

void TForm1::NastavAIN1Click() {
  RunDialog<TForm13>();
}

void TForm1::Internteplomr1Click() {
  RunDialog<TForm4>();
}

void TForm1::NastavDIO1Click() {
  RunDialog<TForm14>();
}

void TForm1::Kalibracevstup1Click() {
  RunDialog<TForm6>();
}
