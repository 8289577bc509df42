// TGetMatchName, "Enter Match Name": the one box New Match asks for.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

namespace mervanto {

class TGetMatchName : public QDialog {
    Q_OBJECT
public:
    explicit TGetMatchName(QWidget* parent = nullptr);
    // Shows current, runs modally and returns the name as typed.
    std::string Run(const std::string& current);

protected:
    void reject() override {} // only OK closes it

private:
    QLineEdit* name_;
};

} // namespace mervanto
