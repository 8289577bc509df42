// An up/down pair of arrow buttons without a value of its own, as beside the height box and in the
// range dialogs: it only says which way was clicked.
#pragma once

#include <QWidget>

class QToolButton;

namespace mervanto {

class TSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TSpinButton(QWidget* parent = nullptr);

signals:
    void upClicked();
    void downClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

} // namespace mervanto
