#pragma once

// Small helpers shared by the widget tests.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace testutil {

// The centre of a part of a check box or radio button as its style draws it.
inline QPoint centreOf(
    QAbstractButton *button, QStyle::SubElement checkBoxPart, QStyle::SubElement radioButtonPart)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const auto part = qobject_cast<QRadioButton *>(button) ? radioButtonPart : checkBoxPart;
    return button->style()->subElementRect(part, &option, button).center();
}

// A point on a check box's or radio button's indicator and caption, where a click counts
// whatever else of the control does.
inline QPoint clickPoint(QAbstractButton *button)
{
    return centreOf(button, QStyle::SE_CheckBoxClickRect, QStyle::SE_RadioButtonClickRect);
}

inline QPoint indicatorPoint(QAbstractButton *button)
{
    return centreOf(button, QStyle::SE_CheckBoxIndicator, QStyle::SE_RadioButtonIndicator);
}

inline void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, clickPoint(button));
}

// Runs `onModal` on the next modal window that opens, polling from a timer started before the
// code that opens it (so it also works while that code blocks in the modal window's loop).
// The returned timer stops itself after `onModal` ran or after `timeoutMs`.
inline QTimer *whenModalOpens(const std::function<void(QWidget *)> &onModal, int timeoutMs = 5000)
{
    auto *timer = new QTimer(qApp);
    auto *elapsed = new int(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, elapsed, onModal, timeoutMs] {
        *elapsed += 10;
        QWidget *modal = QApplication::activeModalWidget();
        if ((modal && modal->isVisible()) || *elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete elapsed;
            if (modal && modal->isVisible())
                onModal(modal);
        }
    });
    timer->start(10);
    return timer;
}

// Presses OK on the next message box and hands back its title and text.
inline void acceptNextMessageBox(QString *title, QString *text)
{
    whenModalOpens([title, text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        if (title)
            *title = box->windowTitle();
        if (text)
            *text = box->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
}

} // namespace testutil
