// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModalAnswerer.h"

#include <QObject>

namespace plimtok::test {

// The base of every test class whose code can open a modal box or dialog.
// It owns the answerer: a test scripts the boxes it expects on `answerer`,
// and any other box fails the running test at once with its caption and
// text. The box is closed, so the test runs on to its end instead of waiting
// for CTest's timeout. Every test function starts with an empty script.
class WindowTest : public QObject {
    Q_OBJECT
  protected:
    WindowTest();

    ModalAnswerer answerer;

  private slots:
    // Qt Test runs these around every test function of the derived class.
    void init();
    void cleanup();
};

} // namespace plimtok::test
