// The "Rules" tab of Options: the limits the stage checks hold stages to, with the rulebook they
// come from. Loaded from and stored into the OptionsData like the dialog's other tabs.
#pragma once

#include "app/Options.h"

#include <QWidget>

class QLineEdit;
class QSpinBox;

namespace mervanto {

class TRulesTab : public QWidget {
    Q_OBJECT
public:
    explicit TRulesTab(QWidget* parent = nullptr);

    void load(const OptionsData& data);
    void store(OptionsData& data) const;

    QSpinBox* shortCourseRounds;
    QSpinBox* mediumCourseRounds;
    QSpinBox* longCourseRounds;
    QSpinBox* standardRounds;
    QSpinBox* hitsFromOnePlace;
    QLineEdit* steelDistance;
};

} // namespace mervanto
