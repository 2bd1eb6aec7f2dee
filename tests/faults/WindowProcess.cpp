// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowProcess.h"

namespace plimtok::test {

namespace {
// A 50 MB save in a sanitizer build takes some seconds; a hung child is
// still caught long before the test's own time runs out.
constexpr int AnswerMilliseconds = 120'000;
} // namespace

// start() does not wait for the child, so one that cannot start shows up as the failure of the
// first command. Its stderr goes straight to the test's own, which leaves stdout to the answers.
WindowProcess::WindowProcess(const QStringList& options) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(PLIMTOK_SAVE_IN_THE_WINDOW, options);
}

WindowProcess::~WindowProcess() {
    quit();
}

// Skips a child that has already ended, so the destructor may call it again after a test did. A
// killed child counts as a crash and gives false.
bool WindowProcess::quit() {
    if (process_.state() != QProcess::NotRunning) {
        process_.write("quit\n");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(AnswerMilliseconds))
            process_.kill();
        process_.waitForFinished();
    }
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

WindowProcess::Reply WindowProcess::command(const QString& line) {
    Reply reply;
    process_.write((line + '\n').toUtf8());
    for (;;) {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(AnswerMilliseconds)) {
                // Keeps whatever half line had arrived, as a clue to where the child stopped.
                reply.failure += QString::fromUtf8(process_.readAll());
                if (reply.failure.isEmpty())
                    reply.failure = "the window process gave no answer to " + line;
                return reply;
            }
        }
        const QString answer = QString::fromUtf8(process_.readLine()).chopped(1);
        if (answer == "end")
            return reply;
        if (answer.startsWith("box\t")) {
            reply.boxes << answer.mid(4);
        } else if (answer.startsWith("rating ")) {
            reply.rating = QByteArray::fromBase64(answer.mid(7).toLatin1());
        } else if (answer.startsWith("state ")) {
            // "state running=1 score=40" becomes state["running"] = 1 and state["score"] = 40.
            for (const QString& pair : answer.mid(6).split(' ')) {
                const auto keyAndValue = pair.split('=');
                reply.state[keyAndValue.value(0)] = keyAndValue.value(1).toInt();
            }
        } else {
            // Lines of no known kind, such as "unknown command", land in failure, though reading
            // still goes on to "end".
            reply.failure += answer + '\n';
        }
    }
}

} // namespace plimtok::test
