// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace plimtok {

// The small modal dialog that asks for the player's name. It lives from
// start-up to exit; the field keeps what was typed between showings.
class NameDialog : public QDialog {
    Q_OBJECT
  public:
    // `playerName` is the name the rating lines carry; OK stores the field's
    // text there exactly as typed.
    explicit NameDialog(std::string& playerName, QWidget* parent = nullptr);

    // Shows the dialog modally: centred on the screen the first time, where
    // the player left it afterwards. Callers ignore how it was closed.
    int exec() override;

    QLabel* promptLabel;
    QLineEdit* nameField;
    QPushButton* okButton;
    QPushButton* cancelButton;

  private:
    void acceptName();

    std::string& playerName_;
    bool placed_ = false;
};

} // namespace plimtok
