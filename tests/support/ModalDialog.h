// Acting on a modal dialog from inside its own event loop, in a way that never
// hangs a failing test: whatever the action does (a failed ASSERT returns
// from it early), the dialog is closed afterwards if it is still open.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

inline void WhenModal(std::function<void(QDialog*)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog.isNull()) {
      ADD_FAILURE() << "no modal dialog is shown";
      return;
    }
    act(dialog);
    if (!dialog.isNull() && dialog->isVisible()) dialog->reject();
  });
}
