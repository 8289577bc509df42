// Drives a modal dialog from inside its own exec(): the action runs once the dialog is the active
// modal widget, so a test can click its buttons as a user would.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace mervanto::test {

// Returns the watcher, so a test that expects no dialog can stop it.
inline QPointer<QTimer> WhenModal(std::function<void(QWidget*)> action, QWidget* besides = nullptr) {
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action, besides] {
        QWidget* modal = QApplication::activeModalWidget();
        if ((!modal || modal == besides) && clock->elapsed() < 5000) return;
        timer->stop();
        timer->deleteLater();
        if (modal && modal != besides) action(modal);
    });
    timer->start();
    return timer;
}

} // namespace mervanto::test
