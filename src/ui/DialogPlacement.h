// Where the modal dialogs of the file commands open: centred on the screen they will show on, as the
// main window's other dialogs do.
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace mervanto {

inline void CentreOnScreen(QWidget& window) {
    QScreen* screen =
        window.parentWidget() ? window.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    window.adjustSize();
    window.setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(), screen->availableGeometry()));
}

} // namespace mervanto
