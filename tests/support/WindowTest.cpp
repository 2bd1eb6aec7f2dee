#include "WindowTest.h"

#include <QTest>

namespace plimtok::test {

WindowTest::WindowTest() {
    answerer.onUnexpected = [](const QString& box) {
        QTest::qFail(qPrintable("a box the test did not expect: " + box), __FILE__, __LINE__);
    };
}

void WindowTest::init() {
    answerer.reset();
}

// What a test left in the script, and the callbacks that may capture its
// locals, must not reach the next test.
void WindowTest::cleanup() {
    answerer.reset();
}

} // namespace plimtok::test
