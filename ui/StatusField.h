// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace plimtok {

// A status field: shown, but read only and never focused.
class StatusField : public QLineEdit {
    Q_OBJECT
  public:
    explicit StatusField(const QString& text, QWidget* parent = nullptr);
};

// A screen reader reads a status field as text that cannot be edited: Qt
// 6.4 reports every line edit as editable, read only or not. Its text, its
// name and its changes read as a line edit's. Installing it more than once
// does no harm.
void installStatusFieldAccessibility();

} // namespace plimtok
