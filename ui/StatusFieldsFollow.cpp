// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusFieldsFollow.h"

namespace plimtok {

namespace {
void show(QLineEdit& field, int value, int before, bool always) {
    const QString text = QString::number(value);
    if ((always || value != before) && field.text() != text)
        field.setText(text);
}
} // namespace

StatusFieldsFollow::StatusFieldsFollow(BoardDisplay::StatusFields fields, const GameState& state,
                                       const GameTimer& redrawTimer)
    : fields_(fields), state_(state), redrawTimer_(redrawTimer), last_(now()) {}

StatusFieldsFollow::Values StatusFieldsFollow::now() const {
    return {state_.Level, state_.Score, state_.TimeLeft, state_.StarsLeft};
}

void StatusFieldsFollow::afterEvent() {
    const Values values = now();
    const bool framesRun = redrawTimer_.isEnabled();
    if (!framesRun) {
        // The frames just stopped: the last one may be a tick behind, and the
        // rule that stopped them (a win, a loss) changed the numbers after.
        const bool all = framesRan_;
        show(fields_.level, values.level, last_.level, all);
        show(fields_.score, values.score, last_.score, all);
        show(fields_.time, values.time, last_.time, all);
        show(fields_.stars, values.stars, last_.stars, all);
    }
    last_ = values;
    framesRan_ = framesRun;
}

} // namespace plimtok
