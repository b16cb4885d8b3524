/*
 * Adds a second button to the shared bits window, for clearing the module's status register. The
 * base class gets the bit names and the register poll, and the clear uses its record and address.
 */
#include "live/StatReg.h"

#include <QPushButton>

#include "live/LiveLayout.h"
#include "live/LiveTexts.h"
#include "live/StatusRegister.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

TForm15::TForm15(QWidget* parent)
    : TBitsWindow(parent, "Form15", texts::live::kStatusCaption, Shape{{400, 276}, 20, 94, 500},
                  StatusBitNames(), StatusRegisterPoll()) {
  Button2 = MakeButton(this, "Button2", texts::live::kClear);
  Button2->setGeometry(Left(), kButtonRowTop, kButtonWidth, kButtonHeight);
  setTabOrder(Button2, Button1);  // Vynulovat first, as it stands left
  connect(Button2, &QPushButton::clicked, this, &TForm15::Button2Click);
}

void TForm15::Button2Click() {
  // Text comes back only when the clear was not done; after success the status bar stays as it is.
  if (const auto text = ClearStatusRegister(data_, Address())) StatusBar1->SetText(0, *text);
}
