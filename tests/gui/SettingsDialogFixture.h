// A settings dialog on a connected record, talking to a module model in this
// process; controls found by their names.
#pragma once

#include <gtest/gtest.h>

#include <QPushButton>

#include "tests/support/InProcessModule.h"

template <typename Form>
class SettingsDialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.Connect());
    form_.SetData(&bus_.data);
    form_.show();
  }
  template <typename Widget>
  Widget* Find(const QString& name) {
    Widget* w = form_.template findChild<Widget*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  void Click(const char* button) { Find<QPushButton>(button)->click(); }
  // Makes the module answer a read of the register with a module status.
  void RefuseRead(int reg, int32_t status) {
    auto inner = fake::Driver().sendHandler;
    fake::Driver().sendHandler = [=](const int32_t* rq, int32_t* rp, int32_t& x, int32_t& ms) {
      if (rq[1] == 102 && rq[4] == reg) {
        ms = status;
        return 0;
      }
      return inner(rq, rp, x, ms);
    };
  }

  InProcessModule bus_;
  Form form_;
};
