// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowTest.h"

#include <QTest>

namespace plimtok::test {

namespace {
void failOnUnexpectedBoxes(ModalAnswerer& answerer) {
    answerer.onUnexpected = [](const QString& box) {
        QTest::qFail(qPrintable("a box the test did not expect: " + box), __FILE__, __LINE__);
    };
}
} // namespace

WindowTest::WindowTest() {
    failOnUnexpectedBoxes(answerer);
}

// A test may catch the unexpected boxes itself; the next one fails on them.
void WindowTest::init() {
    answerer.reset();
    failOnUnexpectedBoxes(answerer);
}

// What a test left in the script, and the callbacks that may capture its
// locals, must not reach the next test.
void WindowTest::cleanup() {
    answerer.reset();
}

} // namespace plimtok::test
